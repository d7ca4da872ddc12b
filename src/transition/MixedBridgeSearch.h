#pragma once

#include <cstdint>
#include <vector>

#include "base/Result.h"
#include "transition/Bridge.h"

class SiteSwap;

// Bridges between patterns of any notation: single throws, pairs and multiplexes.
//
// A state counts, for each hand, the balls landing on each coming beat (several where a
// multiplex lands). On each beat of a bridge each hand throws exactly the balls landing in it
// then, each to either hand, as high as the limit allows; a hand may take a new ball and
// throw it with the balls it catches (into a pattern with more balls), and a hand where
// balls land may drop one of them (into one with fewer). Hands are those of the two patterns' own
// layouts: A left on its beat fromBeat, B entered on its beat toBeat.
//
// The search tries one length after another and decides for each state of B whether a
// bridge of that length reaches it by counting alone: a ball landing inside the bridge can
// always be thrown again (a hand may throw several at once), so a length fits a state when
// A's balls landing after the bridge are all where B wants them, the places left equal the
// balls in the bridge plus the entries (less the drops), with beats enough for the entries
// (one a hand a beat) and landings early enough for the drops. The bridges are
// then built beat by beat, each choice checked by the same count.
//
// Among the bridges of one length the order is
//   1. the earliest beat of B (the lowest toBeat), then
//   2. beat by beat, the right hand before the left: drops as early and entries as late as
//      can be, then each ball's throw, a throw landing after the bridge before one landing
//      inside it, the lowest first after the bridge and the highest first inside it (fewer
//      balls thrown again), the right hand before the left as the catcher.
class MixedBridgeSearch {
  public:
    // A, left on its beat `fromBeat` (any beat >= 0 of its own), into B.
    static Result<MixedBridgeSearch> prepare(const SiteSwap& from, int32_t fromBeat,
                                             const SiteSwap& to);

    // Up to `count` bridges, shortest first, in the order above; empty when none is found
    // within the longest length looked at.
    std::vector<Bridge> find(int32_t count) const;

    // Replays `bridge.beats` from A's state at the bridge's fromBeat: refused, naming the
    // first fault, unless every beat keeps the rules and it ends in B's state at toBeat.
    Result<> replay(const Bridge& bridge) const;

    // Counts per beat and hand, beat-major: index 2 * beat + hand.
    using Slots = std::vector<int32_t>;

  private:
    struct Target {
        Slots slots;  // 2 * high_ entries
        int32_t beat = 0;
    };
    class Walk;

    // Whether a bridge can still be finished, and with how many drops to spare (-1: it
    // cannot): `holes` places of B are still to be filled, `balls` are still to be thrown
    // (those on hand and those landing inside the bridge), `entries` or `drops` are still to
    // be made in `beatsLeft` beats, and `shortfall` hand-beats of them have no ball to drop.
    static int32_t spare(int32_t holes, int32_t balls, int32_t entries, int32_t drops,
                         int32_t beatsLeft, int32_t shortfall);
    // The balls of A's state landing after a bridge of `length` beats are all where B wants
    // them.
    bool landsWhereWanted(int32_t length, const Slots& target) const;

    int32_t high_ = 0;
    int32_t fromBeat_ = 0;
    bool entering_ = false;              // B has more balls than A
    int32_t extra_ = 0;                  // balls to enter or drop
    int32_t ballsTo_ = 0;                // balls of B
    Slots start_;                        // A's state, 2 * high_ entries
    std::vector<Target> targets_;        // each state of B once, at its earliest beat
    std::vector<int32_t> targetOfBeat_;  // for each beat of B's full cycle, into targets_
};
