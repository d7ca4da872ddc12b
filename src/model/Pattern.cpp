#include "model/Pattern.h"

#include <algorithm>
#include <cmath>

JPattern::JPattern(int32_t balls, int32_t hands, std::size_t keysEach)
    : numberOfBalls_(balls),
      numberOfHands_(hands),
      ballTimelines_(static_cast<std::size_t>(balls)),
      handTimelines_(static_cast<std::size_t>(hands)),
      ballPoints_(static_cast<std::size_t>(balls), kUnplaced),
      handPoints_(static_cast<std::size_t>(hands), kUnplaced) {
    if (keysEach == 0) {
        return;
    }
    for (BallTimeline& timeline : ballTimelines_) {
        timeline.reserve(keysEach);
    }
    for (HandTimeline& timeline : handTimelines_) {
        timeline.reserve(keysEach);
    }
}

void JPattern::addBallTimelineHandForBallNumber(int32_t ball, int32_t hand, float length,
                                                Point point, int32_t style) {
    const float t = ballTimelines_[ball].addHandWithTimeLength(length, point, hand, style);
    handTimelines_[hand].insertHandWithTime(t, point, style);
}

void JPattern::addBallTimelineHandForBallNumber(int32_t ball, int32_t hand, float length,
                                                Point point, int32_t style, Point offset) {
    const float t = ballTimelines_[ball].addHandWithTimeLength(length, point, hand, style, offset);
    handTimelines_[hand].insertHandWithTime(t, point, style);
}

void JPattern::completePatternWithStartLoop(float start, float end) {
    startLoop_ = start;
    endLoop_ = end;
    // Each timeline measured as soon as it is closed, while its keys are still in the
    // cache: a pattern of hundreds of balls has megabytes of them.
    for (BallTimeline& timeline : ballTimelines_) {
        timeline.completeTimelineWithStartLoop(start, end);
        const float height = timeline.maxHeight();
        if (height > maxHeight_) {
            maxHeight_ = height;
        }
    }
    for (int32_t hand = 0; hand < numberOfHands_; ++hand) {
        HandTimeline& timeline = handTimelines_[hand];
        timeline.completeTimelineWithStartLoop(start, end);
        // Only the two visible hands count toward the width.
        if (hand < 2) {
            const float width = timeline.maxWidth();
            if (width > maxWidth_) {
                maxWidth_ = width;
            }
        }
    }
}

void JPattern::computePointsAtTime(float t) {
    for (int32_t hand = 0; hand < numberOfHands_; ++hand) {
        computePointForHandNumber(hand, t);
    }
    for (int32_t ball = 0; ball < numberOfBalls_; ++ball) {
        computePointForBallNumber(ball, t);
    }
}

int JPattern::computePointForHandNumber(int32_t hand, float t) {
    return static_cast<int8_t>(handTimelines_[hand].computePoint(handPoints_[hand], t));
}

int JPattern::computePointForBallNumber(int32_t ball, float t) {
    Point offset;
    const int result = ballTimelines_[ball].computePoint(ballPoints_[ball], t, &offset);
    if (result < 0) {
        const int32_t holder = -result - 1;
        if (holder < numberOfHands_) {
            ballPoints_[ball] = handPoints_[holder];
            if (!(offset == Point{})) {
                ballPoints_[ball].x = ballPoints_[ball].x + offset.x;
                ballPoints_[ball].y = ballPoints_[ball].y + offset.y;
            }
        }
    }
    return static_cast<int8_t>(result);
}

void JPattern::collectCatchTimes() const {
    catchTimes_.clear();
    for (const BallTimeline& timeline : ballTimelines_) {
        const std::vector<BallTimelineHand>& keys = timeline.hands();
        // The first keyframe is where the ball starts, not the end of a flight; keyframes
        // past the loop's end are never shown.
        for (std::size_t i = 1; i < keys.size() && keys[i].time() <= endLoop_; ++i) {
            const BallTimelineHand& key = keys[i];
            if (!key.isHeld() && key.handNumber() >= 0 && key.handNumber() <= 1) {
                catchTimes_.push_back(key.time());
            }
        }
    }
    std::sort(catchTimes_.begin(), catchTimes_.end());
    firstRepeating_ = static_cast<std::size_t>(
        std::upper_bound(catchTimes_.begin(), catchTimes_.end(), double{startLoop_}) -
        catchTimes_.begin());
}

int32_t JPattern::catchesBetween(float from, float to) const {
    if (!(from < to)) {
        return 0;
    }
    // Gathered at the first count, not at layout: most patterns are never asked.
    std::call_once(catchTimesCollected_, [this] { collectCatchTimes(); });
    const double lo = from;
    const double hi = to;
    // Catches in (a, b] among times sorted from `first` on.
    auto within = [this](std::size_t first, double a, double b) {
        const auto begin = catchTimes_.begin() + static_cast<std::ptrdiff_t>(first);
        return static_cast<double>(std::upper_bound(begin, catchTimes_.end(), b) -
                                   std::upper_bound(begin, catchTimes_.end(), a));
    };
    double count = within(0, lo, hi);  // a huge span counts past any integer type
    const double start = startLoop_;
    const double length = static_cast<double>(endLoop_) - start;
    const auto repeating = static_cast<double>(catchTimes_.size() - firstRepeating_);
    if (length > 0.0 && repeating > 0.0) {
        if (!std::isfinite(hi)) {
            return INT32_MAX;
        }
        // The catches after the loop's start come back k loops later, k >= 1, each loop's
        // copy lying in (start + k * length, end + k * length].
        const double kLo = std::max(1.0, std::floor((lo - static_cast<double>(endLoop_)) / length));
        const double kHi = std::floor((hi - start) / length);
        auto copies = [&](double k) {
            return within(firstRepeating_, lo - k * length, hi - k * length);
        };
        if (kHi - kLo <= 8.0) {
            for (double k = kLo; k <= kHi; k += 1.0) {
                count += copies(k);
            }
        } else {
            // Loops strictly inside the span count whole.
            count += copies(kLo) + copies(kLo + 1.0) + copies(kHi - 1.0) + copies(kHi) +
                     (kHi - kLo - 3.0) * repeating;
        }
    }
    return count < static_cast<double>(INT32_MAX) ? static_cast<int32_t>(count) : INT32_MAX;
}
