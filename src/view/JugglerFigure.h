#pragma once

#include <array>
#include <cstdint>

#include "geometry/Geometry.h"
#include "platform/Painter.h"

class JPattern;

// Where one arm is: the shoulder stays put, the hand is the pattern's, the elbow between.
struct ArmPose {
    Point shoulder;
    Point elbow;
    Point hand;
};

// A juggler standing behind a pattern, facing the viewer: head, neck, shoulders and body
// that stay still, and two arms whose hands are the pattern's two visible hands. Each arm
// is two segments from a fixed shoulder; the elbow bends outward and down, as a juggler's
// does. Sized to its pattern: a wider pattern (more balls) gets a larger juggler, and the
// arms are long enough to reach every place the hands go. View units, y up, hand 0 on the
// +x side.
class JugglerFigure {
  public:
    static JugglerFigure forPattern(const JPattern& pattern);

    float upperArm() const { return upperArm_; }
    float forearm() const { return forearm_; }
    float armWidth() const;
    Point shoulder(int32_t hand) const;
    // The arm reaching `handPoint`; JPattern::kUnplaced (an idle hand) hangs it at rest.
    ArmPose arm(int32_t hand, Point handPoint) const;
    // All an arm covers, its width included.
    Rect armRect(const ArmPose& pose) const;
    // The same in pieces, each a third of a segment: together far less than the whole box of
    // a bent arm, so that a frame repaints little more than the arm itself.
    static constexpr int kArmPieces = 6;
    std::array<Rect, kArmPieces> armPieces(const ArmPose& pose) const;
    // The still parts: the head, and the body with its neck and shoulders.
    Rect headRect() const;
    Rect bodyRect() const;
    // Where the figure paints solid colour over all beneath it: the body below the
    // shoulders, the neck and a square inside the head. What a view paints under these
    // before the figure never shows.
    std::array<Rect, 3> solidParts() const;
    // The highest point of the figure and its widest reach either side of the centre line,
    // over every place the hands go.
    float top() const;
    float halfWidth() const { return halfWidth_; }

    // Each part only where the painter needs it.
    void drawStill(platform::Painter& painter) const;
    void drawArm(platform::Painter& painter, const ArmPose& pose) const;

    // The colours the figure is painted in.
    static std::array<platform::Color, 3> colors();

  private:
    explicit JugglerFigure(float scale);

    float scale_ = 1.0f;
    float upperArm_ = 0.0f;
    float forearm_ = 0.0f;
    float halfWidth_ = 0.0f;
};
