#pragma once

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <optional>

#include "platform/Painter.h"
#include "platform/qt/LayerCache.h"

class QImage;
class QPainter;
class QRegion;

namespace platform::qt {

struct PictureKey;

// Draws through a QPainter whose transform already maps view units to the widget's
// (logical) pixels.
class QtPainter final : public Painter {
  public:
    // `dirty`: what this pass repaints, in the pixels the painter's transform maps view units
    // to (none: all of them).
    explicit QtPainter(QPainter& painter, const QRegion* dirty = nullptr)
        : painter_(painter), dirty_(dirty) {}
    void setColor(const Color& color) override;
    void fillRect(const Rect& rect) override;
    void strokeLine(Point from, Point to) override;
    void fillOval(const Rect& rect) override;
    void strokeArc(Point center, float radius, float startDegrees, float endDegrees) override;
    void strokeCurve(Point from, Point control, Point to) override;
    void setLineWidth(float width) override;
    void drawText(Point anchor, std::string_view text, float size, TextAlign align) override;
    bool needsToDraw(const Rect& rect) const override;
    bool keepsHiddenShapes() const override { return false; }
    void drawLayer(const void* owner, std::uint64_t version, const Rect& area,
                   const std::function<void(Painter&)>& draw) override;

  private:
    QPen pen() const;
    // Fills the device pixels an aliased fill of `rect` (view units) covers, without turning
    // antialiasing off; false, having filled nothing, where the painter's pixels are not
    // plainly the device's.
    bool fillWholePixels(const QRectF& rect);
    // The width strokes are drawn at, in view units: the width set, or one device pixel where
    // that is thinner (zoomed out, a line would fade to a hairline).
    double strokeWidth() const;
    // Draws a small shape from a picture of it kept for its key (what it is, completed here
    // with the device's scale and where `extent`, which holds all the shape touches, begins
    // within its device pixel), painted by `draw` the first time. False, having drawn
    // nothing, where a picture does not serve (rotation, no antialiasing, a large shape).
    // `draw` takes a QPainter&; a template, so that no call allocates.
    template <class Draw>
    bool drawFromPicture(PictureKey key, const QRectF& extent, const Draw& draw);

    // Draws a picture with its top left corner at `origin` (the painter's own pixels, no
    // transform).
    void placePicture(const QPointF& origin, const QImage& picture);
    // Copies an opaque layer's pixels straight into the image painted on, within what this
    // pass repaints; false, having copied nothing, where that is not plainly the same.
    bool copyLayer(const LayerCache::Layer& layer, QPoint topLeft);
    // The image Qt paints into (a window's backing store, an image), or null for another
    // kind of device.
    QImage* paintedImage() const;

    QPainter& painter_;
    const QRegion* dirty_;
    Color color_;
    float lineWidth_ = 1.0f;
    // Looked up once per painter and size: finding a font costs far more than drawing.
    std::optional<QFont> font_;
    double advance_ = 0.0;  // one character's, the face being fixed-pitch
};

}  // namespace platform::qt
