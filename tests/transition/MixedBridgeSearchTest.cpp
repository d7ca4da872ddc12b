#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "notation/SiteSwap.h"
#include "notation/SiteSwapReader.h"
#include "transition/Bridge.h"
#include "transition/MixedBridgeSearch.h"

namespace {

// Balls in the air by landing beat and hand, index 2 * beat + hand, read off the pattern's
// own tosses: nothing shared with the search.
using State = std::vector<int32_t>;

int32_t highestOf(const SiteSwap& p) {
    int32_t high = 0;
    for (int64_t b = 0; b < 2 * p.beats(); ++b) {
        for (const SiteSwapBeatToss& t : p.tossesOnBeat(b)) {
            high = std::max(high, t.toss.value);
        }
    }
    return high;
}

State stateOf(const SiteSwap& p, int64_t beat, int32_t high) {
    State state(static_cast<std::size_t>(2 * high), 0);
    const int64_t at = beat + 4 * p.beats() * (high + 1);  // a later pass, same hands
    for (int32_t j = 1; j <= high; ++j) {
        for (const SiteSwapBeatToss& t : p.tossesOnBeat(at - j)) {
            if (t.toss.value >= j) {
                ++state[static_cast<std::size_t>(2 * (t.toss.value - j) + t.toHand)];
            }
        }
    }
    return state;
}

int32_t ballsOf(const State& s) {
    int32_t n = 0;
    for (const int32_t c : s) {
        n += c;
    }
    return n;
}

// Every way one beat may go, by the rules as the bridge search states them.
std::vector<std::pair<State, int32_t>> nextBeats(const State& s, int32_t used, int32_t extra,
                                                 bool entering) {
    const int32_t high = static_cast<int32_t>(s.size()) / 2;
    std::vector<std::pair<State, int32_t>> out;
    for (int32_t change0 = 0; change0 <= 1; ++change0) {
        for (int32_t change1 = 0; change1 <= 1; ++change1) {
            const int32_t changes = change0 + change1;
            const int32_t lands[2] = {s[0], s[1]};
            const int32_t change[2] = {change0, change1};
            bool ok = used + changes <= extra;
            int32_t count[2] = {};
            for (int32_t h = 0; h < 2; ++h) {
                ok = ok && (change[h] == 0 || entering || lands[h] > 0);
                count[h] = lands[h] + (entering ? change[h] : -change[h]);
            }
            if (!ok) {
                continue;
            }
            State shifted(s.begin() + 2, s.end());
            shifted.push_back(0);
            shifted.push_back(0);
            // Every multiset of places for the throws of both hands.
            const int32_t total = count[0] + count[1];
            std::vector<int32_t> pick(static_cast<std::size_t>(total), 0);
            const int32_t places = 2 * high;
            std::function<void(int32_t, int32_t)> choose = [&](int32_t i, int32_t lowest) {
                if (i == total) {
                    State next = shifted;
                    for (const int32_t p : pick) {
                        ++next[static_cast<std::size_t>(p)];
                    }
                    out.push_back({next, used + changes});
                    return;
                }
                const int32_t from = i == count[0] ? 0 : lowest;
                for (int32_t p = from; p < places; ++p) {
                    pick[static_cast<std::size_t>(i)] = p;
                    choose(i + 1, p);
                }
            };
            choose(0, 0);
        }
    }
    return out;
}

// The least length of any bridge up to `longest` beats (-1 if there is none), by a plain
// breadth-first walk over every state.
int32_t bruteForceLength(const SiteSwap& a, int32_t fromBeat, const SiteSwap& b, int32_t longest) {
    const int32_t high = std::max(highestOf(a), highestOf(b));
    std::set<State> targets;
    for (int64_t beat = 0; beat < 2 * b.beats(); ++beat) {
        targets.insert(stateOf(b, beat, high));
    }
    const State start = stateOf(a, fromBeat, high);
    const int32_t ballsA = ballsOf(start);
    const int32_t ballsB = ballsOf(*targets.begin());
    const bool entering = ballsB > ballsA;
    const int32_t extra = std::abs(ballsB - ballsA);
    std::set<std::pair<State, int32_t>> seen{{start, 0}};
    std::vector<std::pair<State, int32_t>> level{{start, 0}};
    for (int32_t depth = 0; depth <= longest; ++depth) {
        std::vector<std::pair<State, int32_t>> next;
        for (const auto& [state, used] : level) {
            if (used == extra && targets.count(state) > 0) {
                return depth;
            }
            if (depth == longest) {
                continue;
            }
            for (auto& n : nextBeats(state, used, extra, entering)) {
                if (seen.insert(n).second) {
                    next.push_back(std::move(n));
                }
            }
        }
        level = std::move(next);
    }
    return -1;
}

// Replays the bridge's beats from A's state into B's state at toBeat, by the rules.
bool replays(const SiteSwap& a, const SiteSwap& b, const Bridge& bridge) {
    const int32_t high = std::max(highestOf(a), highestOf(b));
    State state = stateOf(a, bridge.fromBeat, high);
    int32_t changes = 0;
    for (const BridgeBeat& beat : bridge.beats) {
        int32_t throwing[2] = {state[0], state[1]};
        for (const int32_t h : beat.enter) {
            ++throwing[h];
        }
        for (const int32_t h : beat.drop) {
            --throwing[h];
        }
        changes += static_cast<int32_t>(beat.enter.size() + beat.drop.size());
        state.erase(state.begin(), state.begin() + 2);
        state.resize(static_cast<std::size_t>(2 * high), 0);
        for (const BridgeToss& t : beat.tosses) {
            if (t.value < 1 || t.value > high) {
                return false;
            }
            --throwing[t.hand];
            ++state[static_cast<std::size_t>(2 * (t.value - 1) + t.toHand)];
        }
        if (throwing[0] != 0 || throwing[1] != 0) {
            return false;
        }
    }
    const int32_t extra = std::abs(ballsOf(stateOf(b, 0, high)) - ballsOf(stateOf(a, 0, high)));
    return changes == extra && state == stateOf(b, bridge.toBeat, high);
}

// The tosses the notation reads, beat by beat, as (hand, value, toHand).
std::vector<std::multiset<std::tuple<int32_t, int32_t, int32_t>>> readBack(const std::string& text,
                                                                           std::size_t length) {
    std::vector<std::multiset<std::tuple<int32_t, int32_t, int32_t>>> beats(length);
    if (text.empty()) {
        return beats;
    }
    const auto terms = SiteSwapReader::readTerms(text);
    EXPECT_TRUE(terms) << text << ": " << terms.why();
    for (const SiteSwapThrow& t : terms ? terms.value() : std::vector<SiteSwapThrow>{}) {
        const int32_t hand = t.hand >= 0 ? t.hand : t.beat % 2;
        for (const SiteSwapToss& toss : t.tosses) {
            if (toss.value > 0 && t.beat < static_cast<int32_t>(length)) {
                beats[static_cast<std::size_t>(t.beat)].insert(
                    {hand, toss.value, (hand + toss.value + (toss.crossing ? 1 : 0)) % 2});
            }
        }
    }
    return beats;
}

std::shared_ptr<SiteSwap> make(const std::string& s) {
    auto p = SiteSwap::read(s);
    EXPECT_TRUE(p) << s << ": " << p.why();
    return p.value();
}

const std::vector<std::string> kMixed = {"3",    "531",       "(4,4)",        "(4,2x)*", "24[54]",
                                         "[33]", "41x(4x,3)", "(6x,4)(4,6x)", "5"};

}  // namespace

// Every ordered pair but two of one throw a beat (those keep their own search), left on
// several beats: valid by an independent replay, none shorter by a breadth-first walk, and
// written so that the notation reads back as the same throws.
TEST(MixedBridgeSearch, ShortestValidBridgesBetweenNotations) {
    for (const std::string& from : kMixed) {
        for (const std::string& to : kMixed) {
            const auto a = make(from);
            const auto b = make(to);
            if (a->isClassic() && b->isClassic()) {
                continue;
            }
            for (int32_t beat : {0, 1, 3}) {
                const std::string what = from + " at " + std::to_string(beat) + " to " + to;
                const Result<Bridge> found = findBridge(*a, beat, *b);
                ASSERT_TRUE(found) << what << ": " << found.why();
                const Bridge& bridge = found.value();
                EXPECT_TRUE(replays(*a, *b, bridge)) << what << " via " << bridge.notation();
                EXPECT_TRUE(isValidBridge(*a, *b, bridge)) << what;
                // Valid at its length, and no run of beats shorter reaches B.
                EXPECT_EQ(bruteForceLength(*a, beat, *b, bridge.length() - 1), -1)
                    << what << " via " << bridge.notation();
                const auto read = readBack(bridge.notation(), bridge.beats.size());
                for (std::size_t i = 0; i < bridge.beats.size(); ++i) {
                    std::multiset<std::tuple<int32_t, int32_t, int32_t>> made;
                    for (const BridgeToss& t : bridge.beats[i].tosses) {
                        made.insert({t.hand, t.value, t.toHand});
                    }
                    EXPECT_EQ(read[i], made) << what << " via " << bridge.notation();
                }
            }
        }
    }
}

TEST(MixedBridgeSearch, KnownBridges) {
    struct Known {
        const char* from;
        const char* to;
        const char* notation;
    };
    for (const Known& k : std::vector<Known>{{"3", "(4,4)", "2x(3x,3x)!"},
                                             {"(4,4)", "3", "L30(3,2x)!"},
                                             {"[33]", "3", "3x3x3x"},
                                             {"(4,2x)*", "(4,2x)*", ""}}) {
        const Result<Bridge> found = findBridge(*make(k.from), 0, *make(k.to));
        ASSERT_TRUE(found) << k.from << " " << k.to;
        EXPECT_EQ(found.value().notation(), k.notation) << k.from << " " << k.to;
    }
}

TEST(MixedBridgeSearch, ReplayNamesTheFault) {
    const auto a = make("3");
    const auto b = make("(4,4)");
    Bridge bridge = findBridge(*a, 0, *b).value();
    ASSERT_TRUE(isValidBridge(*a, *b, bridge));
    Bridge wrongEnd = bridge;
    wrongEnd.toBeat = 1;
    EXPECT_EQ(isValidBridge(*a, *b, wrongEnd).why(),
              "the bridge does not end in the second pattern's state");
    Bridge dropped = bridge;
    dropped.beats[0].tosses.clear();
    EXPECT_EQ(isValidBridge(*a, *b, dropped).why(),
              "beat 0: a hand does not throw the balls it holds");
}

// The K shortest: distinct, each valid, in non-decreasing length, the first findBridge's.
TEST(MixedBridgeSearch, SeveralBridgesShortestFirst) {
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"3", "(4,4)"}, {"24[54]", "(4,2x)*"}, {"531", "441"}, {"5", "3"}, {"[33]", "5"}}) {
        const auto a = make(from);
        const auto b = make(to);
        const Result<std::vector<Bridge>> found = findBridges(*a, 0, *b, 12);
        ASSERT_TRUE(found) << from << " " << to;
        const std::vector<Bridge>& bridges = found.value();
        EXPECT_EQ(bridges.size(), 12u) << from << " " << to;
        EXPECT_EQ(bridges.front(), findBridge(*a, 0, *b).value());
        for (std::size_t i = 0; i < bridges.size(); ++i) {
            EXPECT_TRUE(isValidBridge(*a, *b, bridges[i])) << from << " " << to << " " << i;
            // One throw a beat leaves the hands to the layout; the others replay with theirs.
            EXPECT_TRUE((a->isClassic() && b->isClassic()) || replays(*a, *b, bridges[i]))
                << from << " " << to << " " << i;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_NE(bridges[j], bridges[i]) << from << " " << to << " " << i;
            }
            if (i > 0) {
                EXPECT_LE(bridges[i - 1].length(), bridges[i].length());
            }
        }
    }
    EXPECT_FALSE(findBridges(*make("3"), 0, *make("5"), 0));
}
