#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

class SiteSwap;

// Bridges: the shortest run of real throws that leads from one siteswap into another.
//
// A state is the set of coming beats on which balls already in the air land, bit d set
// when a ball lands d beats from now, as in the pattern's loop (every ball in play). A
// bridge starts at loop beat `fromBeat` of A with A's state there: its first throw is made
// on that beat instead of A's. It ends in the state that B has at loop beat `toBeat`, whose
// throw follows the bridge. Every throw is at most the highest throw of A or B. Into a
// pattern with more balls, each new ball enters on a beat where no ball lands and is thrown
// there; into one with fewer, a landing ball is dropped and nothing is thrown on that beat.
//
// Among the bridges of the least length, the search keeps
//   1. the one whose highest throw is lowest, then
//   2. the earliest beat of B (the lowest toBeat), then
//   3. beat by beat the lowest throw (a drop or an empty beat counts as 0), so that drops
//      come as early and new balls as late as the other rules allow.
// One ball thrown on a beat of a bridge.
struct BridgeToss {
    int32_t hand = 0;    // the hand that throws it: 0 right, 1 left
    int32_t value = 0;   // beats until it lands, at least 1
    int32_t toHand = 0;  // the hand that catches it
    friend bool operator==(const BridgeToss&, const BridgeToss&) = default;
};

// What happens on one beat of a bridge, with both hands resolved: the form a layout reads,
// whatever notation the two patterns are written in.
struct BridgeBeat {
    std::vector<BridgeToss> tosses;  // every ball thrown on the beat, right hand first
    std::vector<int32_t> enter;      // for each ball entering here, the hand that throws it
    std::vector<int32_t> drop;       // for each ball dropped here, the hand it would land in
    friend bool operator==(const BridgeBeat&, const BridgeBeat&) = default;
};

struct Bridge {
    std::vector<int32_t> throws;  // one per beat; 0 where nothing is thrown
    std::vector<int32_t> enter;   // indices into throws where a new ball enters
    std::vector<int32_t> drop;    // indices into throws where a landing ball is dropped
    int32_t fromBeat = 0;
    int32_t toBeat = 0;
    // The same bridge beat by beat with its hands; filled by findBridge for two siteswaps.
    std::vector<BridgeBeat> beats;
    // Found between patterns that are not both of one throw a beat: `beats` is the bridge,
    // `throws` gives each beat's highest throw, and enter and drop name a beat once per ball.
    bool mixed = false;

    int32_t length() const { return static_cast<int32_t>(throws.size()); }
    int32_t highestThrow() const;
    // The throws as siteswap text: digits, or throws separated by commas when one is above 9.
    // A mixed bridge is written as pairs, multiplexes and single throws, with 'x', 'R' and
    // 'L' where the hands ask for them. Empty for an empty bridge.
    std::string notation() const;
    friend bool operator==(const Bridge&, const Bridge&) = default;
};

struct BridgeLimits {
    // States are kept as 64-bit masks; a state of throws up to 35 (the letter z) has 35 bits.
    static constexpr int32_t kMaxThrow = 35;
};

struct BridgeQuery {
    std::vector<int32_t> from;  // the throw values of one loop of A
    int32_t fromBeat = 0;
    std::vector<int32_t> to;  // the throw values of one loop of B
    // -1: any loop beat of B may follow. 0 or 1: the hand that throws the bridge's first beat;
    // when B's loop has an even number of throws, only a beat of B that its own layout gives
    // to the hand throwing there may follow (an odd loop can always be entered a loop later).
    int32_t firstHand = -1;
};

// The landing beats of the balls in the air at loop beat `beat` of a pattern, bit d for d
// beats ahead. Throws above 63 beats are not represented.
uint64_t stateAtBeat(const std::vector<int32_t>& values, int32_t beat);

// The shortest bridge, or why there is none (a pattern with no balls, throws above the
// limit).
Result<Bridge> findBridge(const BridgeQuery& query);

// The same for two siteswaps of any notation. Two of one throw a beat are joined as above,
// A left at loop beat `fromBeat` (taken modulo its loop). Any other pair is joined by the
// search of MixedBridgeSearch: `fromBeat` is a beat of A's own (any beat >= 0), the
// bridge's beat i is made on A's beat fromBeat + i, and toBeat is a beat of B's full cycle;
// firstHand is not needed there, as both patterns' hands are their own.
Result<Bridge> findBridge(const SiteSwap& from, int32_t fromBeat, const SiteSwap& to,
                          int32_t firstHand = -1);

// The `count` shortest bridges (count >= 1), shortest first, the first one findBridge's;
// fewer when no more are found within the longest length looked at.
Result<std::vector<Bridge>> findBridges(const SiteSwap& from, int32_t fromBeat, const SiteSwap& to,
                                        int32_t count, int32_t firstHand = -1);

// Replays the bridge from A's state at its fromBeat: refused, naming the first fault, unless
// every throw is allowed and it ends in B's state at its toBeat, with as many entries or
// drops as the ball counts differ.
Result<> isValidBridge(const BridgeQuery& query, const Bridge& bridge);

// The same for a bridge between two siteswaps as findBridge gives it: a mixed one is
// replayed beat by beat with its hands from A's state at its fromBeat.
Result<> isValidBridge(const SiteSwap& from, const SiteSwap& to, const Bridge& bridge);
