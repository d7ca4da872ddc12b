#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/Geometry.h"

// A keyframe of a ball or a hand. It also describes the segment of motion that ends at it,
// which starts at the previous keyframe (fromTime, fromPoint).
class Hand {
  public:
    Hand() = default;
    Hand(float time, Point point, int32_t style) : time_(time), point_(point), style_(style) {}

    float time() const { return time_; }
    void setTime(float time) { time_ = time; }
    float fromTime() const { return fromTime_; }
    Point point() const { return point_; }
    Point fromPoint() const { return fromPoint_; }
    int32_t style() const { return style_; }
    // Odd styles mean the ball is held on the segment, even ones that it flies.
    bool isHeld() const { return (style_ & 1) != 0; }

  protected:
    float time_ = 0.0f;
    float fromTime_ = 0.0f;
    Point point_;
    Point fromPoint_;
    int32_t style_ = 0;
};

// Style codes of the segment that ends at a keyframe.
inline constexpr int32_t kStyleFlight = 2;
inline constexpr int32_t kStyleHeld = 3;

// One keyframe of a ball, with the ballistic flight of the segment that ends here.
class BallTimelineHand : public Hand {
  public:
    BallTimelineHand() = default;
    BallTimelineHand(float time, Point point, int32_t handNumber, int32_t style, Point offset = {})
        : Hand(time, point, style), handNumber_(handNumber), offset_(offset) {}

    // A copy carries time, point, hand, style and offset only: its flight must be computed
    // again.
    BallTimelineHand copy() const {
        return BallTimelineHand(time_, point_, handNumber_, style_, offset_);
    }

    int32_t handNumber() const { return handNumber_; }
    float coeff() const { return coeff_; }

    // Where the ball is drawn beside its hand's point: balls held together in one hand (a
    // multiplex) sit side by side. The point is the hand's; the offset moves linearly from
    // the previous keyframe's to this one's over the segment, held or flying. Zero in every
    // pattern with one ball a hand at a time.
    Point offset() const { return offset_; }
    Point fromOffset() const { return fromOffset_; }
    void setFromOffset(Point offset) { fromOffset_ = offset; }
    bool hasOffset() const { return !(offset_ == Point{} && fromOffset_ == Point{}); }
    Point offsetAt(float t) const;

    // Fills this scratch keyframe from another; fromPoint, fromOffset and coeff stay as
    // they were.
    void setHand(const BallTimelineHand& other);

    void computeCoeffFromTime(float fromTime, Point fromPoint);
    int computePoint(Point& out, float t) const;
    float maxHeight() const;

  private:
    int32_t handNumber_ = 0;
    float coeff_ = 0.0f;
    Point offset_;
    Point fromOffset_;
};

// One keyframe of a hand, with the cycloid arc of the segment that ends here.
class HandTimelineHand : public Hand {
  public:
    HandTimelineHand() = default;
    HandTimelineHand(float time, Point point, int32_t style) : Hand(time, point, style) {}

    HandTimelineHand copy() const { return HandTimelineHand(time_, point_, style_); }

    float coeff1() const { return coeff1_; }
    float coeff2() const { return coeff2_; }

    // Fills this scratch keyframe from another; fromPoint and both coefficients stay.
    void setHand(const HandTimelineHand& other);

    void computeCoeffFromTime(float fromTime, Point fromPoint);
    // The same, the arc taken from `same`, whose segment joins the same two points bit for
    // bit: a hand goes back and forth between a few points, and the fit is theirs alone.
    void computeCoeffFromTime(float fromTime, Point fromPoint, const HandTimelineHand& same);
    int computePoint(Point& out, float t) const;

    // Most Newton steps the arc fit takes; chords far steeper than any pattern makes cannot
    // reach the tolerance in double precision, and the best angle found is kept.
    static constexpr int kMaxNewtonSteps = 64;

  private:
    // The coefficients of the arc from fromPoint to point.
    void fitArc();

    float coeff1_ = 0.0f;
    float coeff2_ = 0.0f;
};

// float -> int as C truncation, but defined for every input: NaN gives 0 and values beyond
// the int range saturate, so hostile numbers never reach undefined behaviour. Inline: a
// layout truncates every keyframe's time.
inline int32_t truncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
