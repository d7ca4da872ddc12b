#pragma once

#include <cstdint>

#include "geometry/Geometry.h"

// Where a throw leaves its hand and where it is caught, and how long it is held and flies:
// one definition for the layout, for the order of balls held together, and for the
// throws a hand-over makes. Points are in the pattern's plane, x outward from the centre
// line for hand 0 (mirrored for hand 1), y up.
class ThrowGeometry {
  public:
    // A hand is drawn this wide: where both hands throw at once they keep at least this far
    // apart.
    static constexpr float kHandWidth = 50.0f;

    // The throw's hand point before mirroring and spread: a 1 is passed low across, each
    // 'r' moves the point outward.
    static Point releasePosition(int32_t value, int32_t rCount);
    static Point catchPosition(int32_t value, int32_t rCount);

    // The same, mirrored for hand 1, stretched by the spread and lowered to the hands.
    static Point throwPoint(int32_t value, int32_t rCount, int32_t hand, float spread);
    static Point catchPoint(int32_t value, int32_t rCount, int32_t hand, float spread);

    // A throw of a pattern with synchronous pairs, where both hands may throw at once: the
    // hands stay at least a hand's width apart, a ball that stays in its hand rises on its
    // own side and one that changes hands leaves from inside.
    static Point pairThrowPoint(int32_t value, int32_t rCount, bool changesHands, int32_t hand,
                                float spread);
    static Point pairCatchPoint(int32_t value, int32_t rCount, int32_t hand, float spread);

    // A hand style's point (centimetres in the hand's frame) in the pattern's plane: the
    // style's heights are added to the usual catch or throw height, and the whole is
    // scaled by the style's width and height and by the spread.
    static Point styledPoint(Point centimetres, bool atThrow, int32_t hand, float width,
                             float height, float spread);

    // Time units a ball is held before its throw: a beat, halved with each 'q'.
    static float dwell(int32_t qCount);
    // Time units in the air: the rest of `value` beats.
    static float flight(int32_t value, int32_t qCount);

    // Wider for more balls and for the share of throws higher than the ball count.
    static float spread(int32_t balls, int32_t highThrows, int32_t throws);

    // The k-th ball in one hand, counted from the centre line outward: the first sits at
    // the hand's point, the others further out, clear of the other hand's balls near the
    // middle.
    static Point sideBySide(int32_t k, int32_t hand);
};
