// Letter throws, multiplexes and synchronous pairs: what is read, what is refused and why,
// and how the patterns are laid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/Catalogue.h"
#include "notation/SiteSwap.h"

namespace {

std::shared_ptr<SiteSwap> make(const std::string& sequence) {
    auto pattern = SiteSwap::read(sequence);
    EXPECT_TRUE(pattern) << sequence << ": " << pattern.why();
    return pattern ? pattern.value() : nullptr;
}

enum Kind { kClassic, kSync, kMultiplex, kSyncMultiplex };

std::string repeated(const std::string& part, int times) {
    std::string whole;
    for (int i = 0; i < times; ++i) {
        whole += part;
    }
    return whole;
}

}  // namespace

TEST(Notation, BallsPeriodAndKind) {
    const struct {
        const char* sequence;
        int balls;
        int period;
        Kind kind;
    } cases[] = {
        {"(4,4)", 4, 4, kSync},
        {"(4,2x)*", 3, 4, kSync},
        {"(6x,4)*", 5, 12, kSync},
        {"(2x,4x)", 3, 6, kSync},
        {"([44],[44])(4,0)", 5, 4, kSyncMultiplex},
        {"[33]", 6, 6, kMultiplex},
        {"24[54]", 5, 18, kMultiplex},
        {"[54][22]2", 5, 30, kMultiplex},
        {"[32]3322", 3, 10, kMultiplex},
        {"b1", 6, 12, kClassic},
        {"a3b9c", 9, 60, kClassic},
        {"(a,4)", 7, 20, kSync},
        {"c", 12, 12, kClassic},
        {"[3]", 3, 6, kClassic},    // a bracket of one throw is that throw
        {"[30]3", 3, 6, kClassic},  // a 0 in brackets throws nothing
    };
    for (const auto& c : cases) {
        const auto p = make(c.sequence);
        ASSERT_TRUE(p) << c.sequence;
        EXPECT_EQ(p->numberOfBalls(), c.balls) << c.sequence;
        EXPECT_EQ(p->period(), c.period) << c.sequence;
        EXPECT_EQ(p->isSynchronous(), c.kind == kSync || c.kind == kSyncMultiplex) << c.sequence;
        EXPECT_EQ(p->isMultiplex(), c.kind == kMultiplex || c.kind == kSyncMultiplex) << c.sequence;
        EXPECT_EQ(p->isClassic(), c.kind == kClassic) << c.sequence;
        EXPECT_EQ(p->terms().empty(), c.kind != kClassic) << c.sequence;
        EXPECT_EQ(p->endLoop() - p->startLoop(), 32.0f * static_cast<float>(c.period))
            << c.sequence;
    }
}

TEST(Notation, RefusalsNameWhatAndWhere) {
    const std::pair<std::string, std::string> cases[] = {
        {"(4,3)", "the throws average 7/2"},
        {"(4,4x)", "the left hand of pair 1: balls land together, catches 2 balls but throws 1"},
        {"(4,2x)", "balls land together"},
        {"[3", "unclosed '[' at position 1"},
        {"(4,4", "unclosed '(' at position 1"},
        {"(4,4)(4", "unclosed '(' at position 6"},
        {"(4;4)", "';' at position 3 where the pair at position 1 needs ','"},
        {"[]", "empty brackets at position 1"},
        {"[[33]]", "'[' at position 2 inside brackets"},
        {"[54]2", "average 11/2"},
        {"(4,4)3", "the throws average 11/3"},
        {"(4,4)*3", "'*' at position 6 can only end the string"},
        {"3x", "the left hand on beat 1: balls land where nothing is thrown"},
        {"([x4],2)", "'x' at position 3 must follow"},
        {"b,1", "letter 'b' at position 1: a string with commas"},
        {"[3,3]", "'[' at position 1: a string with commas cannot hold a multiplex"},
        {"B1", "'B' at position 1 cannot start a throw"},
        {"q3", "'q' at position 1 cannot start a throw"},
        {"[44]04", "beat 1 catches 1 ball but throws 2"},
        {"(6,4)(4,2)", "the left hand of pair 1 catches 0 balls but throws 1"},
        {"(4,4))", "')' at position 6 cannot start a pair"},
        {"([00],0)", "every throw is 0"},
        {"(4q,4qqqqqq)", "6 'q' marks"},
        {"[" + std::string(29, 'z') + "]", "too many balls: 1015, at most 999"},
        {"[" + std::string(1025, '3') + "]", "too many throws: more than 1024"},
        {std::string(1 << 20, '['), "too long"},
        {"[g975" + std::string(400, '2') + "]", "throws laid out, more than 12288"},
    };
    for (const auto& [sequence, reason] : cases) {
        const std::string why = SiteSwap::read(sequence).why();
        EXPECT_FALSE(SiteSwap::read(sequence)) << sequence;
        EXPECT_NE(why.find(reason), std::string::npos) << sequence << " gave: " << why;
    }
}

// The whole sentence of a refusal, as the list's tooltip and the tool show it: an average
// in lowest terms with its decimal, and an unclosed bracket ahead of any fault inside it.
TEST(Notation, RefusalSentences) {
    std::string fiftyFours;
    for (int i = 0; i < 30; ++i) {
        fiftyFours += "54";
    }
    const std::pair<std::string, std::string> cases[] = {
        {fiftyFours, "the throws average 9/2 (4.5): not a whole number of balls"},
        {"1234", "the throws average 5/2 (2.5): not a whole number of balls"},
        {"442", "the throws average 10/3 (about 3.33): not a whole number of balls"},
        {"97531110", "the throws average 27/8 (3.375): not a whole number of balls"},
        {"(3,3", "unclosed '(' at position 1"},
        {"(4,4)(3,3", "unclosed '(' at position 6"},
        {"[3x4", "unclosed '[' at position 1"},
        {"(4,4x)(", "unclosed '(' at position 7"},
        {"(3,3)", "the left hand of pair 1 catches 0 balls but throws 1"},
        {"[[33]", "'[' at position 2 inside brackets: a multiplex does not nest"},
        {"[9bdfh][1111z]",
         "valid notation, too large to animate: the pattern repeats only after more than 16384 "
         "beats"},
        {"[" + std::string(29, 'z') + "]",
         "valid notation, too large to animate: too many balls: 1015, at most 999"},
    };
    for (const auto& [sequence, reason] : cases) {
        const std::string why = SiteSwap::read(sequence).why();
        EXPECT_FALSE(SiteSwap::read(sequence)) << sequence;
        EXPECT_EQ(why, reason) << sequence;
        EXPECT_EQ(SiteSwap::read(sequence).why(), reason) << sequence;
    }
}

// GIVEN valid notation the layout cannot take THEN the notation check still gives its balls
// and beats and says apart why it cannot be laid out; invalid notation is refused there.
TEST(Notation, CheckingTheNotationApartFromTheLayout) {
    struct Case {
        std::string sequence;
        int32_t balls;
        int32_t beats;
        int32_t period;
        const char* layoutRefusal;  // empty: it lays out
    };
    const Case cases[] = {
        {"531", 3, 3, 6, ""},
        {"(4,2x)*", 3, 4, 4, ""},
        {"[9bdfh][1111z]", 52, 2, 0, "the pattern repeats only after more than 16384 beats"},
        {"978,942,906,894,834,822,", 896, 6, 0, "more than 16384 beats"},
        {"[" + std::string(29, 'z') + "]", 1015, 1, 70, "too many balls: 1015, at most 999"},
        {"[g975" + std::string(400, '2') + "]", 837, 1, 0, "throws laid out, more than 12288"},
        // Either side of the limit: about 30 000 and 12 300 throws laid out.
        {"[g97522]", 41, 1, 0, "needs about 30342 throws laid out, more than 12288"},
        {"[uurj1]", 80, 1, 3038, ""},
        {"[4{22}{24}1](3,{26})!", 40, 2, 4004, ""},
        // One throw a beat either side of its limit: about 11 000 and 9 000 throws laid out. The
        // classic "999,999,..." is bounded by the period alone.
        {"R" + repeated("{999}", 10), 999, 10, 0,
         "needs about 10990 throws laid out, more than 10240"},
        {"R" + repeated("{999}", 8), 999, 8, 7992, ""},
    };
    for (const Case& c : cases) {
        const Result<SiteSwapNotation> notation = SiteSwap::checkNotation(c.sequence);
        ASSERT_TRUE(notation) << c.sequence << ": " << notation.why();
        EXPECT_EQ(notation->balls, c.balls) << c.sequence;
        EXPECT_EQ(notation->beats, c.beats) << c.sequence;
        const std::string refusal = c.layoutRefusal;
        EXPECT_EQ(notation->layout.ok(), refusal.empty()) << c.sequence;
        EXPECT_NE(notation->layout.why().find(refusal), std::string::npos)
            << c.sequence << " gave: " << notation->layout.why();
        if (refusal.empty()) {
            EXPECT_EQ(notation->period, c.period) << c.sequence;
            EXPECT_EQ(notation->period, SiteSwap::initWithSequence(c.sequence)->period());
        } else if (c.period > 0) {
            EXPECT_EQ(notation->period, c.period) << c.sequence;
        }
    }
    for (const char* invalid : {"54", "432", "(3,3", "(4,4x)", ""}) {
        const Result<SiteSwapNotation> notation = SiteSwap::checkNotation(invalid);
        EXPECT_FALSE(notation) << invalid;
        EXPECT_EQ(notation.why(), SiteSwap::read(invalid).why());
    }
}

// A letter is its value: the pattern is the one written with commas, keyframe for keyframe.
TEST(Notation, LettersAreTheirValues) {
    const std::pair<const char*, const char*> same[] = {
        {"b1", "11,1,"}, {"c", "12,"}, {"a3b9c", "10,3,11,9,12,"}, {"z", "35,"}, {"b9r", "11,9r,"}};
    for (const auto& [letters, digits] : same) {
        const auto a = make(letters);
        const auto b = make(digits);
        ASSERT_TRUE(a && b) << letters;
        EXPECT_EQ(a->terms(), b->terms()) << letters;
        EXPECT_EQ(a->spread(), b->spread()) << letters;
        EXPECT_EQ(a->startLoop(), b->startLoop()) << letters;
        EXPECT_EQ(a->endLoop(), b->endLoop()) << letters;
        for (int ball = 0; ball < a->numberOfBalls(); ++ball) {
            const auto& ka = a->ballTimelineAtIndex(ball).hands();
            const auto& kb = b->ballTimelineAtIndex(ball).hands();
            ASSERT_EQ(ka.size(), kb.size()) << letters;
            for (std::size_t i = 0; i < ka.size(); ++i) {
                EXPECT_EQ(ka[i].time(), kb[i].time()) << letters;
                EXPECT_EQ(ka[i].point(), kb[i].point()) << letters;
                EXPECT_EQ(ka[i].handNumber(), kb[i].handNumber()) << letters;
            }
        }
    }
}

TEST(Notation, ScheduleGivesBeatsHandsAndSpans) {
    const auto box = make("(4,2x)*");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->beats(), 4);
    ASSERT_EQ(box->throws().size(), 4u);
    const struct {
        int beat, hand, begin, end;
        bool mirrored;
        int value;
        bool crossing;
    } expected[] = {{0, 1, 1, 2, false, 4, false},
                    {0, 0, 3, 5, false, 2, true},
                    {2, 0, 1, 2, true, 4, false},
                    {2, 1, 3, 5, true, 2, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const SiteSwapThrow& t = box->throws()[i];
        EXPECT_EQ(t.beat, expected[i].beat) << i;
        EXPECT_EQ(t.hand, expected[i].hand) << i;
        EXPECT_EQ(t.begin, expected[i].begin) << i;
        EXPECT_EQ(t.end, expected[i].end) << i;
        EXPECT_EQ(t.mirrored, expected[i].mirrored) << i;
        ASSERT_EQ(t.tosses.size(), 1u);
        EXPECT_EQ(t.tosses[0].value, expected[i].value) << i;
        EXPECT_EQ(t.tosses[0].crossing, expected[i].crossing) << i;
    }
    // Beat 6 is the mirrored pair again: the right hand throws 4, the left 2x to the right.
    const auto sixth = box->tossesOnBeat(6);
    ASSERT_EQ(sixth.size(), 2u);
    EXPECT_EQ(sixth[0].fromHand, 0);
    EXPECT_EQ(sixth[0].toHand, 0);
    EXPECT_EQ(sixth[1].fromHand, 1);
    EXPECT_EQ(sixth[1].toHand, 0);
    EXPECT_TRUE(box->tossesOnBeat(5).empty());

    const auto multiplex = make("24[5r4q]");
    ASSERT_TRUE(multiplex);
    EXPECT_EQ(multiplex->beats(), 3);
    const SiteSwapThrow& last = multiplex->throws()[2];
    EXPECT_EQ(last.begin, 2);
    EXPECT_EQ(last.end, 8);
    EXPECT_EQ(last.hand, -1);
    ASSERT_EQ(last.tosses.size(), 2u);
    EXPECT_EQ(last.tosses[0], (SiteSwapToss{5, 1, 0, false}));
    EXPECT_EQ(last.tosses[1], (SiteSwapToss{4, 0, 1, false}));
    // Beat 5 is thrown by the right hand (odd beat): the 5 lands on beat 10 in the left.
    const auto fifth = multiplex->tossesOnBeat(5);
    ASSERT_EQ(fifth.size(), 2u);
    EXPECT_EQ(fifth[0].fromHand, 1);
    EXPECT_EQ(fifth[0].toHand, 0);
    EXPECT_EQ(fifth[1].toHand, 1);
    EXPECT_EQ(fifth[0].term, 2);
    EXPECT_EQ(fifth[1].indexInTerm, 1);
}

// Balls thrown together by one hand fly side by side all the way, crossing over or not.
TEST(Notation, MultiplexBallsFlySideBySide) {
    for (const char* sequence :
         {"[33]", "[333]", "[44]", "([44],[44])(4,0)", "([4x4x],[4x4x])", "[3r3]", "[3q3]"}) {
        const auto p = make(sequence);
        ASSERT_TRUE(p) << sequence;
        // Throw keyframes (held, then a flight) by ball: time and hand.
        auto throwOf = [&](int ball, float t) {
            const auto& keys = p->ballTimelineAtIndex(ball).hands();
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                if (keys[i].time() < t && t < keys[i + 1].time() && !keys[i + 1].isHeld()) {
                    return std::pair{keys[i].time(), keys[i].handNumber()};
                }
            }
            return std::pair{-1.0f, -1};
        };
        for (float t = p->startLoop(); t < p->endLoop(); t += 3.5f) {
            p->computePointsAtTime(t);
            for (int a = 0; a < p->numberOfBalls(); ++a) {
                const auto ta = throwOf(a, t);
                for (int b = a + 1; b < p->numberOfBalls() && ta.second >= 0; ++b) {
                    if (throwOf(b, t) == ta) {
                        const Point pa = p->pointForBallNumber(a);
                        const Point pb = p->pointForBallNumber(b);
                        EXPECT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), 29.0f)
                            << sequence << " balls " << a << " and " << b << " at " << t;
                    }
                }
            }
        }
    }
}

// The widest ball of a multiplex counts toward the width that zoom to fit uses.
TEST(Notation, MultiplexBallsCountTowardTheWidth) {
    EXPECT_EQ(make("(4,4)")->maxWidth(), 80.0f);
    EXPECT_EQ(make("[33]")->maxWidth(), 123.0f);  // 80 x 1.17 = 93.6, and one ball further
    EXPECT_EQ(make("24[54]")->maxWidth(), 110.0f);
}

// Both hands of a pair throw at the same moment, on even beats only.
TEST(Notation, PairsThrowTogether) {
    const auto p = make("(6x,4)*");
    ASSERT_TRUE(p);
    std::vector<float> throws[2];
    for (int ball = 0; ball < p->numberOfBalls(); ++ball) {
        const auto& keys = p->ballTimelineAtIndex(ball).hands();
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float t = keys[i].time();
            if (keys[i].isHeld() && !keys[i + 1].isHeld() && t > p->startLoop() &&
                t < p->endLoop()) {
                throws[keys[i].handNumber()].push_back(t);
            }
        }
    }
    std::sort(throws[0].begin(), throws[0].end());
    std::sort(throws[1].begin(), throws[1].end());
    EXPECT_EQ(throws[0], throws[1]);
    ASSERT_FALSE(throws[0].empty());
    for (const float t : throws[0]) {
        EXPECT_EQ(std::fmod(t - 32.0f, 64.0f), 0.0f) << t;  // dwell 32 after an even beat
    }
}

// Over every pattern of the catalogue: whole, ordered keyframes; the loop repeats; no two
// balls held by one hand sit on top of each other.
TEST(Notation, LayoutLoopsAndShowsEveryBall) {
    for (const std::string& sequence : notationSiteSwaps()) {
        const auto p = make(sequence);
        ASSERT_TRUE(p) << sequence;
        for (int ball = 0; ball < p->numberOfBalls(); ++ball) {
            const auto& keys = p->ballTimelineAtIndex(ball).hands();
            ASSERT_FALSE(keys.empty()) << sequence;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                EXPECT_EQ(keys[i].time(), std::trunc(keys[i].time())) << sequence;
                if (i > 0) {
                    EXPECT_LE(keys[i - 1].time(), keys[i].time()) << sequence << " " << ball;
                }
            }
        }
        const float loop = p->endLoop() - p->startLoop();
        const int balls = p->numberOfBalls();
        std::vector<Point> first(static_cast<std::size_t>(balls + 2));
        for (float t = p->startLoop(); t < p->endLoop(); t += 5.5f) {
            p->computePointsAtTime(t);
            for (int ball = 0; ball < balls; ++ball) {
                first[ball] = p->pointForBallNumber(ball);
            }
            first[balls] = p->pointForHandNumber(0);
            first[balls + 1] = p->pointForHandNumber(1);
            // Held together in one hand: side by side, a ball's width apart.
            for (int a = 0; a < balls; ++a) {
                Point unused;
                const int ha = p->ballTimelineAtIndex(a).computePoint(unused, t);
                for (int b = a + 1; b < balls && ha < 0; ++b) {
                    if (p->ballTimelineAtIndex(b).computePoint(unused, t) == ha) {
                        const Point pa = p->pointForBallNumber(a);
                        const Point pb = p->pointForBallNumber(b);
                        EXPECT_GE(std::hypot(pa.x - pb.x, pa.y - pb.y), 29.0f)
                            << sequence << " balls " << a << " and " << b << " at " << t;
                    }
                }
            }
            p->computePointsAtTime(t + loop);
            for (int ball = 0; ball < balls; ++ball) {
                EXPECT_EQ(first[ball], p->pointForBallNumber(ball))
                    << sequence << " ball " << ball << " at " << t;
            }
        }
        // Across the loop's end each ball moves on as it moved just before and just after.
        std::vector<Point> at[4];
        for (int i = 0; i < 4; ++i) {
            p->computePointsAtTime(p->endLoop() - 1.5f + static_cast<float>(i));
            for (int ball = 0; ball < balls; ++ball) {
                at[i].push_back(p->pointForBallNumber(ball));
            }
        }
        auto step = [&](int i, int ball) {
            return std::hypot(at[i + 1][ball].x - at[i][ball].x, at[i + 1][ball].y - at[i][ball].y);
        };
        for (int ball = 0; ball < balls; ++ball) {
            EXPECT_LE(step(1, ball), 2 * std::max(step(0, ball), step(2, ball)) + 1)
                << sequence << " ball " << ball;
        }
    }
}
