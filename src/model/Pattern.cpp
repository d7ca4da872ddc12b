#include "model/Pattern.h"

#include <algorithm>
#include <cmath>

JPattern::JPattern(int32_t balls, int32_t hands)
    : numberOfBalls_(balls),
      numberOfHands_(hands),
      ballTimelines_(static_cast<std::size_t>(balls)),
      handTimelines_(static_cast<std::size_t>(hands)),
      ballPoints_(static_cast<std::size_t>(balls), kUnplaced),
      handPoints_(static_cast<std::size_t>(hands), kUnplaced) {}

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
    for (BallTimeline& timeline : ballTimelines_) {
        timeline.completeTimelineWithStartLoop(start, end);
    }
    for (HandTimeline& timeline : handTimelines_) {
        timeline.completeTimelineWithStartLoop(start, end);
    }
    computeMaxWidthAndHeight();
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

void JPattern::computeMaxWidthAndHeight() {
    // Only the two visible hands count toward the width.
    for (int32_t hand = 0; hand < 2 && hand < numberOfHands_; ++hand) {
        const float width = handTimelines_[hand].maxWidth();
        if (width > maxWidth_) {
            maxWidth_ = width;
        }
    }
    for (const BallTimeline& timeline : ballTimelines_) {
        const float height = timeline.maxHeight();
        if (height > maxHeight_) {
            maxHeight_ = height;
        }
    }
}

int32_t JPattern::catchesBetween(float from, float to) const {
    if (!(from < to)) {
        return 0;
    }
    const double lo = from;
    const double hi = to;
    const double start = startLoop_;
    const double length = static_cast<double>(endLoop_) - start;
    double count = 0.0;  // a huge span counts past any integer type
    for (const BallTimeline& timeline : ballTimelines_) {
        const std::vector<BallTimelineHand>& keys = timeline.hands();
        // The first keyframe is where the ball starts, not the end of a flight; keyframes
        // past the loop's end are never shown.
        for (std::size_t i = 1; i < keys.size() && keys[i].time() <= endLoop_; ++i) {
            const BallTimelineHand& key = keys[i];
            if (key.isHeld() || key.handNumber() < 0 || key.handNumber() > 1) {
                continue;
            }
            const double at = key.time();
            if (lo < at && at <= hi) {
                count += 1.0;
            }
            if (length > 0.0 && at > start) {
                // The same catch one or more loops later: at + k * length for k >= 1.
                const double first = std::max(1.0, std::floor((lo - at) / length) + 1.0);
                const double last = std::floor((hi - at) / length);
                if (last >= first) {
                    count += last - first + 1.0;
                }
            }
        }
    }
    return count < static_cast<double>(INT32_MAX) ? static_cast<int32_t>(count) : INT32_MAX;
}
