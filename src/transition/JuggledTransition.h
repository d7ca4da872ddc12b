#pragma once

#include <memory>
#include <string>
#include <vector>

#include "transition/Bridge.h"
#include "transition/Transition.h"

// The juggled hand-over: the old siteswap goes on to a beat, then the shortest bridge of
// real throws (Bridge.h), then the new siteswap, in any notation. The bridge is read beat by
// beat with its hands (Bridge::beats): balls land per beat and hand, several at once in a
// multiplex, and leave with the new siteswap's throw and catch points; from the bridge on,
// each ball follows one of the new siteswap's own balls. A new ball flies in from above into
// the hand that throws it first; a dropped ball falls past the hand that would have caught
// it to below the hands, where it rests in hand 4 or 5 (free: no hand-over both drops and
// takes in balls). The view runs it with the same four times as the glide.
//
// Ball numbers. A real throw decides where each ball goes, so the ball that ends as the new
// siteswap's ball k is not in general the old siteswap's ball k. The transition numbers its
// balls as the new siteswap does (dropped balls after them), so the second switch keeps every
// number; ballsAtStart() says which old ball each number continues, for whoever draws balls
// by number across the first switch.
class JuggledTransition : public Transition {
  public:
    // The hand-over, or why there is none (no bridge found: see findBridge).
    static Result<std::shared_ptr<JuggledTransition>> initFromSiteSwap(const SiteSwap& from,
                                                                       std::shared_ptr<SiteSwap> to,
                                                                       float time);
    // The same with a bridge chosen by the caller, refused unless it leads from `from` into
    // `to`: it leaves the old siteswap on its own beat bridge.fromBeat, at or after
    // earliestBridgeBeat(from, to, time), and its beats must have their hands.
    static Result<std::shared_ptr<JuggledTransition>> initWithBridge(const SiteSwap& from,
                                                                     std::shared_ptr<SiteSwap> to,
                                                                     float time, Bridge bridge);
    // The old siteswap's beat on which a hand-over asked for at `time` starts its bridge: the
    // next beat, or a few later when balls must fly in first. For a time some loops into the
    // old siteswap the beat is counted on its second pass, where the hand-over is built.
    static int64_t earliestBridgeBeat(const SiteSwap& from, const SiteSwap& to, float time);

    // The bridge juggled: throws, entries, drops, toBeat, and its siteswap text
    // (bridge().notation(), empty for an empty bridge).
    const Bridge& bridge() const { return bridge_; }
    // Transition time of the bridge's first beat (a catch time; its first throw follows the
    // dwell); beat i of the bridge begins i beats later, and B's throw at toBeat follows the last.
    float bridgeStartTime() const { return bridgeStartTime_; }
    // For each ball number, the old siteswap's ball it continues, or -1 for a ball flying in.
    const std::vector<int32_t>& ballsAtStart() const { return ballsAtStart_; }

    // "A to B via 66", or "A to B" for an empty bridge.
    std::string titleFrom(const std::string& from) const override;

  private:
    JuggledTransition(int32_t balls, std::shared_ptr<SiteSwap> next);
    static Result<std::shared_ptr<JuggledTransition>> make(const SiteSwap& from,
                                                           std::shared_ptr<SiteSwap> to, float time,
                                                           const Bridge* given);
    // Finds the bridge unless one is given, then lays the hand-over out.
    Result<> build(const SiteSwap& from, float time, const Bridge* given);

    Bridge bridge_;
    float bridgeStartTime_ = 0.0f;
    std::vector<int32_t> ballsAtStart_;
};
