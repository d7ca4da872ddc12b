#include "model/Pattern.h"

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

namespace {

// Occurrences c + k * length (k >= 0) at or before t.
int64_t repeatsUpTo(float c, float length, float t) {
    if (!(t >= c)) {
        return 0;
    }
    return static_cast<int64_t>(std::floor((static_cast<double>(t) - c) / length)) + 1;
}

}  // namespace

int32_t JPattern::catchesBetween(float from, float to) const {
    const float length = endLoop_ - startLoop_;
    int64_t count = 0;
    for (const BallTimeline& timeline : ballTimelines_) {
        const std::vector<BallTimelineHand>& keys = timeline.hands();
        // The first keyframe places the ball; a later flight ending in a visible hand is a
        // catch (the hidden hands hold balls that wait to enter or were dropped).
        for (std::size_t k = 1; k < keys.size(); ++k) {
            const BallTimelineHand& key = keys[k];
            if (key.isHeld() || key.handNumber() > 1) {
                continue;
            }
            const float c = key.time();
            if (length > 0.0f && c >= startLoop_) {
                if (c < endLoop_) {
                    count += repeatsUpTo(c, length, to) - repeatsUpTo(c, length, from);
                }
            } else if (from < c && c <= to) {
                ++count;
            }
        }
    }
    return static_cast<int32_t>(count);
}
