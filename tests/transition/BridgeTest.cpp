#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <random>
#include <unordered_map>

#include "../support/Catalogue.h"
#include "notation/SiteSwap.h"
#include "transition/Bridge.h"

namespace {

std::vector<int32_t> valuesOf(const std::string& sequence) {
    const auto pattern = SiteSwap::initWithSequence(sequence);
    EXPECT_TRUE(pattern) << sequence;
    std::vector<int32_t> values;
    for (const SiteSwapTerm& term : pattern->terms()) {
        values.push_back(term.value);
    }
    return values;
}

BridgeQuery query(const std::string& from, int32_t beat, const std::string& to) {
    return {valuesOf(from), beat, valuesOf(to), -1};
}

Bridge bridgeOf(const std::string& from, int32_t beat, const std::string& to) {
    Result<Bridge> found = findBridge(query(from, beat, to));
    EXPECT_TRUE(found) << from << " " << to << ": " << found.why();
    return found ? std::move(found).value() : Bridge{};
}

// The least number of beats from A's state into any state of B with throws up to `high`,
// by a plain breadth-first walk over every state: no pruning, nothing shared with the search.
int32_t bruteForceLength(const BridgeQuery& q, int32_t high) {
    const int64_t sumA = std::accumulate(q.from.begin(), q.from.end(), int64_t{0});
    const int64_t sumB = std::accumulate(q.to.begin(), q.to.end(), int64_t{0});
    const int64_t ballsA = sumA / static_cast<int64_t>(q.from.size());
    const int64_t ballsB = sumB / static_cast<int64_t>(q.to.size());
    const bool entries = ballsB > ballsA;
    const int32_t extra = static_cast<int32_t>(entries ? ballsB - ballsA : ballsA - ballsB);
    std::vector<uint64_t> targets;
    for (std::size_t m = 0; m < q.to.size(); ++m) {
        targets.push_back(stateAtBeat(q.to, static_cast<int32_t>(m)));
    }
    using Node = std::pair<uint64_t, int32_t>;
    std::deque<std::pair<Node, int32_t>> queue{{{stateAtBeat(q.from, q.fromBeat), 0}, 0}};
    std::unordered_map<uint64_t, bool> seen;
    while (!queue.empty()) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        const auto [mask, used] = node;
        if (used == extra && std::find(targets.begin(), targets.end(), mask) != targets.end()) {
            return depth;
        }
        const bool lands = (mask & 1u) != 0;
        std::vector<Node> next;
        if (!lands) {
            next.push_back({mask >> 1, used});
        } else if (!entries && used < extra) {
            next.push_back({mask >> 1, used + 1});
        }
        if (lands || (entries && used < extra)) {
            for (int32_t v = 1; v <= high; ++v) {
                if ((mask >> v & 1u) == 0) {
                    next.push_back(
                        {(mask >> 1) | (uint64_t{1} << (v - 1)), used + (lands ? 0 : 1)});
                }
            }
        }
        for (const Node& n : next) {
            if (seen.emplace((n.first << 6) | static_cast<uint64_t>(n.second), true).second) {
                queue.push_back({n, depth + 1});
            }
        }
    }
    return -1;
}

TEST(Bridge, StateAtALoopBeatListsTheComingLandings) {
    EXPECT_EQ(stateAtBeat({3}, 0), 0b111u);
    EXPECT_EQ(stateAtBeat({5, 3, 1}, 0), 0b111u);
    EXPECT_EQ(stateAtBeat({5, 3, 1}, 2), 0b1101u);
    EXPECT_EQ(stateAtBeat({4, 0}, 0), 0b101u);
    EXPECT_EQ(stateAtBeat({4, 0}, 1), 0b1010u);
    EXPECT_EQ(stateAtBeat({7, 7, 1}, 0), 0b110111u);
    EXPECT_EQ(stateAtBeat({7, 7, 1}, 4), stateAtBeat({7, 7, 1}, 1));  // beats wrap by the loop
}

struct Known {
    const char* from;
    int32_t beat;
    const char* to;
    const char* notation;
    int32_t toBeat;
    std::vector<int32_t> enter;
    std::vector<int32_t> drop;
};

TEST(Bridge, KnownShortestBridges) {
    const std::vector<Known> table = {
        {"5", 0, "771", "66", 0, {}, {}},
        {"3", 0, "531", "", 0, {}, {}},  // the cascade's state already is one of 531's
        {"5", 0, "97531", "", 0, {}, {}},
        {"531", 1, "3", "22", 0, {}, {}},
        {"531", 1, "441", "2", 1, {}, {}},    // "3" into beat 2 is as short but higher
        {"3", 0, "552", "4444", 0, {3}, {}},  // the first beat on which no ball lands is 3
        {"8040", 1, "3", "01222", 0, {}, {}},
        {"3", 0, "5", "55555", 0, {3, 4}, {}},
        {"5", 0, "3", "00", 0, {}, {0, 1}},
        {"531", 0, "40", "03", 0, {}, {0}},
        {"531", 2, "40", "003", 0, {}, {0}},
        {"40", 1, "531", "2", 0, {0}, {}},
        {"9", 0, "1", "00000000", 0, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"3", 0, "11,9,7,", "999999999", 0, {3, 4, 5, 6, 7, 8}, {}},
        {"1",
         0,
         "35,",
         "35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,"
         "35,35,35,35,35,35,35,35,35,35,35",
         0,
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
          18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34},
         {}},
    };
    for (const Known& k : table) {
        const Bridge bridge = bridgeOf(k.from, k.beat, k.to);
        const std::string what = std::string(k.from) + " to " + k.to;
        EXPECT_EQ(bridge.notation(), k.notation) << what;
        EXPECT_EQ(bridge.toBeat, k.toBeat) << what;
        EXPECT_EQ(bridge.enter, k.enter) << what;
        EXPECT_EQ(bridge.drop, k.drop) << what;
        EXPECT_TRUE(isValidBridge(query(k.from, k.beat, k.to), bridge)) << what;
    }
}

TEST(Bridge, NotationUsesCommasOnlyForThrowsAboveNine) {
    EXPECT_EQ((Bridge{{6, 6}, {}, {}, 0, 0, {}}).notation(), "66");
    EXPECT_EQ((Bridge{{10, 0, 7}, {}, {}, 0, 0, {}}).notation(), "10,0,7");
    EXPECT_EQ((Bridge{{12}, {}, {}, 0, 0, {}}).notation(), "12,");
    EXPECT_EQ((Bridge{}).notation(), "");
}

TEST(Bridge, RefusesWhatItCannotSearch) {
    Result<Bridge> found = findBridge({{36}, 0, {3}, -1});
    EXPECT_FALSE(found);
    EXPECT_EQ(found.why(), "bridges are searched for throws up to 35; these throw 36");
    found = findBridge({{}, 0, {3}, -1});
    EXPECT_FALSE(found);
    EXPECT_EQ(found.why(), "the first pattern is not a siteswap with balls");
    found = findBridge({{3}, 0, {0}, -1});
    EXPECT_FALSE(found);
    EXPECT_EQ(found.why(), "the second pattern is not a siteswap with balls");
}

TEST(Bridge, ValidationNamesTheFault) {
    Result<> valid = isValidBridge(query("5", 0, "771"), Bridge{{6, 5}, {}, {}, 0, 0, {}});
    EXPECT_FALSE(valid);
    EXPECT_EQ(valid.why(), "throw 1 is not allowed there");
    valid = isValidBridge(query("5", 0, "771"), Bridge{{6, 4}, {}, {}, 0, 0, {}});
    EXPECT_FALSE(valid);
    EXPECT_EQ(valid.why(), "the bridge does not end in the second pattern's state");
    valid = isValidBridge(query("5", 0, "3"), Bridge{{0, 0}, {}, {0}, 0, 0, {}});
    EXPECT_FALSE(valid);
    EXPECT_EQ(valid.why(), "the entries or drops do not match the ball counts");
}

// Between a pattern with an even loop and a given first hand, the bridge ends where B's own
// layout gives the next throw to the hand that makes it.
TEST(Bridge, KeepsHandsWhenAsked) {
    for (int32_t hand = 0; hand < 2; ++hand) {
        for (int32_t beat = 0; beat < 3; ++beat) {
            BridgeQuery q = query("531", beat, "40");
            q.firstHand = hand;
            const Result<Bridge> found = findBridge(q);
            ASSERT_TRUE(found);
            const Bridge& bridge = found.value();
            EXPECT_EQ((hand + bridge.length() - bridge.toBeat) % 2, 0);
            EXPECT_TRUE(isValidBridge(q, bridge));
        }
    }
}

// Every ordered pair of the built-in list, at every loop beat of A: the bridge replays into
// B's state, and no valid bridge is shorter, nor as short with a lower highest throw.
TEST(Bridge, ShortestBetweenEveryBuiltInPair) {
    for (const std::string& from : builtInSiteSwaps()) {
        for (const std::string& to : builtInSiteSwaps()) {
            const std::vector<int32_t> a = valuesOf(from);
            for (int32_t beat = 0; beat < static_cast<int32_t>(a.size()); ++beat) {
                const BridgeQuery q = query(from, beat, to);
                const Result<Bridge> found = findBridge(q);
                ASSERT_TRUE(found) << from << " " << to << ": " << found.why();
                const Bridge& bridge = found.value();
                const std::string what = from + " at " + std::to_string(beat) + " to " + to;
                const Result<> valid = isValidBridge(q, bridge);
                EXPECT_TRUE(valid) << what << ": " << valid.why();
                const int32_t high = std::max(*std::max_element(q.from.begin(), q.from.end()),
                                              *std::max_element(q.to.begin(), q.to.end()));
                EXPECT_LE(bridge.highestThrow(), high) << what;
                EXPECT_EQ(bruteForceLength(q, high), bridge.length()) << what;
                if (bridge.highestThrow() > 0) {
                    const int32_t lower = bruteForceLength(q, bridge.highestThrow() - 1);
                    EXPECT_TRUE(lower < 0 || lower > bridge.length()) << what;
                }
            }
        }
    }
}

// The bridge the tie rule picks, found by trying every run of throws: one length after
// another, the lowest highest throw, the earliest beat of B, and the first run in the order
// of its throws. A depth-first walk that forgets only the states it has seen fail.
struct BruteForce {
    explicit BruteForce(const BridgeQuery& query) : q(query) {}
    const BridgeQuery& q;
    bool entries = false;
    int32_t extra = 0;
    std::vector<int32_t> throws;
    std::unordered_map<uint64_t, bool> dead;  // (beats left, mask, used) that cannot end well

    bool walk(uint64_t mask, int32_t used, int32_t left, int32_t high, uint64_t target) {
        if (left == 0) {
            return used == extra && mask == target;
        }
        const uint64_t key =
            (static_cast<uint64_t>(left) << 58) ^ (mask << 6) ^ static_cast<uint64_t>(used);
        if (dead.contains(key)) {
            return false;
        }
        const bool lands = (mask & 1u) != 0;
        for (int32_t v = 0; v <= high; ++v) {
            int32_t nextUsed = used;
            if (v == 0) {
                if (lands && (entries || used == extra)) {
                    continue;  // a landing ball is thrown, or dropped when balls go
                }
                nextUsed += lands ? 1 : 0;
            } else {
                if ((mask >> v & 1u) != 0) {
                    continue;
                }
                if (!lands) {
                    if (!entries || used == extra) {
                        continue;
                    }
                    ++nextUsed;
                }
            }
            const uint64_t next = (mask >> 1) | (v > 0 ? uint64_t{1} << (v - 1) : 0);
            throws.push_back(v);
            if (walk(next, nextUsed, left - 1, high, target)) {
                return true;
            }
            throws.pop_back();
        }
        dead.emplace(key, true);
        return false;
    }

    // Throws and toBeat of the chosen bridge.
    std::pair<std::vector<int32_t>, int32_t> choose() {
        const int64_t ballsA = std::accumulate(q.from.begin(), q.from.end(), int64_t{0}) /
                               static_cast<int64_t>(q.from.size());
        const int64_t ballsB = std::accumulate(q.to.begin(), q.to.end(), int64_t{0}) /
                               static_cast<int64_t>(q.to.size());
        entries = ballsB > ballsA;
        extra = static_cast<int32_t>(entries ? ballsB - ballsA : ballsA - ballsB);
        const int32_t high = std::max(*std::max_element(q.from.begin(), q.from.end()),
                                      *std::max_element(q.to.begin(), q.to.end()));
        const uint64_t start = stateAtBeat(q.from, q.fromBeat);
        for (int32_t length = 0; length < 40; ++length) {
            for (int32_t h = 0; h <= high; ++h) {
                for (int32_t beat = 0; beat < static_cast<int32_t>(q.to.size()); ++beat) {
                    throws.clear();
                    dead.clear();
                    if (walk(start, 0, length, h, stateAtBeat(q.to, beat))) {
                        return {throws, beat};
                    }
                }
            }
        }
        return {{}, -1};
    }
};

// Between many small siteswaps, with entries, drops or neither: the bridge found is the one
// the tie rule picks among all runs of throws, down to every throw.
TEST(Bridge, PicksWhatTheTieRulePicksAmongAllRuns) {
    // Every siteswap of up to four throws up to 6, and of up to three throws up to 9.
    std::vector<std::string> patterns;
    for (const auto& [longest, values] : {std::pair{4, 7}, std::pair{3, 10}}) {
        for (int32_t length = 1; length <= longest; ++length) {
            const auto codes = static_cast<int32_t>(std::pow(values, length));
            for (int32_t code = 0; code < codes; ++code) {
                std::string text;
                for (int32_t i = 0, c = code; i < length; ++i, c /= values) {
                    text += static_cast<char>('0' + c % values);
                }
                const auto pattern = SiteSwap::initWithSequence(text);
                if (pattern && pattern->isClassic()) {
                    patterns.push_back(text);
                }
            }
        }
    }
    ASSERT_GT(patterns.size(), 400u);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> pick(0, patterns.size() - 1);
    for (int i = 0; i < 4000; ++i) {
        const std::string& from = patterns[pick(random)];
        const std::string& to = patterns[pick(random)];
        const int32_t beat = static_cast<int32_t>(random() % from.size());
        const BridgeQuery q = query(from, beat, to);
        const auto [throws, toBeat] = BruteForce(q).choose();
        const Bridge bridge = bridgeOf(from, beat, to);
        const std::string what = from + " at " + std::to_string(beat) + " to " + to;
        EXPECT_EQ(bridge.throws, throws) << what;
        EXPECT_EQ(bridge.toBeat, toBeat) << what;
        EXPECT_TRUE(isValidBridge(q, bridge)) << what;
    }
}

}  // namespace
