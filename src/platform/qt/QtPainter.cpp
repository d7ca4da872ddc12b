// [SECTION] Fills, text and the pen
// [SECTION] Lines, stroked only where they cross what is repainted
// [SECTION] Balls and hands, drawn from pictures
// [SECTION] Curves, stroked only near what is repainted

#include "platform/qt/QtPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/qt/LayerCache.h"
#include "platform/qt/PictureCache.h"
#include "platform/qt/PictureKey.h"

namespace platform::qt {

namespace {

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

QRectF toQRectF(const Rect& r) {
    return QRectF(r.origin.x, r.origin.y, r.width, r.height);
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] Fills, text

void QtPainter::setColor(const Color& color) {
    color_ = color;
}

void QtPainter::setLineWidth(float width) {
    lineWidth_ = width;
}

double QtPainter::strokeWidth() const {
    const QTransform viewToDevice = painter_.deviceTransform();
    // How many device pixels a view unit spans in its thinnest direction: the smaller
    // singular value of the linear part (of a plain scale, its smaller factor, exactly).
    double thinnest = std::min(std::abs(viewToDevice.m11()), std::abs(viewToDevice.m22()));
    if (viewToDevice.type() > QTransform::TxScale) {
        const double a = viewToDevice.m11();
        const double b = viewToDevice.m12();
        const double c = viewToDevice.m21();
        const double d = viewToDevice.m22();
        const double squares = a * a + b * b + c * c + d * d;
        const double determinant = a * d - b * c;
        const double spread =
            std::sqrt(std::max(0.0, squares * squares - 4.0 * determinant * determinant));
        thinnest = std::sqrt(std::max(0.0, (squares - spread) / 2.0));
    }
    const double width = lineWidth_;
    if (!(thinnest > 0.0) || !std::isfinite(thinnest) || width * thinnest >= 1.0) {
        return width;
    }
    return 1.0 / thinnest;
}

QPen QtPainter::pen() const {
    return QPen(toQColor(color_), strokeWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void QtPainter::fillRect(const Rect& rect) {
    // Axis-aligned fills cover whole pixels: antialiased, a background whose edge falls a
    // hair inside the last pixel would blend with whatever the device held before.
    const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
    if (smooth && fillWholePixels(toQRectF(rect))) {
        return;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillRect(toQRectF(rect), toQColor(color_));
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
}

// Turning antialiasing off and back on costs more than a large fill where the painter is
// clipped to a region (a window's damage): Qt builds the clip anew after each change. So
// where the painter's pixels are the device's (a plain scale, no density), the device
// pixels Qt's aliased fill covers are found here, rounded as it rounds them, and filled
// whole with antialiasing on, which covers whole pixels exactly.
bool QtPainter::fillWholePixels(const QRectF& rect) {
    const QTransform viewToDevice = painter_.deviceTransform();
    const QTransform viewToPainter = painter_.transform();
    if (viewToDevice.type() > QTransform::TxScale || viewToDevice.m11() != viewToPainter.m11() ||
        viewToDevice.m22() != viewToPainter.m22() ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    // What lies under the painter's pixels (a child widget's place in its window): whole
    // pixels, or the rounding would differ.
    const double offsetX = viewToDevice.dx() - viewToPainter.dx();
    const double offsetY = viewToDevice.dy() - viewToPainter.dy();
    if (offsetX != std::round(offsetX) || offsetY != std::round(offsetY)) {
        return false;
    }
    const QRectF onDevice = viewToDevice.mapRect(rect);
    if (!(std::abs(onDevice.left()) < 1.0e8 && std::abs(onDevice.right()) < 1.0e8 &&
          std::abs(onDevice.top()) < 1.0e8 && std::abs(onDevice.bottom()) < 1.0e8)) {
        return false;
    }
    const int left = qRound(onDevice.left());
    const int right = qRound(onDevice.right());
    const int top = qRound(onDevice.top());
    const int bottom = qRound(onDevice.bottom());
    if (right <= left || bottom <= top) {
        return true;  // no pixel's centre inside: Qt fills nothing either
    }
    painter_.resetTransform();
    painter_.fillRect(QRectF(left - offsetX, top - offsetY, right - left, bottom - top),
                      toQColor(color_));
    painter_.setTransform(viewToPainter);
    return true;
}

void QtPainter::drawText(Point anchor, std::string_view text, float size, TextAlign align) {
    if (text.empty() || !(size > 0.0f)) {
        return;
    }
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    if (!font_ || font_->pixelSize() != pixels) {
        font_.emplace(QStringLiteral("monospace"));
        font_->setStyleHint(QFont::Monospace);
        font_->setPixelSize(pixels);
        advance_ = QFontMetricsF(*font_).horizontalAdvance(QLatin1Char('0'));
    }
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const double width = advance_ * static_cast<double>(string.size());
    double x = anchor.x;
    if (align == TextAlign::center) {
        x -= width / 2.0;
    } else if (align == TextAlign::right) {
        x -= width;
    }
    // Text is set with y down: turn the y-up transform back over around the baseline.
    const QTransform saved = painter_.transform();
    painter_.translate(x, anchor.y);
    painter_.scale(1.0, -1.0);
    painter_.setFont(*font_);
    painter_.setPen(toQColor(color_));
    painter_.drawText(QPointF(0.0, 0.0), string);
    painter_.setTransform(saved);
}

bool QtPainter::needsToDraw(const Rect& rect) const {
    if (dirty_ == nullptr) {
        return true;
    }
    // A pixel of margin for antialiasing, which reaches into the pixels around a shape.
    const QRectF box = painter_.transform().mapRect(toQRectF(rect));
    return dirty_->intersects(box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// ---------------------------------------------------------------- [SECTION] Lines

namespace {

// The parameters (0 to 1) between which the segment a -> b lies inside `box`; none when
// it misses the box.
std::optional<std::pair<double, double>> segmentInside(QPointF a, QPointF b, const QRectF& box) {
    double low = 0.0;
    double high = 1.0;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double start[2] = {a.x(), a.y()};
    const double min[2] = {box.left(), box.top()};
    const double max[2] = {box.right(), box.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0) {
            if (start[axis] < min[axis] || start[axis] > max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        double t0 = (min[axis] - start[axis]) / d[axis];
        double t1 = (max[axis] - start[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        low = std::max(low, t0);
        high = std::min(high, t1);
    }
    if (!(low <= high)) {
        return std::nullopt;
    }
    return std::pair{low, high};
}

}  // namespace

void QtPainter::strokeLine(Point from, Point to) {
    painter_.setPen(pen());
    painter_.setBrush(Qt::NoBrush);
    const QPointF a(from.x, from.y);
    const QPointF b(to.x, to.y);
    if (dirty_ == nullptr) {
        painter_.drawLine(a, b);
        return;
    }
    // As with curves, Qt's cost follows the length stroked, clipped away or not: a long
    // line (a floor, a rail) is stroked only where it crosses what is repainted, each piece
    // reaching a few pixels past it so its cut ends stay outside.
    const QTransform& viewToPixels = painter_.transform();
    const QPointF aInPixels = viewToPixels.map(a);
    const QPointF bInPixels = viewToPixels.map(b);
    const double halfWidthInPixels =
        strokeWidth() * std::max(std::abs(viewToPixels.m11()), std::abs(viewToPixels.m22())) / 2.0;
    const double margin = halfWidthInPixels + 3.0;
    // Parameter ranges along a -> b, one for each repainted rectangle the line crosses.
    std::vector<std::pair<double, double>> crossings;
    for (const QRect& repainted : *dirty_) {
        const QRectF reach = QRectF(repainted).adjusted(-margin, -margin, margin, margin);
        if (const auto inside = segmentInside(aInPixels, bInPixels, reach)) {
            crossings.push_back(*inside);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i < crossings.size();) {
        const double low = crossings[i].first;
        double high = crossings[i].second;
        for (++i; i < crossings.size() && crossings[i].first <= high; ++i) {
            high = std::max(high, crossings[i].second);
        }
        if (low == 0.0 && high == 1.0) {
            painter_.drawLine(a, b);
        } else {
            painter_.drawLine(a + low * (b - a), a + high * (b - a));
        }
    }
}

// ---------------------------------------------------------------- [SECTION] Pictures

namespace {

// Device pixels. A ball zoomed to fit a large window, or a juggler's joint, is well past
// 80; beyond this a shape is rare enough to be drawn as ever.
constexpr double kMaxPictureSide = 256.0;

}  // namespace

template <class Draw>
bool QtPainter::drawFromPicture(PictureKey key, const QRectF& extent, const Draw& draw) {
    // On the device's own pixels, so that a high-density screen gets pictures of its density.
    const QTransform viewToDevice = painter_.deviceTransform();
    if (viewToDevice.type() > QTransform::TxScale || !viewToDevice.isInvertible() ||
        !painter_.testRenderHint(QPainter::Antialiasing) ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QRectF extentOnDevice = viewToDevice.mapRect(extent);
    // The shape's top left corner on the device: moved up and left within its own pixel,
    // the shape stays inside the pixels it covers.
    const QPointF corner = extentOnDevice.topLeft();
    if (!(extentOnDevice.width() <= kMaxPictureSide &&
          extentOnDevice.height() <= kMaxPictureSide) ||
        !std::isfinite(corner.x()) || !std::isfinite(corner.y()) || std::abs(corner.x()) > 1.0e6 ||
        std::abs(corner.y()) > 1.0e6) {
        return false;
    }
    const double devicePixelRatio =
        painter_.device() != nullptr ? painter_.device()->devicePixelRatio() : 1.0;
    const double cornerPixelX = std::floor(corner.x());
    const double cornerPixelY = std::floor(corner.y());
    constexpr int kPhases = PictureKey::kPhases;
    key.pixelsPerUnitX = viewToDevice.m11();
    key.pixelsPerUnitY = viewToDevice.m22();
    key.devicePixelRatio = devicePixelRatio;
    key.phase =
        QPoint(std::clamp(static_cast<int>((corner.x() - cornerPixelX) * kPhases), 0, kPhases - 1),
               std::clamp(static_cast<int>((corner.y() - cornerPixelY) * kPhases), 0, kPhases - 1));
    const QImage& picture = PictureCache::forThisThread().picture(key, [&] {
        // A pixel's margin all round, for antialiasing.
        QImage image(static_cast<int>(std::ceil(extentOnDevice.width())) + 3,
                     static_cast<int>(std::ceil(extentOnDevice.height())) + 3,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        onImage.setRenderHint(QPainter::Antialiasing, true);
        // The picture begins a pixel up and left of the corner's pixel: the corner lands at
        // (1, 1) plus its phase.
        const double phaseOffsetX = static_cast<double>(key.phase.x()) / kPhases;
        const double phaseOffsetY = static_cast<double>(key.phase.y()) / kPhases;
        onImage.setTransform(viewToDevice *
                             QTransform::fromTranslate(1.0 + phaseOffsetX - corner.x(),
                                                       1.0 + phaseOffsetY - corner.y()));
        draw(onImage);
        onImage.end();
        image.setDevicePixelRatio(devicePixelRatio);
        return image;
    });
    // Placed pixel for pixel: the device pixel back to view units, then through the painter's
    // own transform, which leaves out what lies under it (the density, a child widget's
    // offset in its window).
    const QTransform viewToPainter = painter_.transform();
    const QPointF pictureOrigin = viewToPainter.map(
        viewToDevice.inverted().map(QPointF(cornerPixelX - 1.0, cornerPixelY - 1.0)));
    painter_.resetTransform();
    placePicture(pictureOrigin, picture);
    painter_.setTransform(viewToPainter);
    return true;
}

void QtPainter::placePicture(const QPointF& origin, const QImage& picture) {
    // Clipped to a region of several rectangles, Qt blends an image row by row, and hands a
    // batch of 96 pieces of rows or more to its worker threads and waits for them: on a busy
    // machine that costs more than the blend. Bands of 31 rows (three pieces a row where
    // rectangles of the region meet side by side) stay on this thread, with the same pixels.
    // A single rectangle is blitted whole; so is a picture scaled to the device (a
    // high-density screen), whose bands would be sampled apart.
    constexpr int kBandRows = 31;
    if (dirty_ == nullptr || dirty_->rectCount() <= 1 || picture.height() <= kBandRows ||
        painter_.deviceTransform().type() > QTransform::TxTranslate) {
        painter_.drawImage(origin, picture);
        return;
    }
    for (int top = 0; top < picture.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, picture.height() - top);
        painter_.drawImage(QPointF(origin.x(), origin.y() + top), picture,
                           QRectF(0, top, picture.width(), rows));
    }
}

// ---------------------------------------------------------------- [SECTION] Layers

namespace {

// Device pixels a side: past this a layer is drawn as ever.
constexpr int kMaxLayerSide = 8192;

}  // namespace

void QtPainter::drawLayer(const void* owner, std::uint64_t version, const Rect& area,
                          const std::function<void(Painter&)>& draw) {
    const QTransform viewToDevice = painter_.deviceTransform();
    if (viewToDevice.type() > QTransform::TxScale || !viewToDevice.isInvertible() ||
        !painter_.testRenderHint(QPainter::Antialiasing) ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        draw(*this);
        return;
    }
    const QRectF onDevice = viewToDevice.mapRect(toQRectF(area));
    if (!(onDevice.width() <= kMaxLayerSide && onDevice.height() <= kMaxLayerSide) ||
        !std::isfinite(onDevice.x()) || !std::isfinite(onDevice.y()) ||
        std::abs(onDevice.x()) > 1.0e6 || std::abs(onDevice.y()) > 1.0e6) {
        draw(*this);
        return;
    }
    const double devicePixelRatio =
        painter_.device() != nullptr ? painter_.device()->devicePixelRatio() : 1.0;
    // A layer is opaque: on a device without alpha it takes the device's own format, which
    // Qt copies straight instead of blending.
    const QImage* image = paintedImage();
    const QImage::Format format = image != nullptr && image->format() == QImage::Format_RGB32
                                      ? QImage::Format_RGB32
                                      : QImage::Format_ARGB32_Premultiplied;
    const LayerCache::Key key{
        owner, version, viewToDevice, onDevice.toAlignedRect(), devicePixelRatio, format};
    LayerCache& cache = LayerCache::forThisThread();
    const LayerCache::Layer* layer = cache.find(key);
    if (layer == nullptr) {
        QImage painted(key.pixels.size(), format);
        painted.fill(Qt::white);
        QPainter onLayer(&painted);
        onLayer.setRenderHint(QPainter::Antialiasing, true);
        onLayer.setTransform(viewToDevice *
                             QTransform::fromTranslate(-key.pixels.left(), -key.pixels.top()));
        QtPainter facade(onLayer);
        facade.setColor(color_);
        facade.setLineWidth(lineWidth_);
        draw(facade);
        onLayer.end();
        painted.setDevicePixelRatio(devicePixelRatio);
        if (!cache.keep(key, std::move(painted))) {
            draw(*this);
            return;
        }
        layer = cache.find(key);
    }
    // As a picture is placed: the device pixel back to view units, then through the
    // painter's own transform.
    const QTransform viewToPainter = painter_.transform();
    const QPointF origin =
        viewToPainter.map(viewToDevice.inverted().map(QPointF(key.pixels.topLeft())));
    painter_.resetTransform();
    if (!copyLayer(*layer, key.pixels.topLeft())) {
        placePicture(origin, layer->image);
    }
    painter_.setTransform(viewToPainter);
}

QImage* QtPainter::paintedImage() const {
    QPaintEngine* engine = painter_.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    return device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device)
                                                                      : nullptr;
}

bool QtPainter::copyLayer(const LayerCache::Layer& kept, QPoint topLeft) {
    const QImage& layer = kept.image;
    // An opaque layer placed pixel for pixel is a copy of its rows: Qt would blend it as
    // spans through the region, a row at a time, for the same pixels.
    QImage* device = paintedImage();
    if (dirty_ == nullptr || device == nullptr || painter_.opacity() != 1.0) {
        return false;
    }
    // Shared, the image would be copied on the first write and the painter would not see it.
    const QTransform painterToDevice = painter_.deviceTransform();
    if (device->format() != layer.format() || !device->isDetached() ||
        painterToDevice.type() > QTransform::TxTranslate ||
        painterToDevice.dx() != std::round(painterToDevice.dx()) ||
        painterToDevice.dy() != std::round(painterToDevice.dy())) {
        return false;
    }
    const QPoint shift(static_cast<int>(painterToDevice.dx()),
                       static_cast<int>(painterToDevice.dy()));
    QRect within = device->rect() & QRect(topLeft, layer.size());
    if (painter_.hasClipping()) {
        within &= painter_.clipBoundingRect().toAlignedRect().translated(shift);
    }
    const qsizetype bytesPerPixel = layer.depth() / 8;
    // Not detached (checked above), the image hands out its own rows without a copy.
    uchar* const rows = device->bits();
    const qsizetype stride = device->bytesPerLine();
    const uchar* const layerRows = layer.constBits();
    const qsizetype layerStride = layer.bytesPerLine();
    for (const QRect& dirty : *dirty_) {
        const QRect copied = dirty.translated(shift) & within;
        if (copied.isEmpty()) {
            continue;
        }
        const auto bytes = static_cast<std::size_t>(copied.width() * bytesPerPixel);
        const qsizetype from = (copied.left() - topLeft.x()) * bytesPerPixel;
        for (int y = copied.top(); y <= copied.bottom(); ++y) {
            const int alike = kept.firstAlike[static_cast<std::size_t>(y - topLeft.y())];
            std::memcpy(rows + y * stride + copied.left() * bytesPerPixel,
                        layerRows + alike * layerStride + from, bytes);
        }
    }
    return true;
}

void QtPainter::fillOval(const Rect& rect) {
    const QRectF box = toQRectF(rect);
    const auto draw = [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(color_));
        painter.drawEllipse(box);
    };
    PictureKey key;
    key.shape = PictureKey::Shape::oval;
    key.figures[0] = box.width();
    key.figures[1] = box.height();
    key.color = toQColor(color_).rgba();
    if (!drawFromPicture(key, box, draw)) {
        draw(painter_);
    }
}

void QtPainter::strokeArc(Point center, float radius, float startDegrees, float endDegrees) {
    double sweep = static_cast<double>(endDegrees) - static_cast<double>(startDegrees);
    while (sweep < 0.0) {
        sweep += 360.0;
    }
    const QRectF box(center.x - radius, center.y - radius, 2.0 * radius, 2.0 * radius);
    const auto draw = [&](QPainter& painter) {
        // Qt measures its angles with y down; under our y-up transform that turns them over.
        QPainterPath path;
        path.arcMoveTo(box, -static_cast<double>(startDegrees));
        path.arcTo(box, -static_cast<double>(startDegrees), -sweep);
        painter.setPen(pen());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    PictureKey key;
    key.shape = PictureKey::Shape::arc;
    key.figures[0] = radius;
    key.figures[1] = startDegrees;
    key.figures[2] = sweep;
    const double width = strokeWidth();
    key.lineWidth = width;
    key.color = toQColor(color_).rgba();
    const double halfWidth = width / 2.0;
    if (!drawFromPicture(key, box.adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth), draw)) {
        draw(painter_);
    }
}

// ---------------------------------------------------------------- [SECTION] Curves

namespace {

// The quadratic Bezier p0, c, p1 between parameters a and b: its end points and control
// point (the curve's blossom at (a, a), (a, b) and (b, b)).
std::array<QPointF, 3> quadraticPiece(QPointF p0, QPointF c, QPointF p1, double a, double b) {
    const auto blossom = [&](double u, double v) {
        return (1.0 - u) * (1.0 - v) * p0 + ((1.0 - u) * v + u * (1.0 - v)) * c + u * v * p1;
    };
    return {blossom(a, a), blossom(a, b), blossom(b, b)};
}

}  // namespace

void QtPainter::strokeCurve(Point from, Point control, Point to) {
    const QPointF p0(from.x, from.y);
    const QPointF c(control.x, control.y);
    const QPointF p1(to.x, to.y);
    painter_.setPen(pen());
    painter_.setBrush(Qt::NoBrush);
    const auto stroke = [&](double a, double b) {
        const auto [start, middle, end] = quadraticPiece(p0, c, p1, a, b);
        QPainterPath path(start);
        path.quadTo(middle, end);
        painter_.drawPath(path);
    };
    if (dirty_ == nullptr) {
        stroke(0.0, 1.0);
        return;
    }
    // Qt's cost grows with the length it strokes, clipped away or not, and a pass that
    // repaints a thin strip crosses a long curve in a few pixels: stroke only the pieces of
    // the curve near what is repainted, a short step of it past each side.
    const QTransform& viewToPixels = painter_.transform();
    const QPointF chord = viewToPixels.map(p1) - viewToPixels.map(p0);
    const QPointF bend = viewToPixels.map(p0) - 2.0 * viewToPixels.map(c) + viewToPixels.map(p1);
    const double lengthPixels = std::hypot(chord.x(), chord.y()) + std::hypot(bend.x(), bend.y());
    const int steps = std::clamp(static_cast<int>(std::ceil(lengthPixels / 8.0)), 1, 1024);
    const double halfWidth = strokeWidth() / 2.0;
    // Most steps lie far from what is repainted: a box in view units around all of it, a
    // few pixels wider than the pixels a step's test below can reach, turns those away first.
    const QRectF reachable =
        viewToPixels.inverted().mapRect(QRectF(dirty_->boundingRect()).adjusted(-3, -3, 3, 3));
    // The curve between two steps lies inside the box of its piece's three points.
    const auto touches = [&](int step) {
        const auto piece = quadraticPiece(p0, c, p1, static_cast<double>(step) / steps,
                                          static_cast<double>(step + 1) / steps);
        const QRectF box = QRectF(QPointF(std::min({piece[0].x(), piece[1].x(), piece[2].x()}),
                                          std::min({piece[0].y(), piece[1].y(), piece[2].y()})),
                                  QPointF(std::max({piece[0].x(), piece[1].x(), piece[2].x()}),
                                          std::max({piece[0].y(), piece[1].y(), piece[2].y()})))
                               .adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
        return box.intersects(reachable) &&
               dirty_->intersects(viewToPixels.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1));
    };
    for (int step = 0; step < steps;) {
        if (!touches(step)) {
            ++step;
            continue;
        }
        int end = step + 1;
        while (end < steps && touches(end)) {
            ++end;
        }
        const int first = std::max(0, step - 1);
        const int last = std::min(steps, end + 1);
        stroke(static_cast<double>(first) / steps, static_cast<double>(last) / steps);
        step = end;
    }
}

}  // namespace platform::qt
