#include "transition/RoutinePattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "notation/TimeUnits.h"

namespace {

// "3:2 531:1" as entries.
std::vector<RoutineEntry> entriesOf(const std::string& text) {
    std::vector<RoutineEntry> entries;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const auto colon = word.rfind(':');
        entries.push_back({word.substr(0, colon), std::stoi(word.substr(colon + 1)), "", ""});
    }
    return entries;
}

std::shared_ptr<RoutinePattern> routineOf(const std::string& text) {
    auto built = RoutinePattern::build(entriesOf(text));
    EXPECT_TRUE(built) << text << ": " << built.why();
    return built ? built.value() : nullptr;
}

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The largest step any ball or hand of a pattern makes between half-unit samples over its
// own loop: its own motion, which no jump at a switch may exceed.
float ownLargestStep(JPattern& p) {
    float largest = 0.0f;
    std::vector<Point> before;
    for (float t = p.startLoop(); t <= p.endLoop(); t += 0.5f) {
        p.computePointsAtTime(t);
        std::vector<Point> now;
        for (int32_t b = 0; b < p.numberOfBalls(); ++b) {
            now.push_back(p.pointForBallNumber(b));
        }
        now.push_back(p.pointForHandNumber(0));
        now.push_back(p.pointForHandNumber(1));
        for (std::size_t i = 0; i < before.size(); ++i) {
            largest = std::max(largest, distance(before[i], now[i]));
        }
        before = now;
    }
    return largest;
}

// Outside the view fitted to the routine: below its bottom edge, above its top, or beside
// it, where the glide keeps balls waiting to enter.
bool outOfPicture(const JPattern& routine, Point p) {
    return p.y < -64.0f || p.y > routine.maxHeight() + 40.0f ||
           std::fabs(p.x) > routine.maxWidth() + 30.0f;
}

const std::vector<std::string> kRoutines = {
    "3:2 531:1 (4,4):2 5:1 [33]:1",
    "5:1 3:2",
    "441:2 (4,2x)*:1 24[54]:1 1:1",
    "b97531:1 3:1 [32]3322:1",
    "41x(4x,3):1 (6x,4)*:2 423:1",
    "4:3",
    // The balls come home after 21 passes.
    "9:1 3:1 [333]:1 7:1 531:1 b:1",
    // Entries of long periods that leave in another phase than they came in.
    "77722:1 77470:1 77461:1",
    "3:1 531:1",
};

}  // namespace

// Played every half time unit over two whole loops (every pass the balls need to come
// home, twice): no ball or hand moves further in a step than the fastest ball of any entry
// does on its own, except a ball out of the picture that goes from where it was dropped to
// where it waits to fly in.
TEST(RoutinePattern, NoBallOrHandJumpsAcrossNotationsAndBallCounts) {
    for (const std::string& text : kRoutines) {
        const auto routine = routineOf(text);
        ASSERT_TRUE(routine);
        float bound = 10.0f;
        for (const RoutineEntry& entry : routine->entries()) {
            bound = std::max(bound, ownLargestStep(*SiteSwap::initWithSequence(entry.siteswap)));
        }
        const int32_t n = routine->numberOfBalls();
        std::vector<Point> before;
        for (float t = 0.0f; t <= 2.0f * routine->endLoop(); t += 0.5f) {
            routine->computePointsAtTime(t);
            std::vector<Point> now;
            for (int32_t b = 0; b < n; ++b) {
                now.push_back(routine->pointForBallNumber(b));
            }
            now.push_back(routine->pointForHandNumber(0));
            now.push_back(routine->pointForHandNumber(1));
            for (std::size_t i = 0; i < before.size(); ++i) {
                const bool unseen = i < static_cast<std::size_t>(n) &&
                                    outOfPicture(*routine, before[i]) &&
                                    outOfPicture(*routine, now[i]);
                const std::string what = i < static_cast<std::size_t>(n)
                                             ? "ball " + std::to_string(i)
                                             : "hand " + std::to_string(i - n);
                ASSERT_TRUE(unseen || distance(before[i], now[i]) <= bound)
                    << text << ": " << what << " at " << t << " moves "
                    << distance(before[i], now[i]) << " (bound " << bound << ") in segment "
                    << routine->segmentAt(t);
            }
            before = now;
        }
    }
}

// Each entry plays its loops of written beats, in every pass of the round (the first entry
// at least them, and less than its introduction more): over its stretch the routine shows
// exactly what the siteswap alone shows, ball for ball as a set, from some phase on.
TEST(RoutinePattern, EachEntryPlaysAtLeastItsLoops) {
    for (const std::string& text : kRoutines) {
        const auto routine = routineOf(text);
        ASSERT_TRUE(routine);
        for (const RoutineSegment& segment : routine->segments()) {
            const RoutineEntry& entry = routine->entries()[static_cast<std::size_t>(segment.entry)];
            const auto alone = SiteSwap::initWithSequence(entry.siteswap);
            const float loops = segment.end - segment.start;
            const float written = float{kTimeUnitsPerBeat} * alone->beats() * entry.loops;
            if (segment.entry == 0) {
                ASSERT_GE(loops, written) << text << ": " << entry.siteswap;
                ASSERT_LT(loops, written + std::max(float{kTimeUnitsPerBeat}, alone->startLoop()))
                    << text << ": " << entry.siteswap;
            } else {
                ASSERT_EQ(loops, written) << text << ": " << entry.siteswap;
            }
            EXPECT_LE(segment.end, segment.bridgeEnd);

            const auto shown = [&](JPattern& p, int32_t balls, float t) {
                p.computePointsAtTime(t);
                std::vector<std::pair<float, float>> points;
                for (int32_t b = 0; b < balls; ++b) {
                    points.emplace_back(p.pointForBallNumber(b).x, p.pointForBallNumber(b).y);
                }
                std::sort(points.begin(), points.end());
                return points;
            };
            const auto same = [](const auto& a, const auto& b) {
                for (std::size_t i = 0; i < a.size(); ++i) {
                    if (std::fabs(a[i].first - b[i].first) > 0.01f ||
                        std::fabs(a[i].second - b[i].second) > 0.01f) {
                        return false;
                    }
                }
                return true;
            };
            // The routine's balls in play are the siteswap's; the others wait out of sight.
            const int32_t balls = alone->numberOfBalls();
            const auto inPlay = [&](float t) {
                routine->computePointsAtTime(t);
                std::vector<std::pair<float, float>> points;
                for (int32_t b = 0; b < routine->numberOfBalls(); ++b) {
                    const Point p = routine->pointForBallNumber(b);
                    if (!outOfPicture(*routine, p)) {
                        points.emplace_back(p.x, p.y);
                    }
                }
                std::sort(points.begin(), points.end());
                return points;
            };
            bool found = false;
            for (float phase = 0.0f; phase < alone->endLoop() && !found; phase += 1.0f) {
                bool all = true;
                for (float t = segment.start; t <= segment.end && all; t += 0.5f) {
                    const auto a = inPlay(t);
                    const auto b = shown(*alone, balls, phase + (t - segment.start));
                    all = a.size() == b.size() && same(a, b);
                }
                found = all;
            }
            EXPECT_TRUE(found) << text << ": " << entry.siteswap << " from " << segment.start
                               << " to " << segment.end;
        }
    }
}

// The loop repeats exactly, balls by number included; a pass comes back to the first
// entry's phase, with the balls permuted at most until the loop's end.
TEST(RoutinePattern, LoopRepeatsExactly) {
    for (const std::string& text : kRoutines) {
        const auto routine = routineOf(text);
        ASSERT_TRUE(routine);
        const float loop = routine->endLoop();
        EXPECT_FLOAT_EQ(loop, routine->duration() * static_cast<float>(routine->passes()));
        std::vector<Point> first;
        for (float t = 0.0f; t < loop; t += 7.5f) {
            routine->computePointsAtTime(t);
            first.clear();
            for (int32_t b = 0; b < routine->numberOfBalls(); ++b) {
                first.push_back(routine->pointForBallNumber(b));
            }
            first.push_back(routine->pointForHandNumber(0));
            routine->computePointsAtTime(t + loop);
            for (int32_t b = 0; b < routine->numberOfBalls(); ++b) {
                ASSERT_LT(
                    distance(first[static_cast<std::size_t>(b)], routine->pointForBallNumber(b)),
                    0.01f)
                    << text << " ball " << b << " at " << t;
            }
            ASSERT_LT(distance(first.back(), routine->pointForHandNumber(0)), 0.01f);
        }
        // Catches repeat with the pass and add up over the pieces.
        const float pass = routine->duration();
        EXPECT_EQ(routine->catchesBetween(0, pass), routine->catchesBetween(pass, 2 * pass));
        EXPECT_EQ(routine->catchesBetween(0, pass),
                  routine->catchesBetween(0, pass / 3) + routine->catchesBetween(pass / 3, pass));
    }
}

// Over its loops a classic entry catches once for each throw that is not a 0.
TEST(RoutinePattern, CatchesOfAnEntryAreItsThrows) {
    const auto routine = routineOf("531:2 3:3 40:1");
    ASSERT_TRUE(routine);
    const std::vector<std::string> written = {"531", "3", "40"};
    for (std::size_t i = 0; i < written.size(); ++i) {
        const RoutineSegment& s = routine->segments()[i];
        const int32_t loops = routine->entries()[i].loops;
        const int32_t beats = SiteSwap::initWithSequence(written[i])->beats() * loops;
        int32_t throws = 0;
        for (int32_t beat = 0; beat < beats; ++beat) {
            throws += written[i][static_cast<std::size_t>(beat) % written[i].size()] != '0';
        }
        EXPECT_EQ(routine->catchesBetween(s.start, s.start + float{kTimeUnitsPerBeat} * beats),
                  throws)
            << written[i];
    }
}

TEST(RoutinePattern, SegmentsAndTitles) {
    auto entries = entriesOf("441:2 531:1 3:1");
    entries[2].title = "Cascade";
    const auto built = RoutinePattern::build(entries);
    ASSERT_TRUE(built);
    const auto& routine = *built.value();
    // Every pass of a round, in order, tiling it; the first pass is duration() long.
    const std::vector<RoutineSegment>& segments = routine.segments();
    ASSERT_EQ(segments.size(), 3u * static_cast<std::size_t>(routine.passesPerRound()));
    EXPECT_EQ(routine.passes() % routine.passesPerRound(), 0);
    EXPECT_EQ(segments[0].start, 0.0f);
    EXPECT_EQ(segments[2].bridgeEnd, routine.duration());
    EXPECT_EQ(segments.back().bridgeEnd, routine.roundLength());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].entry, static_cast<int32_t>(i % 3));
        EXPECT_EQ(segments[i].pass, static_cast<int32_t>(i / 3));
        if (i > 0) {
            EXPECT_EQ(segments[i].start, segments[i - 1].bridgeEnd);
        }
    }
    EXPECT_EQ(routine.titleAt(1.0f), "441, next 531");
    const float cascade = routine.segments()[2].start + 1.0f;
    EXPECT_EQ(routine.segmentAt(cascade), 2);
    EXPECT_EQ(routine.titleAt(cascade), "Cascade, next 441");
    EXPECT_EQ(routine.segmentAt(cascade + routine.roundLength()), 2);
    EXPECT_EQ(RoutinePattern::build(entriesOf("3:4")).value()->titleAt(0.0f), "3");
    // A time no clock reaches shows the start rather than whatever an overflow would.
    const auto only = RoutinePattern::build(entriesOf("3:4")).value();
    only->computePointsAtTime(std::numeric_limits<float>::infinity());
    const Point atInfinity = only->pointForBallNumber(0);
    only->computePointsAtTime(0.0f);
    EXPECT_EQ(atInfinity, only->pointForBallNumber(0));
    EXPECT_EQ(only->segmentAt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(RoutinePattern, RefusesBadEntries) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"", "at least one pattern"},      {"3:1 532:1", "entry 2 (532)"},
        {"3:0", "loops run from 1 to 99"}, {"3:100", "loops run from 1 to 99"},
        {"3:1 0:1", "entry 2 (0)"},
    };
    for (const auto& [text, why] : table) {
        const auto built = RoutinePattern::build(entriesOf(text));
        ASSERT_FALSE(built) << text;
        EXPECT_NE(built.why().find(why), std::string::npos) << text << ": " << built.why();
    }
}
