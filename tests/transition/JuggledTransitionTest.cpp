#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "../support/Catalogue.h"
#include "HandOverPlayback.h"
#include "HandWrittenBridges.h"
#include "notation/ThrowGeometry.h"
#include "transition/JuggledTransition.h"

namespace {

std::shared_ptr<SiteSwap> make(const std::string& sequence) {
    auto pattern = SiteSwap::initWithSequence(sequence);
    EXPECT_TRUE(pattern) << sequence;
    return pattern;
}

std::shared_ptr<JuggledTransition> juggled(const std::string& from, const std::string& to,
                                           float at) {
    const auto old = make(from);
    auto x = JuggledTransition::initFromSiteSwap(*old, make(to), at);
    EXPECT_TRUE(x) << from << " to " << to << ": " << x.why();
    return x ? std::move(x).value() : nullptr;
}

TEST(JuggledTransition, TitlesNameTheBridge) {
    EXPECT_EQ(juggled("5", "771", 0.0f)->titleFrom("5"), "5 to 771 via 66");
    EXPECT_EQ(juggled("3", "531", 0.0f)->titleFrom("3"), "3 to 531");
    const auto x = juggled("5", "771", 0.0f);
    EXPECT_EQ(x->bridge().notation(), "66");
}

// Each ball and visible hand is exactly where the old siteswap has it at the first switch
// (the ball it continues) and where the new one has it at the second; keyframe times are
// whole and ordered.
void expectExactSwitches(SiteSwap& A, SiteSwap& B, JuggledTransition& x, float at,
                         const std::string& what) {
    EXPECT_LE(at < A.startLoop() ? A.startLoop() : at - 32.0f, x.endSiteSwap1()) << what;
    EXPECT_LE(x.startTransition() + 32.0f, x.endTransition()) << what;
    // Each visible hand the siteswap uses is where it has it.
    auto expectHandsAt = [&](const SiteSwap& p, const char* at) {
        for (int32_t h = 0; h < 2; ++h) {
            if (p.handTimelineAtIndex(h).count() > 0) {
                EXPECT_EQ(x.pointForHandNumber(h), p.pointForHandNumber(h))
                    << what << " hand " << h << " at " << at;
            }
        }
    };
    A.computePointsAtTime(x.endSiteSwap1());
    x.computePointsAtTime(x.startTransition());
    for (int32_t i = 0; i < x.numberOfBalls(); ++i) {
        const int32_t a = x.ballsAtStart()[static_cast<std::size_t>(i)];
        if (a >= 0) {
            EXPECT_EQ(x.pointForBallNumber(i), A.pointForBallNumber(a))
                << what << " ball " << i << " at the first switch";
        }
    }
    expectHandsAt(A, "the first switch");
    B.computePointsAtTime(x.startSiteSwap2());
    x.computePointsAtTime(x.endTransition());
    for (int32_t i = 0; i < B.numberOfBalls(); ++i) {
        EXPECT_EQ(x.pointForBallNumber(i), B.pointForBallNumber(i))
            << what << " ball " << i << " at the second switch";
    }
    expectHandsAt(B, "the second switch");
    for (int32_t i = 0; i < x.numberOfBalls(); ++i) {
        const BallTimeline& t = x.ballTimelineAtIndex(i);
        for (std::size_t k = 0; k < t.count(); ++k) {
            EXPECT_EQ(t.at(k).time(), std::trunc(t.at(k).time())) << what;
            if (k > 0) {
                EXPECT_LE(t.at(k - 1).time(), t.at(k).time()) << what << " ball " << i;
            }
        }
        EXPECT_GE(t.latestHand()->time(), x.endTransition()) << what;
    }
}

// Every ordered pair, at request times before, inside and far past the old loop.
TEST(JuggledTransition, NoBallOrHandJumpsAtEitherSwitch) {
    const std::vector<std::string> list = allSiteSwaps();
    for (const std::string& from : list) {
        for (const std::string& to : list) {
            for (const float at : {0.0f, 333.0f, 100000.0f}) {
                const std::string what = from + " to " + to + " at " + std::to_string(at);
                const auto A = make(from);
                const auto B = make(to);
                const auto juggled = JuggledTransition::initFromSiteSwap(*A, B, at);
                if (!juggled) {
                    ADD_FAILURE() << what << ": " << juggled.why();
                    continue;
                }
                expectExactSwitches(*A, *B, *juggled.value(), at, what);
            }
        }
    }
}

// Pairs and multiplexes, across ball counts, from bridges that say their hands: every ball
// lands where a hand throws or drops it, and from the bridge on follows one of the new
// siteswap's balls.
TEST(JuggledTransition, BridgesOfEveryNotationAreJuggled) {
    for (const HandWrittenBridge& h : handWrittenBridges()) {
        const std::string what = h.from + " to " + h.to;
        const auto A = make(h.from);
        const auto B = make(h.to);
        EXPECT_EQ(JuggledTransition::earliestBridgeBeat(*A, *B, 0.0f), h.bridge.fromBeat) << what;
        const auto x = JuggledTransition::initWithBridge(*A, B, 0.0f, h.bridge);
        ASSERT_TRUE(x) << what << ": " << x.why();
        expectExactSwitches(*A, *B, *x.value(), 0.0f, what);
        EXPECT_EQ(x.value()->titleFrom(h.from), what + " via " + h.bridge.notation());
        EXPECT_EQ(x.value()->bridgeStartTime() +
                      (x.value()->endSiteSwap1() - x.value()->startTransition()),
                  32.0f * static_cast<float>(h.bridge.fromBeat))
            << what;
    }
}

// Found bridges where several balls meet in one hand: both hands dropping on one beat,
// multiplexes thrown by both hands at once, a ball from before the bridge caught beside one
// of the new siteswap's, balls caught together kept apart. The switches are exact, and at
// each of its keyframes a ball is drawn where the keyframe puts it: a hand, shown or hidden,
// asked to be in two places at one instant draws a ball held there in the wrong one.
TEST(JuggledTransition, BallsMeetingInOneHandKeepItInOnePlace) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"(4,2x)*", "1"}, {"[33]", "1"}, {"(4,2x)*", "744"}, {"744", "24[54]"}, {"[33]", "[33]"}};
    for (const auto& [a, b] : pairs) {
        for (const float at : {0.0f, 333.0f}) {
            const std::string what = a + " to " + b + " at " + std::to_string(at);
            const auto A = make(a);
            const auto B = make(b);
            const auto found = JuggledTransition::initFromSiteSwap(*A, B, at);
            ASSERT_TRUE(found) << what << ": " << found.why();
            JuggledTransition& x = *found.value();
            expectExactSwitches(*A, *B, x, at, what);
            for (int32_t i = 0; i < x.numberOfBalls(); ++i) {
                for (const BallTimelineHand& key : x.ballTimelineAtIndex(i).hands()) {
                    if (key.time() < x.startTransition() || key.time() > x.endTransition()) {
                        continue;
                    }
                    x.computePointsAtTime(key.time());
                    const Point drawn = x.pointForBallNumber(i);
                    const Point meant = {key.point().x + key.offset().x,
                                         key.point().y + key.offset().y};
                    EXPECT_LT(std::hypot(drawn.x - meant.x, drawn.y - meant.y), 0.01f)
                        << what << ": ball " << i << " at " << key.time();
                }
            }
        }
    }
}

// On a bridge's beats where both hands throw, the hands keep apart as in a pattern of
// pairs: never nearer than a hand's width, from the bridge's first throw to its last catch
// inside it, whatever the patterns on either side.
TEST(JuggledTransition, BridgePairsKeepTheHandsAHandsWidthApart) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"(4,4)", "5"}, {"(4,2x)*", "5"}, {"3", "(4,4)"}, {"(4,4)", "3"}};
    for (const auto& [a, b] : pairs) {
        for (const float at : {0.0f, 333.0f}) {
            const std::string what = a + " to " + b + " at " + std::to_string(at);
            const auto x = juggled(a, b, at);
            ASSERT_TRUE(x) << what;
            const Bridge& bridge = x->bridge();
            const auto both = [](const BridgeBeat& beat) {
                std::array<bool, 2> throws{};
                for (const BridgeToss& toss : beat.tosses) {
                    throws[static_cast<std::size_t>(toss.hand)] = true;
                }
                return throws[0] && throws[1];
            };
            ASSERT_TRUE(std::any_of(bridge.beats.begin(), bridge.beats.end(), both))
                << what << " via " << bridge.notation();
            const float start = x->bridgeStartTime();
            const float end = start + 32.0f * static_cast<float>(bridge.length());
            float nearest = 1e9f;
            float where = 0.0f;
            for (float t = start; t <= end; t += 0.5f) {
                x->computePointsAtTime(t);
                const float apart = x->pointForHandNumber(0).x - x->pointForHandNumber(1).x;
                if (apart < nearest) {
                    nearest = apart;
                    where = t - start;
                }
            }
            EXPECT_GE(nearest, ThrowGeometry::kHandWidth)
                << what << " via " << bridge.notation() << ", " << where << " into the bridge";
        }
    }
}

TEST(JuggledTransition, BridgesThatDoNotJoinThePatternsAreRefused) {
    const HandWrittenBridge good = handWrittenBridges().front();  // 3 to (4,4)
    struct Case {
        const char* what;
        void (*spoil)(Bridge&);
    };
    const std::vector<Case> cases = {
        {"into the wrong beat of the new siteswap", [](Bridge& b) { b.toBeat = 1; }},
        {"before the old siteswap can be left", [](Bridge& b) { --b.fromBeat; }},
        {"a hand throwing a ball it does not hold",
         [](Bridge& b) { b.beats[1].tosses[0].hand = 0; }},
        {"a caught ball neither thrown nor dropped", [](Bridge& b) { b.beats[1].tosses.clear(); }},
        {"no hands", [](Bridge& b) { b.beats.clear(); }},
        {"a hand other than right and left", [](Bridge& b) { b.beats[0].enter[0] = 5; }},
        {"a throw of 0", [](Bridge& b) { b.beats[1].tosses[0].value = 0; }},
    };
    for (const Case& c : cases) {
        Bridge bridge = good.bridge;
        c.spoil(bridge);
        EXPECT_FALSE(
            JuggledTransition::initWithBridge(*make(good.from), make(good.to), 0.0f, bridge))
            << c.what;
    }
}

// A dropped ball rests where it fell, below the hands, until the hand-over ends: the next
// ball dropped past its catch must not move it.
TEST(JuggledTransition, DroppedBallsRestWhereTheyFell) {
    std::vector<std::shared_ptr<JuggledTransition>> dropping = {
        juggled("441", "1", 0.0f), juggled("5", "1", 0.0f), juggled("744", "2", 333.0f),
        juggled("b97531", "3", 0.0f)};
    for (const HandWrittenBridge& h : handWrittenBridges()) {
        if (make(h.to)->numberOfBalls() < make(h.from)->numberOfBalls()) {
            dropping.push_back(
                JuggledTransition::initWithBridge(*make(h.from), make(h.to), 0.0f, h.bridge)
                    .value());
        }
    }
    for (const auto& x : dropping) {
        ASSERT_TRUE(x);
        const std::string what = x->titleFrom("");
        // Dropped balls are numbered after the new siteswap's.
        for (int32_t i = x->nextSiteSwap()->numberOfBalls(); i < x->numberOfBalls(); ++i) {
            const std::vector<BallTimelineHand>& keys = x->ballTimelineAtIndex(i).hands();
            ASSERT_GE(keys.size(), 3u) << what;
            // It passes its missed catch on a drop hand, which a ladder draws falling away.
            const int32_t passing = keys[keys.size() - 3].handNumber();
            EXPECT_TRUE(passing == 2 || passing == 3) << what << ": ball " << i;
            const BallTimelineHand& arrival = keys[keys.size() - 2];
            EXPECT_LT(arrival.point().y, Transition::restPointForHand(0).y) << what;
            for (float t = arrival.time(); t <= x->endTransition(); t += 0.5f) {
                x->computePointsAtTime(t);
                EXPECT_EQ(x->pointForBallNumber(i), arrival.point())
                    << what << ": ball " << i << " at " << t;
            }
        }
    }
}

// Played as the user sees it across ball counts: no ball moves further in half a time unit
// than a glide between classic patterns lets it, and a ball that enters shows first above
// the highest point any other ball reaches and only comes down from there into the hand
// that catches it (it used to wait beside the picture at mid-height of a tall pattern).
TEST(JuggledTransition, EnteringBallsComeDownFromAboveAndNoBallTeleports) {
    const std::vector<std::string> table = {"1", "20",  "3", "441",         "531", "40",    "51",
                                            "5", "744", "7", "33355500333", "9",   "b97531"};
    for (const std::string& a : table) {
        for (const std::string& b : table) {
            for (const float at : handOverRequestTimes(*make(a))) {
                const std::string what = a + " to " + b + " at " + std::to_string(at);
                const auto from = make(a);
                const auto to = make(b);
                const auto x = juggled(a, b, at);
                ASSERT_TRUE(x) << what;
                const std::vector<int32_t>& continues = x->ballsAtStart();
                // Balls at rest below the hands after a drop are left out: they are held by
                // the drop hand, which also follows the next ball dropped past its catch.
                const LargestStep step =
                    largestBallStep(*from, *to, *x, continues, at, to->numberOfBalls());
                EXPECT_LE(step.distance, 10.0f) << what << ", " << step.where;

                // View time of each entering ball's first catch by a visible hand.
                std::vector<double> caught(continues.size(), -1.0);
                for (std::size_t i = 0; i < continues.size(); ++i) {
                    for (const BallTimelineHand& key :
                         x->ballTimelineAtIndex(static_cast<int32_t>(i)).hands()) {
                        if (continues[i] < 0 && key.handNumber() < 2) {
                            caught[i] = x->endSiteSwap1() + (key.time() - x->startTransition());
                            break;
                        }
                    }
                }
                float highest = -1e9f;
                playHandOver(*from, *to, *x, continues, at, [&](const HandOverSample& s) {
                    for (std::size_t i = 0; i < continues.size(); ++i) {
                        if (s.shown[i] && caught[i] < 0) {
                            highest = std::max(highest, s.balls[i].y);
                        }
                    }
                });
                std::vector<float> lastHeight(continues.size(), 1e9f);
                playHandOver(*from, *to, *x, continues, at, [&](const HandOverSample& s) {
                    for (std::size_t i = 0; i < continues.size(); ++i) {
                        if (caught[i] < 0 || !s.shown[i] || s.viewTime > caught[i]) {
                            continue;
                        }
                        const float y = s.balls[i].y;
                        if (lastHeight[i] == 1e9f) {
                            EXPECT_GT(y, highest) << what << ": ball " << i << " first shown";
                        } else if (y < highest) {
                            EXPECT_LE(y, lastHeight[i])
                                << what << ": ball " << i << " at view time " << s.viewTime
                                << " rises in the picture";
                        }
                        lastHeight[i] = y;
                    }
                });
            }
        }
    }
}

}  // namespace
