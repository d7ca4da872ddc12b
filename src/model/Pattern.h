#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "geometry/Geometry.h"
#include "model/Timeline.h"

// The one object the view asks about a pattern: where every ball and hand is at a time,
// how far it reaches and where its loop lies. Subclasses fill it in their constructors.
class JPattern {
  public:
    // Each timeline starts with room for `keysEach` keyframes; a builder that knows how
    // many each will take asks for none and reserves them itself.
    JPattern(int32_t balls, int32_t hands, std::size_t keysEach = kKeysEach);
    virtual ~JPattern() = default;
    JPattern(const JPattern&) = delete;
    JPattern& operator=(const JPattern&) = delete;

    // Appends a ball keyframe `length` after the ball's previous one and gives the hand a
    // keyframe at the same time, place and style.
    void addBallTimelineHandForBallNumber(int32_t ball, int32_t hand, float length, Point point,
                                          int32_t style);
    // The same, with the ball drawn at `offset` beside the hand's point (BallTimelineHand).
    void addBallTimelineHandForBallNumber(int32_t ball, int32_t hand, float length, Point point,
                                          int32_t style, Point offset);
    void completePatternWithStartLoop(float start, float end);

    // Hands first: a held ball takes its hand's fresh position. Allocates nothing.
    virtual void computePointsAtTime(float t);
    int computePointForHandNumber(int32_t hand, float t);
    int computePointForBallNumber(int32_t ball, float t);
    // How many catches fall in (from, to]: a flight ending in one of the two visible hands.
    // The loop repeats them past its end, as it repeats the motion.
    virtual int32_t catchesBetween(float from, float to) const;

    int32_t numberOfBalls() const { return numberOfBalls_; }
    int32_t numberOfHands() const { return numberOfHands_; }
    Point pointForBallNumber(int32_t ball) const { return ballPoints_[ball]; }
    Point pointForHandNumber(int32_t hand) const { return handPoints_[hand]; }
    float startLoop() const { return startLoop_; }
    float endLoop() const { return endLoop_; }
    // Where a ball or hand is before it has any place (an idle hand stays there).
    static constexpr Point kUnplaced{999.0f, 999.0f};
    static constexpr std::size_t kKeysEach = 25;

    float maxWidth() const { return maxWidth_; }
    float maxHeight() const { return maxHeight_; }

    const BallTimeline& ballTimelineAtIndex(int32_t index) const { return ballTimelines_[index]; }
    const HandTimeline& handTimelineAtIndex(int32_t index) const { return handTimelines_[index]; }

  protected:
    HandTimeline& mutableHandTimeline(int32_t index) { return handTimelines_[index]; }
    // Every catch up to the loop's end, sorted, so a frame's count is a few binary searches.
    void collectCatchTimes() const;

    int32_t numberOfBalls_;
    int32_t numberOfHands_;
    std::vector<BallTimeline> ballTimelines_;
    std::vector<HandTimeline> handTimelines_;
    std::vector<Point> ballPoints_;
    std::vector<Point> handPoints_;
    float startLoop_ = 0.0f;
    float endLoop_ = 0.0f;
    float maxWidth_ = 0.0f;
    float maxHeight_ = 0.0f;
    mutable std::once_flag catchTimesCollected_;
    mutable std::vector<double> catchTimes_;
    mutable std::size_t firstRepeating_ = 0;  // the first catch after the loop's start
};
