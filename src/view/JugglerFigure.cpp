#include "view/JugglerFigure.h"

#include <algorithm>
#include <cmath>

#include "model/Pattern.h"

namespace {

// The figure's measures in view units for a pattern of the usual width (the cascade's hands
// reach 80 units out); a wider pattern scales them all.
constexpr float kUsualReach = 80.0f;
constexpr float kShoulderX = 75.0f;
constexpr float kShoulderY = 150.0f;
constexpr float kLeastSegment = 100.0f;  // upper arm and forearm, at the least
constexpr float kArmWidth = 18.0f;
constexpr float kHeadY = 228.0f;
constexpr float kHeadRadius = 30.0f;
constexpr float kNeckHalfWidth = 11.0f;
constexpr float kBodyHalfWidth = 55.0f;
// The body reaches down to the view's bottom edge, which lies this far below the floor.
constexpr float kBelowFloor = 64.0f;
// Samples of a hand's path, over its keyframes' span, to size the arms.
constexpr int kSamples = 256;

constexpr platform::Color kShirt{0.74f, 0.81f, 0.92f, 1.0f};
constexpr platform::Color kSleeve{0.58f, 0.67f, 0.83f, 1.0f};  // the arms stand out on the body
constexpr platform::Color kSkin{0.96f, 0.84f, 0.72f, 1.0f};

float side(int32_t hand) {
    return hand == 0 ? 1.0f : -1.0f;
}

float distance(Point a, Point b) {
    return static_cast<float>(
        std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y));
}

Rect around(Point p, float radius) {
    return Rect{{p.x - radius, p.y - radius}, 2.0f * radius, 2.0f * radius};
}

// Every place hand `hand` goes: its keyframes and points along the way between them.
template <class Visit>
void visitHandPlaces(const JPattern& pattern, int32_t hand, Visit visit) {
    const HandTimeline& timeline = pattern.handTimelineAtIndex(hand);
    if (timeline.count() == 0) {
        return;
    }
    for (const HandTimelineHand& key : timeline.hands()) {
        if (!(key.point() == JPattern::kUnplaced)) {
            visit(key.point());
        }
    }
    const float from = timeline.earliestHand()->time();
    const float to = std::max(timeline.latestHand()->time(), timeline.endLoop());
    for (int i = 0; i <= kSamples; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / kSamples;
        Point p = JPattern::kUnplaced;
        if (timeline.computePoint(p, t) != 0 && !(p == JPattern::kUnplaced)) {
            visit(p);
        }
    }
}

}  // namespace

JugglerFigure::JugglerFigure(float scale)
    : scale_(scale), upperArm_(kLeastSegment * scale), forearm_(kLeastSegment * scale) {}

JugglerFigure JugglerFigure::forPattern(const JPattern& pattern) {
    JugglerFigure figure(std::max(1.0f, pattern.maxWidth() / kUsualReach));
    const int32_t hands = std::min<int32_t>(2, pattern.numberOfHands());
    float farthest = 0.0f;
    for (int32_t hand = 0; hand < hands; ++hand) {
        const Point from = figure.shoulder(hand);
        visitHandPlaces(pattern, hand,
                        [&](Point p) { farthest = std::max(farthest, distance(from, p)); });
    }
    // A little slack, so that the arm is never quite straight.
    const float segment = std::max(figure.upperArm_, farthest / 2.0f * 1.04f);
    if (std::isfinite(segment)) {
        figure.upperArm_ = segment;
        figure.forearm_ = segment;
    }
    figure.halfWidth_ = (kShoulderX + kArmWidth / 2.0f) * figure.scale_;
    const auto widen = [&figure](const ArmPose& pose) {
        const Rect r = figure.armRect(pose);
        figure.halfWidth_ =
            std::max({figure.halfWidth_, std::abs(r.origin.x), std::abs(r.origin.x + r.width)});
    };
    for (int32_t hand = 0; hand < 2; ++hand) {
        if (hand < hands) {
            visitHandPlaces(pattern, hand, [&](Point p) { widen(figure.arm(hand, p)); });
        } else {
            widen(figure.arm(hand, JPattern::kUnplaced));
        }
    }
    return figure;
}

float JugglerFigure::armWidth() const {
    return kArmWidth * scale_;
}

Point JugglerFigure::shoulder(int32_t hand) const {
    return Point{side(hand) * kShoulderX * scale_, kShoulderY * scale_};
}

ArmPose JugglerFigure::arm(int32_t hand, Point handPoint) const {
    const Point from = shoulder(hand);
    if (handPoint == JPattern::kUnplaced) {
        // Hanging loose, a little out from the body.
        handPoint = Point{from.x + side(hand) * 10.0f * scale_, from.y - 1.9f * upperArm_};
    }
    const double dx = static_cast<double>(handPoint.x) - from.x;
    const double dy = static_cast<double>(handPoint.y) - from.y;
    const double reach = std::hypot(dx, dy);
    const double a = upperArm_;
    const double b = forearm_;
    Point elbow;
    if (!(reach > 1e-6)) {
        elbow = Point{from.x + side(hand) * upperArm_, from.y};
    } else if (reach >= a + b) {
        // Out of reach (a place the sampling missed): the arm straight toward the hand.
        const double along = a / (a + b);
        elbow =
            Point{static_cast<float>(from.x + dx * along), static_cast<float>(from.y + dy * along)};
    } else {
        const double ux = dx / reach;
        const double uy = dy / reach;
        const double along = (a * a - b * b + reach * reach) / (2.0 * reach);
        const double across = std::sqrt(std::max(0.0, a * a - along * along));
        // The bend always on the same side of the line from shoulder to hand, the outer one
        // while the hand is below the shoulder: no flip from frame to frame.
        const double nx = hand == 0 ? -uy : uy;
        const double ny = hand == 0 ? ux : -ux;
        elbow = Point{static_cast<float>(from.x + ux * along + nx * across),
                      static_cast<float>(from.y + uy * along + ny * across)};
    }
    return ArmPose{from, elbow, handPoint};
}

namespace {

// The box of a thick line from a to b with round ends of the line's half width.
Rect lineBox(Point a, Point b, float margin) {
    const float left = std::min(a.x, b.x) - margin;
    const float bottom = std::min(a.y, b.y) - margin;
    return Rect{
        {left, bottom}, std::max(a.x, b.x) + margin - left, std::max(a.y, b.y) + margin - bottom};
}

}  // namespace

Rect JugglerFigure::armRect(const ArmPose& pose) const {
    const float margin = kArmWidth * scale_ / 2.0f + 1.0f;
    const Rect upper = lineBox(pose.shoulder, pose.elbow, margin);
    const Rect lower = lineBox(pose.elbow, pose.hand, margin);
    const float left = std::min(upper.origin.x, lower.origin.x);
    const float bottom = std::min(upper.origin.y, lower.origin.y);
    const float right = std::max(upper.origin.x + upper.width, lower.origin.x + lower.width);
    const float top = std::max(upper.origin.y + upper.height, lower.origin.y + lower.height);
    return Rect{{left, bottom}, right - left, top - bottom};
}

std::array<Rect, JugglerFigure::kArmPieces> JugglerFigure::armPieces(const ArmPose& pose) const {
    const float margin = kArmWidth * scale_ / 2.0f + 1.0f;
    std::array<Rect, kArmPieces> pieces;
    constexpr int kPerSegment = kArmPieces / 2;
    const Point ends[3] = {pose.shoulder, pose.elbow, pose.hand};
    for (int segment = 0; segment < 2; ++segment) {
        const Point a = ends[segment];
        const Point b = ends[segment + 1];
        const auto along = [&](int step) {
            const float k = static_cast<float>(step) / kPerSegment;
            return Point{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
        };
        for (int step = 0; step < kPerSegment; ++step) {
            pieces[static_cast<std::size_t>(segment * kPerSegment + step)] =
                lineBox(along(step), step + 1 == kPerSegment ? b : along(step + 1), margin);
        }
    }
    return pieces;
}

Rect JugglerFigure::headRect() const {
    return around(Point{0.0f, kHeadY * scale_}, kHeadRadius * scale_);
}

Rect JugglerFigure::bodyRect() const {
    const float halfWidth = (kShoulderX + kArmWidth / 2.0f) * scale_;
    const float top = headRect().origin.y + 1.0f;
    return Rect{{-halfWidth, -kBelowFloor}, 2.0f * halfWidth, top + kBelowFloor};
}

std::array<Rect, 3> JugglerFigure::solidParts() const {
    const Rect head = headRect();
    const float shoulderY = kShoulderY * scale_;
    const float halfArm = kArmWidth * scale_ / 2.0f;
    // Inscribed in the head's circle: its corners just inside the antialiased edge.
    const float halfSquare = kHeadRadius * scale_ * 0.7f;
    return {Rect{{-kNeckHalfWidth * scale_, shoulderY},
                 2.0f * kNeckHalfWidth * scale_,
                 head.origin.y + 1.0f - shoulderY},
            Rect{{-kBodyHalfWidth * scale_, -kBelowFloor},
                 2.0f * kBodyHalfWidth * scale_,
                 shoulderY + halfArm + kBelowFloor},
            Rect{{-halfSquare, head.origin.y + head.height / 2.0f - halfSquare},
                 2.0f * halfSquare,
                 2.0f * halfSquare}};
}

float JugglerFigure::top() const {
    const Rect head = headRect();
    return head.origin.y + head.height;
}

void JugglerFigure::drawStill(platform::Painter& painter) const {
    const Rect head = headRect();
    if (painter.needsToDraw(bodyRect())) {
        const float shoulderY = kShoulderY * scale_;
        const float halfArm = kArmWidth * scale_ / 2.0f;
        const std::array<Rect, 3> solid = solidParts();
        painter.setColor(kSkin);
        painter.fillRect(solid[0]);
        painter.setColor(kShirt);
        painter.fillRect(solid[1]);
        // The shoulders: a bar across, rounded at each end where the arms hang.
        painter.fillRect(Rect{{-kShoulderX * scale_, shoulderY - halfArm},
                              2.0f * kShoulderX * scale_,
                              2.0f * halfArm});
        for (int32_t hand = 0; hand < 2; ++hand) {
            painter.fillOval(around(shoulder(hand), halfArm));
        }
    }
    if (painter.needsToDraw(head)) {
        painter.setColor(kSkin);
        painter.fillOval(head);
    }
}

void JugglerFigure::drawArm(platform::Painter& painter, const ArmPose& pose) const {
    if (!painter.needsToDraw(armRect(pose))) {
        return;
    }
    const float halfArm = kArmWidth * scale_ / 2.0f;
    painter.setLineWidth(kArmWidth * scale_);
    painter.setColor(kSleeve);
    painter.strokeLine(pose.shoulder, pose.elbow);
    painter.fillOval(around(pose.shoulder, halfArm));
    painter.setColor(kSkin);
    painter.strokeLine(pose.elbow, pose.hand);
    painter.fillOval(around(pose.elbow, halfArm));
    painter.fillOval(around(pose.hand, halfArm));
    painter.setLineWidth(1.0f);
}

std::array<platform::Color, 3> JugglerFigure::colors() {
    return {kShirt, kSleeve, kSkin};
}
