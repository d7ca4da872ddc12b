#include "view/PatternClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../transition/HandWrittenBridges.h"

namespace {

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The furthest any ball of a siteswap moves in half a time unit over two loops.
float fastestStep(SiteSwap& p) {
    std::vector<Point> before;
    float fastest = 0.0f;
    for (float t = p.startLoop(); t <= p.endLoop() + (p.endLoop() - p.startLoop()); t += 0.5f) {
        p.computePointsAtTime(t);
        for (int32_t i = 0; i < p.numberOfBalls(); ++i) {
            if (static_cast<std::size_t>(i) < before.size()) {
                fastest = std::max(fastest, distance(p.pointForBallNumber(i), before[i]));
            }
        }
        before.assign(p.numberOfBalls(), Point{});
        for (int32_t i = 0; i < p.numberOfBalls(); ++i) {
            before[static_cast<std::size_t>(i)] = p.pointForBallNumber(i);
        }
    }
    return fastest;
}

struct Played {
    float largestStep = 0.0f;
    std::string where;
    bool switched = false;            // both switches came
    std::vector<std::string> astray;  // balls flying in from below the top, or left in view
};

// Plays a juggled hand-over as the view does, a step of half a time unit a frame, from `at`
// to 128 units into the new siteswap: each ball is followed by its colour, as the user sees
// it, and each visible hand while the pattern shown uses it. A ball that shows up must show
// above `top`; one that leaves the picture must leave from below both hands.
Played play(const std::shared_ptr<SiteSwap>& from, const std::shared_ptr<Transition>& x, float at,
            float top) {
    PatternClock clock;
    clock.install(from);
    clock.setDeltaTime(0.5f);
    while (clock.time() < at) {
        clock.stepForward();
    }
    Played played;
    if (!clock.arm(x)) {
        return played;
    }
    std::map<int32_t, Point> ballBefore;  // by colour
    std::map<int32_t, Point> handBefore;
    int entered = 0;
    float settled = -1.0f;
    for (int frame = 0; frame < 200000 && (settled < 0 || clock.time() < settled); ++frame) {
        clock.stepForward();
        std::string state = "in the old siteswap";
        if (clock.transitionDue()) {
            clock.enterTransition();
            ++entered;
        } else if (clock.nextSiteSwapDue()) {
            clock.enterNextSiteSwap();
            ++entered;
            settled = clock.time() + 128.0f;
        }
        if (clock.isTransitioning()) {
            state = "in the hand-over";
        } else if (entered == 2) {
            state = "in the new siteswap";
        }
        JPattern& shown = *clock.pattern();
        shown.computePointsAtTime(clock.time());
        std::map<int32_t, Point> balls;
        for (int32_t i = 0; i < shown.numberOfBalls(); ++i) {
            balls[clock.colorIndexOfBall(i)] = shown.pointForBallNumber(i);
        }
        std::map<int32_t, Point> hands;
        for (int32_t h = 0; h < 2; ++h) {
            if (shown.handTimelineAtIndex(h).count() > 0) {
                hands[h] = shown.pointForHandNumber(h);
            }
        }
        auto measure = [&](const std::map<int32_t, Point>& now,
                           const std::map<int32_t, Point>& before, const char* what) {
            for (const auto& [key, point] : now) {
                const auto was = before.find(key);
                if (was == before.end()) {
                    continue;
                }
                const float d = distance(point, was->second);
                if (d > played.largestStep) {
                    played.largestStep = d;
                    played.where = std::string(what) + " " + std::to_string(key) + " " + state +
                                   " at frame " + std::to_string(frame);
                }
            }
        };
        measure(balls, ballBefore, "ball");
        const std::string when = " " + state + " at frame " + std::to_string(frame);
        for (const auto& [colour, point] : balls) {
            if (frame > 0 && ballBefore.count(colour) == 0 && !(point.y > top)) {
                played.astray.push_back("ball " + std::to_string(colour) + " shows" + when);
            }
        }
        for (const auto& [colour, point] : ballBefore) {
            for (const auto& [hand, held] : handBefore) {
                if (balls.count(colour) == 0 && !(point.y < held.y)) {
                    played.astray.push_back("ball " + std::to_string(colour) + " leaves" + when);
                }
            }
        }
        measure(hands, handBefore, "hand");
        ballBefore = std::move(balls);
        handBefore = std::move(hands);
    }
    played.switched = entered == 2;
    return played;
}

// The furthest a ball flying in moves in half a time unit, at the end of its fall: it
// waits 325 units up and out, or 64 above the highest point either pattern reaches, and
// comes down to a plain catch at the hands (20 units low, 80 out) in three beats, longer
// with the root of the height, under the flight law's 0.05 a unit squared.
float enteringStep(const SiteSwap& A, const SiteSwap& B) {
    const float top = std::max(325.0f, std::max(A.maxHeight(), B.maxHeight()) + 64.0f);
    const float drop = top + 20.0f;
    const float fall = 32.0f * std::ceil(3.0f * std::sqrt(drop / 345.0f));
    return 0.5f * std::hypot((325.0f - 80.0f) / fall, drop / fall + 0.05f * fall);
}

// Whole juggled hand-overs between patterns of every notation and ball count, played
// through the clock's switches. A bridge mixes the throws of the patterns it joins (a 3
// caught and thrown again as a 1, as in 441), so no ball or visible hand may move further
// in a frame than the fastest ball of any pattern of the table does, or a ball flying in at
// the end of its fall. A frame's chord is measured at other instants than the pattern's
// own, hence a few percent to spare. Pairs the search does not join yet play their
// hand-written bridges; others with a synchronous or multiplex pattern wait for it.
TEST(PatternClock, JuggledHandOversPlayWithoutAJump) {
    const std::vector<std::string> table = {"3",     "441",     "1",      "5",   "744",
                                            "(4,4)", "(4,2x)*", "24[54]", "[33]"};
    float fastest = 0.0f;
    for (const std::string& p : table) {
        fastest = std::max(fastest, fastestStep(*SiteSwap::initWithSequence(p)));
    }
    int played = 0;
    for (const std::string& a : table) {
        for (const std::string& b : table) {
            for (const float at : {0.0f, 333.0f}) {
                const std::string what = a + " to " + b + " at " + std::to_string(at);
                const auto A = SiteSwap::initWithSequence(a);
                const auto B = SiteSwap::initWithSequence(b);
                ASSERT_TRUE(A && B) << what;
                const auto x = juggledOrHandWritten(*A, B, at);
                if (!x) {
                    EXPECT_FALSE(A->isClassic() && B->isClassic()) << what;
                    continue;
                }
                ++played;
                const float bound =
                    1.05f * std::max(fastest, B->numberOfBalls() > A->numberOfBalls()
                                                  ? enteringStep(*A, *B)
                                                  : 0.0f);
                const Played p = play(A, x, at, std::max(A->maxHeight(), B->maxHeight()));
                EXPECT_TRUE(p.switched) << what;
                EXPECT_LE(p.largestStep, bound) << what << ": " << p.where;
                EXPECT_EQ(p.astray, std::vector<std::string>{}) << what;
            }
        }
    }
    EXPECT_GE(played, 2 * 5 * 5 + 4) << "every classic pair and every hand-written bridge";
}

}  // namespace

// The speed in beats a second and the slow motion give the step of each 20 ms frame: a beat
// is 32 units, so 3.125 beats a second is 2 units a frame.
TEST(PatternClock, SpeedAndSlowMotionGiveTheStepOfAFrame) {
    struct Case {
        float beatsPerSecond;
        float slowMotion;
        float unitsPerFrame;
    };
    for (const Case& c :
         {Case{3.125f, 1.0f, 2.0f}, Case{3.125f, 0.25f, 0.5f}, Case{6.25f, 0.5f, 2.0f},
          Case{12.5f, 1.0f, 8.0f}, Case{1.5625f, 0.125f, 0.125f}, Case{5.0f, 1.0f, 3.2f}}) {
        PatternClock clock;
        clock.setBeatsPerSecond(c.beatsPerSecond);
        clock.setSlowMotion(c.slowMotion);
        EXPECT_FLOAT_EQ(clock.deltaTime(), c.unitsPerFrame)
            << c.beatsPerSecond << " x " << c.slowMotion;
        // Either order: the slow motion keeps the speed, the speed keeps the slow motion.
        PatternClock reversed;
        reversed.setSlowMotion(c.slowMotion);
        reversed.setBeatsPerSecond(c.beatsPerSecond);
        EXPECT_EQ(reversed.deltaTime(), clock.deltaTime());
        EXPECT_EQ(clock.beatsPerSecond(), c.beatsPerSecond);
        EXPECT_EQ(clock.slowMotion(), c.slowMotion);
        const float before = clock.time();
        clock.stepForward();
        EXPECT_EQ(clock.time() - before, clock.deltaTime());
    }
    PatternClock fresh;
    EXPECT_EQ(fresh.deltaTime(), PatternClock::kNormalSpeed);
    EXPECT_EQ(fresh.beatsPerSecond(), 3.125f);
    EXPECT_EQ(fresh.slowMotion(), 1.0f);
}

// A step set by itself (a frozen clock, an export's own speed) is read back as a speed at the
// slow motion in force; a slow motion that would stop or reverse the clock is refused.
TEST(PatternClock, AStepOfItsOwnAndRefusedSlowMotions) {
    PatternClock clock;
    clock.setSlowMotion(0.5f);
    clock.setDeltaTime(3.0f);
    EXPECT_EQ(clock.beatsPerSecond(), 9.375f);
    EXPECT_EQ(clock.deltaTime(), 3.0f);
    for (const float refused : {0.0f, -0.5f, 2.0f, NAN}) {
        clock.setSlowMotion(refused);
        EXPECT_EQ(clock.slowMotion(), 0.5f) << refused;
        EXPECT_EQ(clock.deltaTime(), 3.0f) << refused;
    }
}
