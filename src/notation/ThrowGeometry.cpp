#include "notation/ThrowGeometry.h"

#include <algorithm>
#include <cmath>

#include "notation/TimeUnits.h"

namespace {

// Balls held together in one hand sit side by side, one ball's width apart.
constexpr double kMultiplexSpacing = 30.0;

// The hands' points in a pair are never nearer the centre line than half a hand's width,
// with room to spare for the path between them.
constexpr float kPairInside = ThrowGeometry::kHandWidth / 2 + 5.0f;
constexpr float kPairOwnSide = 50.0f;
// Pattern units per centimetre of a hand style: the cascade's catch, 32 cm out, sits where
// the program's own geometry catches it.
constexpr double kUnitsPerCentimetre = 2.5;

Point placed(Point p, int32_t hand, float spread) {
    if (hand == 1) {
        p.x = -p.x;
    }
    p.x = p.x * spread;
    p.y = p.y * spread;
    p.y = static_cast<float>(p.y - 20.0);
    return p;
}

// A hand's point at the release or the catch: a 1 is passed low across, a plain throw
// has its own point, and the first 'r' and each one after it move the point outward.
struct HandPoint {
    int32_t oneX;
    float oneY;
    int32_t plainX;
    int32_t firstRX;
    int32_t perR;
    float y;
};

constexpr HandPoint kRelease{15, 8.0f, 5, 90, 35, 80.0f};
constexpr HandPoint kCatch{25, 0.0f, 80, 40, 60, 0.0f};

Point position(const HandPoint& at, int32_t value, int32_t rCount) {
    if (value == 1) {
        return {static_cast<float>(at.oneX), at.oneY};
    }
    if (rCount == 0) {
        return {static_cast<float>(at.plainX), at.y};
    }
    return {static_cast<float>(at.firstRX + at.perR * (rCount - 1)), at.y};
}

}  // namespace

Point ThrowGeometry::releasePosition(int32_t value, int32_t rCount) {
    return position(kRelease, value, rCount);
}

Point ThrowGeometry::catchPosition(int32_t value, int32_t rCount) {
    return position(kCatch, value, rCount);
}

Point ThrowGeometry::throwPoint(int32_t value, int32_t rCount, int32_t hand, float spread) {
    return placed(releasePosition(value, rCount), hand, spread);
}

Point ThrowGeometry::catchPoint(int32_t value, int32_t rCount, int32_t hand, float spread) {
    return placed(catchPosition(value, rCount), hand, spread);
}

Point ThrowGeometry::pairThrowPoint(int32_t value, int32_t rCount, bool changesHands, int32_t hand,
                                    float spread) {
    Point p = releasePosition(value, rCount);
    p.x = std::max(p.x, changesHands ? kPairInside : kPairOwnSide);
    return placed(p, hand, spread);
}

Point ThrowGeometry::pairCatchPoint(int32_t value, int32_t rCount, int32_t hand, float spread) {
    Point p = catchPosition(value, rCount);
    p.x = std::max(p.x, kPairInside);
    return placed(p, hand, spread);
}

Point ThrowGeometry::styledPoint(Point centimetres, bool atThrow, int32_t hand, float width,
                                 float height, float spread) {
    const float base = atThrow ? kRelease.y : kCatch.y;
    const Point p{static_cast<float>(centimetres.x * kUnitsPerCentimetre * width),
                  static_cast<float>((base + centimetres.y * kUnitsPerCentimetre) * height)};
    return placed(p, hand, spread);
}

float ThrowGeometry::dwell(int32_t qCount) {
    // 2^q exactly, as pow gives it, without pow's cost on every throw laid out.
    return static_cast<float>(kTimeUnitsPerBeat / std::ldexp(1.0, qCount));
}

float ThrowGeometry::flight(int32_t value, int32_t qCount) {
    return static_cast<float>(double{kTimeUnitsPerBeat} * value - dwell(qCount));
}

float ThrowGeometry::spread(int32_t balls, int32_t highThrows, int32_t throws) {
    if (balls <= 4) {
        return 1.0f;
    }
    const float inner =
        static_cast<float>(balls - 5) + static_cast<float>(highThrows) / static_cast<float>(throws);
    return static_cast<float>(inner * 0.17 + 1.0);
}

Point ThrowGeometry::sideBySide(int32_t k, int32_t hand) {
    const double outward = hand == 1 ? -kMultiplexSpacing : kMultiplexSpacing;
    return {static_cast<float>(k * outward), 0.0f};
}
