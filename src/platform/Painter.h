#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "geometry/Geometry.h"

namespace platform {

// An opaque-by-default colour with float components from 0 to 1.
struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

// The toolkit's standard named colours.
namespace named {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color lightGray{2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace named

// Where a line of text stands against its anchor point, horizontally.
enum class TextAlign { left, center, right };

// Draws in view units: x to the right, y up. Strokes are one view unit wide unless a width
// is set, and grow with the view's scale. The current colour serves fills, strokes and text.
class Painter {
  public:
    virtual ~Painter() = default;

    virtual void setColor(const Color& color) = 0;
    virtual void fillRect(const Rect& rect) = 0;
    virtual void strokeLine(Point from, Point to) = 0;
    // Fills the ellipse inscribed in the rectangle.
    virtual void fillOval(const Rect& rect) = 0;
    // Angles in degrees from the +x axis; the arc runs counter-clockwise (y up) from start
    // to end.
    virtual void strokeArc(Point center, float radius, float startDegrees, float endDegrees) = 0;
    // A quadratic Bezier curve from `from` to `to`, pulled toward `control`.
    virtual void strokeCurve(Point from, Point control, Point to) = 0;
    // Width of the strokes that follow, in view units.
    virtual void setLineWidth(float width) = 0;
    // One line of UTF-8 text upright on the baseline through `anchor`, `size` view units
    // high (the em), in a fixed-pitch face so that every character takes the same advance.
    virtual void drawText(Point anchor, std::string_view text, float size, TextAlign align) = 0;
    // Names the shapes that follow (empty: none), for painters that keep a structure a
    // reader can query, such as an SVG document. Others ignore it.
    virtual void setShapeClass(std::string_view name) { (void)name; }
    // Whether anything drawn inside `rect` would show: false where this pass repaints only
    // other parts of the view. Drawing there anyway is harmless, only slower.
    virtual bool needsToDraw(const Rect& rect) const {
        (void)rect;
        return true;
    }
    // Whether shapes painted over by opaque ones must still be drawn whole: so for painters
    // that keep a structure a reader can take apart, such as an SVG document. A painter of
    // pixels shows only the top, and a view may leave out what lies wholly beneath.
    virtual bool keepsHiddenShapes() const { return true; }
    // Paints what `draw` paints, which covers `area` with opaque paint and depends on
    // nothing but `version` (from newLayerVersion()) and this painter's scale, as one layer:
    // a painter of pixels may keep it and copy it back while the owner's version holds,
    // drawing nothing again. Others simply draw.
    virtual void drawLayer(const void* owner, std::uint64_t version, const Rect& area,
                           const std::function<void(Painter&)>& draw) {
        (void)owner;
        (void)version;
        (void)area;
        draw(*this);
    }
};

// A layer version never handed out before, in any view: a layer kept for one owner's
// shapes is never taken for another's.
inline std::uint64_t newLayerVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1) + 1;
}

}  // namespace platform
