#include "view/PatternClock.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<SiteSwap> PatternClock::siteSwap() const {
    return std::dynamic_pointer_cast<SiteSwap>(pattern_);
}

int32_t PatternClock::colorIndexOfBall(int32_t ball) const {
    const auto at = static_cast<std::size_t>(ball);
    return ball >= 0 && at < colorOrder_.size() ? colorOrder_[at] : ball;
}

std::vector<int32_t> PatternClock::colorOrderThrough(
    const JuggledTransition& juggled, const std::function<int32_t(int32_t)>& before) {
    const std::vector<int32_t>& ballBeforeOf = juggled.ballsAtStart();
    std::vector<int32_t> order(ballBeforeOf.size(), -1);
    std::vector<int32_t> taken;
    for (std::size_t ball = 0; ball < ballBeforeOf.size(); ++ball) {
        if (ballBeforeOf[ball] >= 0) {
            order[ball] = before(ballBeforeOf[ball]);
            taken.push_back(order[ball]);
        }
    }
    int32_t unusedColor = 0;
    for (int32_t& color : order) {
        while (color < 0) {
            if (std::find(taken.begin(), taken.end(), unusedColor) == taken.end()) {
                color = unusedColor;
                taken.push_back(unusedColor);
            }
            ++unusedColor;
        }
    }
    return order;
}

// ---------------------------------------------------------------- hand-over

bool PatternClock::arm(const std::shared_ptr<SiteSwap>& next) {
    if (routine_ && next) {
        std::optional<RoutinePattern::Shown> entry = routine_->entryShownAt(time_);
        if (!entry) {
            return false;
        }
        routine_.reset();
        pattern_ = std::move(entry->siteSwap);
        time_ = entry->time;
        snapTime_ = time_;
        colorOrder_ = std::move(entry->balls);
    }
    // While steady or pending the pattern shown is a siteswap.
    const auto shown = siteSwap();
    if (!shown || !next) {
        return false;
    }
    std::shared_ptr<Transition> armed;
    if (handOver_ == HandOver::Juggled) {
        if (auto juggled = JuggledTransition::initFromSiteSwap(*shown, next, time_)) {
            armed = std::move(juggled).value();
        }
    }
    if (!armed) {
        armed = Transition::initFromSiteSwap(*shown, next, time_);
    }
    if (!armed) {
        return false;
    }
    transition_ = std::move(armed);
    willTransition_ = true;
    return true;
}

void PatternClock::install(std::shared_ptr<SiteSwap> next) {
    // A hand-over in progress would otherwise fire later into a pattern no longer chosen,
    // or keep showing a transition the view has let go of.
    transition_.reset();
    willTransition_ = false;
    isTransitioning_ = false;
    colorOrder_.clear();
    routine_.reset();
    if (next) {
        time_ = 0.0f;
    }
    pattern_ = std::move(next);
}

void PatternClock::installRoutine(std::shared_ptr<RoutinePattern> routine) {
    install(nullptr);
    if (routine) {
        time_ = 0.0f;
    }
    routine_ = routine;
    pattern_ = std::move(routine);
}

bool PatternClock::transitionDue() const {
    return willTransition_ && transition_ && time_ > transition_->endSiteSwap1();
}

bool PatternClock::nextSiteSwapDue() const {
    return isTransitioning_ && transition_ && time_ > transition_->endTransition();
}

void PatternClock::enterTransition() {
    if (const auto* juggled = dynamic_cast<const JuggledTransition*>(transition_.get())) {
        colorOrder_ =
            colorOrderThrough(*juggled, [this](int32_t ball) { return colorIndexOfBall(ball); });
    }
    pattern_ = transition_;
    time_ = transition_->startTransition() + (time_ - transition_->endSiteSwap1());
    willTransition_ = false;
    isTransitioning_ = true;
}

void PatternClock::enterNextSiteSwap() {
    pattern_ = transition_->nextSiteSwap();
    time_ = transition_->startSiteSwap2() + (time_ - transition_->endTransition());
    transition_.reset();
    isTransitioning_ = false;
}

// ---------------------------------------------------------------- clock

void PatternClock::stepForward() {
    time_ = time_ + deltaTime_;
    snapTime_ = time_;
}

void PatternClock::stepBack() {
    time_ = time_ - deltaTime_;
    if (isTransitioning_ && transition_) {
        time_ = std::max(time_, transition_->startTransition());
    } else if (time_ < 0.0f) {
        time_ = 0.0f;
    }
    snapTime_ = time_;
}

float PatternClock::normalizedTime() const {
    if (!pattern_) {
        return 0.0f;
    }
    double elapsed = 0.0;
    double span = 0.0;
    if (isTransitioning_ && transition_) {
        elapsed = static_cast<double>(time_ - transition_->startTransition());
        span = static_cast<double>(transition_->endTransition() - transition_->startTransition());
    } else {
        elapsed = static_cast<double>(time_);
        span = static_cast<double>(routine_ ? routine_->duration() : pattern_->endLoop());
    }
    // A pattern with no length would put infinity or NaN on the slider.
    if (!(span > 0.0)) {
        return 0.0f;
    }
    return static_cast<float>(elapsed * 100.0 / span);
}

void PatternClock::setNormalizedTime(float percent) {
    if (!pattern_) {
        time_ = 0.0f;
        return;
    }
    if (isTransitioning_ && transition_) {
        const float start = transition_->startTransition();
        const float into = (transition_->endTransition() - start) * percent;
        time_ = static_cast<float>(static_cast<double>(start) + static_cast<double>(into) / 100.0);
    } else {
        const float loopStart = pattern_->startLoop();
        const float firstPassEnd = routine_ ? routine_->duration() : pattern_->endLoop();
        const float loopLength = firstPassEnd - loopStart;
        time_ = static_cast<float>(static_cast<double>(firstPassEnd * percent) / 100.0);
        if (willTransition_ && transition_ && loopLength > 0.0f) {
            // The switch moves by whole loops into the second pass, where no slider value
            // can have passed it.
            const float loopsToSwitch = (transition_->endSiteSwap1() - loopStart) / loopLength;
            if (std::isfinite(loopsToSwitch) && std::fabs(loopsToSwitch) < 1.0e9f) {
                const int wholeLoops = static_cast<int>(loopsToSwitch);
                transition_->setEndSiteSwap1(transition_->endSiteSwap1() -
                                             static_cast<float>(wholeLoops - 1) * loopLength);
            }
        }
    }
    // Truncated toward zero the difference is 0 exactly when it lies strictly within one
    // unit; compared as a float, a huge or NaN value cannot overflow an int.
    const float apart = time_ - snapTime_;
    if (apart > -1.0f && apart < 1.0f) {
        time_ = snapTime_;
    }
}
