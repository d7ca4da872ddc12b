#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/Pattern.h"
#include "notation/SiteSwap.h"
#include "transition/JuggledTransition.h"
#include "transition/RoutinePattern.h"
#include "transition/Transition.h"

// The clock of one animation, in time units of the pattern shown, and the hand-over from one
// siteswap through a transition into the next. It neither draws nor tells anyone: the view
// asks it what is due and shows what changed.
//
// Hand-over states: empty (no pattern), steady (a siteswap), pending (the old siteswap plays,
// the transition waits for its switch time) and transitioning (the transition is the pattern).
// Each switch converts the clock so that no ball jumps.
class PatternClock {
  public:
    // How a siteswap chosen while playing takes over: the glide re-aims the balls into the
    // new rhythm; the juggled hand-over throws the shortest bridge of real throws (and glides
    // where no bridge is found).
    enum class HandOver { Glide, Juggled };

    // --- what is shown
    const std::shared_ptr<JPattern>& pattern() const { return pattern_; }
    // The pattern shown as a siteswap; none while a transition is shown or without pattern.
    std::shared_ptr<SiteSwap> siteSwap() const;
    const std::shared_ptr<Transition>& transition() const { return transition_; }
    bool willTransition() const { return willTransition_; }
    bool isTransitioning() const { return isTransitioning_; }
    HandOver handOver() const { return handOver_; }
    void setHandOver(HandOver handOver) { handOver_ = handOver; }

    // The colour a ball number is drawn in: a juggled hand-over renumbers the balls, and each
    // ball keeps its colour through it.
    int32_t colorIndexOfBall(int32_t ball) const;
    // The colour index of each ball number once the juggled hand-over has renumbered the
    // balls: each ball keeps the colour `before` gave it, balls flying in take colours no
    // ball has.
    static std::vector<int32_t> colorOrderThrough(const JuggledTransition& juggled,
                                                  const std::function<int32_t(int32_t)>& before);

    // --- the hand-over
    // Builds the transition from the siteswap shown into `next` at the clock, replacing a
    // pending one; false, with nothing changed, where none joins the two. A routine shown
    // first gives way to the entry it shows (its balls keeping their colours), unless a
    // hand-over of the routine is under way.
    bool arm(const std::shared_ptr<SiteSwap>& next);
    // Shows `next` (or nothing) at once from time 0, letting go of any hand-over and of a
    // routine.
    void install(std::shared_ptr<SiteSwap> next);
    // Shows a routine at once from its start; it plays its own hand-overs.
    void installRoutine(std::shared_ptr<RoutinePattern> routine);
    // The routine shown, none unless one is.
    const std::shared_ptr<RoutinePattern>& routine() const { return routine_; }
    // The clock has passed the pending transition's switch time, or the running one's end.
    bool transitionDue() const;
    bool nextSiteSwapDue() const;
    void enterTransition();
    void enterNextSiteSwap();

    // --- the clock
    // The speed every clock starts at, in time units per frame.
    static constexpr float kNormalSpeed = 2.0f;
    float time() const { return time_; }
    float snapTime() const { return snapTime_; }
    float deltaTime() const { return deltaTime_; }
    void setDeltaTime(float deltaTime) { deltaTime_ = deltaTime; }
    // One step forward; the caller makes the clock check.
    void stepForward();
    // One step back, held at the start of the pattern or of the running transition.
    void stepBack();
    // The clock as a percentage of the first pass (or of the transition, or of one pass of
    // a routine); not clamped.
    float normalizedTime() const;
    // Sets the clock from a percentage, snapping to the last stepped time within one unit;
    // the caller makes the clock check.
    void setNormalizedTime(float percent);

  private:
    std::shared_ptr<JPattern> pattern_;
    std::shared_ptr<Transition> transition_;
    std::shared_ptr<RoutinePattern> routine_;
    bool willTransition_ = false;
    bool isTransitioning_ = false;
    float time_ = 0.0f;
    float deltaTime_ = kNormalSpeed;
    float previousDeltaTime_ = 0.0f;  // kept for parity; nothing reads it
    float snapTime_ = 0.0f;
    HandOver handOver_ = HandOver::Glide;
    std::vector<int32_t> colorOrder_;  // colour index per ball number; identity past its end
};
