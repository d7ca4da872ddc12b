// The toolkit facade on Qt 6 Widgets.
//
// Implemented:
//  [x] View hosting (ViewWidget): QPainter with antialiasing in view units, y up, origin and
//      scale from the view's bounds; opaque painting when the view says it is opaque.
//  [x] Damage: each mark becomes update(QRect) in pixels rounded outward, overlapping marks
//      of one turn of the event loop merged; a whole-view mark updates the widget. Marks are
//      cleared after each paint.
//  [x] Resize -> setFrameSize + windowDidResize; key press -> keyDown with the event's text;
//      the application's focus window -> current view, focus, windowDidBecomeMain on a real
//      change of main window; the next main window when it closes; title -> window title.
//  [x] Timers: QTimer, Qt::PreciseTimer, also firing during menus and slider drags.
//  [x] Cursor stack on QGuiApplication's override cursor; arrow = change the top override.
//  [x] Beep: QApplication::beep().
//  [ ] High-DPI: logical pixels only; Qt scales the backing store itself.

#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::qt {

namespace {

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

QRectF toQRectF(const Rect& r) {
    return QRectF(r.origin.x, r.origin.y, r.width, r.height);
}

class QtTimer final : public Timer {
  public:
    QtTimer(double seconds, std::function<void(Timer&)> action) : action_(std::move(action)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(std::max(1, static_cast<int>(std::lround(seconds * 1000.0))));
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (valid_) {
                action_(*this);
            }
        });
        timer_.start();
    }
    void invalidate() override {
        valid_ = false;
        timer_.stop();
    }
    bool isValid() const override { return valid_; }
    void setResting(bool resting) override {
        if (resting) {
            timer_.stop();
        } else if (valid_ && !timer_.isActive()) {
            timer_.start();
        }
    }

  private:
    std::function<void(Timer&)> action_;
    QTimer timer_;
    bool valid_ = true;
};

}  // namespace

// ---------------------------------------------------------------- QtPainter

void QtPainter::setColor(const Color& color) {
    color_ = color;
}

void QtPainter::fillRect(const Rect& rect) {
    // Axis-aligned fills cover whole pixels: antialiased, a background whose edge falls a
    // hair inside the last pixel would blend with whatever the device held before.
    const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillRect(toQRectF(rect), toQColor(color_));
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
}

QPen QtPainter::pen() const {
    return QPen(toQColor(color_), lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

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
    const QTransform& device = painter_.transform();
    const QPointF da = device.map(a);
    const QPointF db = device.map(b);
    const double reach =
        lineWidth_ * std::max(std::abs(device.m11()), std::abs(device.m22())) / 2.0;
    const double margin = reach + 3.0;
    std::vector<std::pair<double, double>> pieces;
    for (const QRect& r : *dirty_) {
        const QRectF box = QRectF(r).adjusted(-margin, -margin, margin, margin);
        if (const auto inside = segmentInside(da, db, box)) {
            pieces.push_back(*inside);
        }
    }
    std::sort(pieces.begin(), pieces.end());
    for (std::size_t i = 0; i < pieces.size();) {
        double low = pieces[i].first;
        double high = pieces[i].second;
        for (++i; i < pieces.size() && pieces[i].first <= high; ++i) {
            high = std::max(high, pieces[i].second);
        }
        if (low == 0.0 && high == 1.0) {
            painter_.drawLine(a, b);
        } else {
            painter_.drawLine(a + low * (b - a), a + high * (b - a));
        }
    }
}

// Pictures of small shapes, by what they show. Qt's antialiased rasterizer spends far more
// on a ball or a hand than finding and blending a picture of it (in the application some
// 90 000 instructions a ball against 18 000), and from frame to frame these shapes only move.
struct PictureKey {
    int shape = 0;           // kOval or kArc
    double figures[3] = {};  // oval: width, height; arc: radius, start, end (view units)
    double scaleX = 0.0;     // device pixels a view unit
    double scaleY = 0.0;
    double density = 1.0;  // the device's pixels a logical pixel, which the picture keeps
    double lineWidth = 0.0;
    QRgb color = 0;
    // Where the shape's top left corner falls inside its pixel, in steps of 1 / kPhases.
    int phaseX = 0;
    int phaseY = 0;
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

namespace {

constexpr int kOval = 0;
constexpr int kArc = 1;
// A shape is drawn up to an eighth of a pixel up and left of its place: out of sight.
constexpr int kPhases = 8;
constexpr double kMaxPictureSide = 80.0;   // device pixels; larger shapes are drawn as ever
constexpr std::size_t kMaxPictures = 768;  // a few patterns' worth at one zoom

struct PictureKeyHash {
    std::size_t operator()(const PictureKey& key) const {
        std::size_t h = std::hash<int>{}(key.shape);
        const auto mix = [&h](std::size_t v) {
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        };
        for (const double f : key.figures) {
            mix(std::hash<double>{}(f));
        }
        mix(std::hash<double>{}(key.scaleX));
        mix(std::hash<double>{}(key.scaleY));
        mix(std::hash<double>{}(key.density));
        mix(std::hash<double>{}(key.lineWidth));
        mix(key.color);
        mix(static_cast<std::size_t>(key.phaseX * kPhases + key.phaseY));
        return h;
    }
};

std::unordered_map<PictureKey, QImage, PictureKeyHash>& pictures() {
    thread_local std::unordered_map<PictureKey, QImage, PictureKeyHash> cache;
    return cache;
}

}  // namespace

bool QtPainter::drawFromPicture(PictureKey key, const QRectF& extent,
                                const std::function<void(QPainter&)>& draw) {
    // On the device's own pixels, so that a high-density screen gets pictures of its density.
    const QTransform device = painter_.deviceTransform();
    if (device.type() > QTransform::TxScale || !device.isInvertible() ||
        !painter_.testRenderHint(QPainter::Antialiasing) ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QRectF box = device.mapRect(extent);
    // The shape's top left corner on the device: moved up and left within its own pixel,
    // the shape stays inside the pixels it covers.
    const QPointF at = box.topLeft();
    if (!(box.width() <= kMaxPictureSide && box.height() <= kMaxPictureSide) ||
        !std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > 1.0e6 ||
        std::abs(at.y()) > 1.0e6) {
        return false;
    }
    const double ratio = painter_.device() ? painter_.device()->devicePixelRatio() : 1.0;
    const double pixelX = std::floor(at.x());
    const double pixelY = std::floor(at.y());
    key.scaleX = device.m11();
    key.scaleY = device.m22();
    key.density = ratio;
    key.phaseX = std::clamp(static_cast<int>((at.x() - pixelX) * kPhases), 0, kPhases - 1);
    key.phaseY = std::clamp(static_cast<int>((at.y() - pixelY) * kPhases), 0, kPhases - 1);
    auto& cache = pictures();
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= kMaxPictures) {
            cache.clear();  // a zoom moving on; the pictures come back as they are drawn
        }
        // A pixel's margin all round, for antialiasing.
        const int width = static_cast<int>(std::ceil(box.width())) + 3;
        const int height = static_cast<int>(std::ceil(box.height())) + 3;
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter picture(&image);
        picture.setRenderHint(QPainter::Antialiasing, true);
        const double phaseX = static_cast<double>(key.phaseX) / kPhases;
        const double phaseY = static_cast<double>(key.phaseY) / kPhases;
        picture.setTransform(
            device * QTransform::fromTranslate(1.0 + phaseX - at.x(), 1.0 + phaseY - at.y()));
        draw(picture);
        picture.end();
        image.setDevicePixelRatio(ratio);
        found = cache.emplace(key, std::move(image)).first;
    }
    // Placed pixel for pixel: the device pixel back to view units, then through the painter's
    // own transform, which leaves out what lies under it (the density, a child widget's
    // offset in its window).
    const QTransform saved = painter_.transform();
    const QPointF corner = saved.map(device.inverted().map(QPointF(pixelX - 1.0, pixelY - 1.0)));
    painter_.resetTransform();
    painter_.drawImage(corner, found->second);
    painter_.setTransform(saved);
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
    key.shape = kOval;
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
    key.shape = kArc;
    key.figures[0] = radius;
    key.figures[1] = startDegrees;
    key.figures[2] = sweep;
    key.lineWidth = lineWidth_;
    key.color = toQColor(color_).rgba();
    const double reach = lineWidth_ / 2.0;
    if (!drawFromPicture(key, box.adjusted(-reach, -reach, reach, reach), draw)) {
        draw(painter_);
    }
}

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
    const QTransform& device = painter_.transform();
    const QPointF chord = device.map(p1) - device.map(p0);
    const QPointF bend = device.map(p0) - 2.0 * device.map(c) + device.map(p1);
    const double lengthPixels = std::hypot(chord.x(), chord.y()) + std::hypot(bend.x(), bend.y());
    const int n = std::clamp(static_cast<int>(std::ceil(lengthPixels / 8.0)), 1, 1024);
    const double reach = lineWidth_ / 2.0;
    // The curve between two steps lies inside the box of its piece's three points.
    const auto touches = [&](int i) {
        const auto piece =
            quadraticPiece(p0, c, p1, static_cast<double>(i) / n, static_cast<double>(i + 1) / n);
        const QRectF box = QPolygonF({piece[0], piece[1], piece[2]})
                               .boundingRect()
                               .adjusted(-reach, -reach, reach, reach);
        return dirty_->intersects(device.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1));
    };
    for (int i = 0; i < n;) {
        if (!touches(i)) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && touches(end)) {
            ++end;
        }
        const int first = std::max(0, i - 1);
        const int last = std::min(n, end + 1);
        stroke(static_cast<double>(first) / n, static_cast<double>(last) / n);
        i = end;
    }
}

bool QtPainter::needsToDraw(const Rect& rect) const {
    if (dirty_ == nullptr) {
        return true;
    }
    // A pixel of margin for antialiasing, which reaches into the pixels around a shape.
    const QRectF box = painter_.transform().mapRect(toQRectF(rect));
    return dirty_->intersects(box.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void QtPainter::setLineWidth(float width) {
    lineWidth_ = width;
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

// ---------------------------------------------------------------- QtToolkit

QtToolkit::QtToolkit() {
    setToolkit(this);
}

QtToolkit::~QtToolkit() {
    for (; pushed_ > 0; --pushed_) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (&toolkit() == this) {
        setToolkit(nullptr);
    }
}

std::unique_ptr<Timer> QtToolkit::scheduledTimer(double seconds,
                                                 std::function<void(Timer&)> action) {
    return std::make_unique<QtTimer>(seconds, std::move(action));
}

void QtToolkit::pushCursor(const Cursor& cursor) {
    QCursor shape(Qt::ArrowCursor);
    if (!cursor.image.empty()) {
        const QPixmap image(QString::fromStdString(cursor.image));
        shape = image.isNull() ? QCursor(Qt::WaitCursor)
                               : QCursor(image, cursor.hotSpotX, cursor.hotSpotY);
    }
    QGuiApplication::setOverrideCursor(shape);
    ++pushed_;
}

void QtToolkit::popCursor() {
    if (pushed_ > 0) {
        QGuiApplication::restoreOverrideCursor();
        --pushed_;
    }
}

void QtToolkit::setArrowCursor() {
    // With nothing on the stack the widgets' own cursors already show.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    }
}

void QtToolkit::beep() {
    QApplication::beep();
}

// ---------------------------------------------------------------- painting helpers

QTransform viewTransform(const View& view, double pixelHeight) {
    const Point o = view.bounds().origin;
    const double sx = view.scaleX();
    const double sy = view.scaleY();
    return QTransform(sx, 0.0, 0.0, -sy, -static_cast<double>(o.x) * sx,
                      pixelHeight + static_cast<double>(o.y) * sy);
}

QRect pixelRectForViewRect(const View& view, const Rect& rect, double pixelHeight) {
    const Point o = view.bounds().origin;
    const double sx = view.scaleX();
    const double sy = view.scaleY();
    const double left = (static_cast<double>(rect.origin.x) - o.x) * sx;
    const double right = (static_cast<double>(rect.origin.x) + rect.width - o.x) * sx;
    const double top = pixelHeight - (static_cast<double>(rect.origin.y) + rect.height - o.y) * sy;
    const double bottom = pixelHeight - (static_cast<double>(rect.origin.y) - o.y) * sy;
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
        !std::isfinite(bottom) || !(right > left) || !(bottom > top)) {
        return QRect();
    }
    // Clamp before converting so a far-off rectangle cannot overflow an int.
    static constexpr double kLimit = 1.0e8;
    const auto px = [](double v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    const int x0 = px(std::floor(left));
    const int x1 = px(std::ceil(right));
    const int y0 = px(std::floor(top));
    const int y1 = px(std::ceil(bottom));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void addDamage(std::vector<QRect>& pending, QRect rect) {
    const auto area = [](const QRect& r) {
        return static_cast<long long>(r.width()) * static_cast<long long>(r.height());
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            const QRect both = it->united(rect);
            if (it->intersects(rect) && area(both) <= area(*it) + area(rect)) {
                rect = both;
                pending.erase(it);
                merged = true;
                break;
            }
        }
    }
    pending.push_back(rect);
}

void paintView(View& view, QPainter& painter, double pixelHeight, const QRegion* dirty) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(viewTransform(view, pixelHeight));
    QtPainter facade(painter, dirty);
    view.drawRect(facade, view.bounds());
    painter.restore();
}

QImage renderView(View& view) {
    const Rect frame = view.frame();
    QImage image(std::max(1, static_cast<int>(std::ceil(frame.width))),
                 std::max(1, static_cast<int>(std::ceil(frame.height))), QImage::Format_RGB32);
    image.fill(Qt::black);  // anything the view leaves unpainted shows up in tests
    QPainter painter(&image);
    paintView(view, painter, frame.height);
    return image;
}

// ---------------------------------------------------------------- ViewWidget

namespace {

// Every host, the one whose window came forward last first.
std::vector<ViewWidget*>& hostsByActivation() {
    static std::vector<ViewWidget*> hosts;
    return hosts;
}

// Qt reports activation to top-level widgets, not to the view inside a document window, so
// the hosts follow the application's focus window, here alone. Any other window (a panel,
// a dialog) leaves the main window as it is.
void windowCameForward(QWindow* window) {
    if (window == nullptr) {
        return;
    }
    for (ViewWidget* host : hostsByActivation()) {
        if (host->window()->windowHandle() == window) {
            host->becomeMain();
            return;
        }
    }
}

// The main window has gone and no window that hosts a view came forward in its place: the
// one in front most recently takes over, so that the panels keep a view to act on.
void chooseNextMain() {
    if (currentView() != nullptr) {
        return;
    }
    for (ViewWidget* host : hostsByActivation()) {
        if (host->window()->isVisible()) {
            host->becomeMain();
            return;
        }
    }
}

}  // namespace

ViewWidget::ViewWidget(std::unique_ptr<View> view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)) {
    static const QMetaObject::Connection listening =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &windowCameForward);
    if (view_->canBecomeMain()) {
        hostsByActivation().push_back(this);
    }
    const Rect frame = view_->frame();
    resize(std::max(1, static_cast<int>(frame.width)), std::max(1, static_cast<int>(frame.height)));
    view_->setFrameSize(static_cast<float>(width()), static_cast<float>(height()));
    setAttribute(Qt::WA_OpaquePaintEvent, view_->isOpaque());
    setFocusPolicy(view_->acceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
    view_->setHost(this);
    showTitle();
    view_->awakeFromNib();
}

ViewWidget::~ViewWidget() {
    std::erase(hostsByActivation(), this);
    const bool wasMain = currentView() == view_.get();
    view_->setHost(nullptr);
    view_.reset();  // its timer stops before the widget goes
    if (wasMain) {
        // After the window system has had its say on which window comes forward.
        QMetaObject::invokeMethod(qApp, &chooseNextMain, Qt::QueuedConnection);
    }
}

void ViewWidget::viewDidMarkRect(const View& view, const Rect& rect) {
    const QRect pixels = pixelRectForViewRect(view, rect, height());
    if (pixels.isEmpty()) {
        return;
    }
    if (pendingDamage_.empty()) {
        // After the marks of this frame, before Qt's repaint: posted events keep their order.
        QMetaObject::invokeMethod(this, &ViewWidget::giveDamage, Qt::QueuedConnection);
    }
    addDamage(pendingDamage_, pixels);
}

void ViewWidget::giveDamage() {
    for (const QRect& rect : pendingDamage_) {
        update(rect);
    }
    pendingDamage_.clear();
}

void ViewWidget::viewDidMarkWhole(const View&) {
    pendingDamage_.clear();
    update();
}

void ViewWidget::viewDidSetTitle(const View&, const std::string& title) {
    window()->setWindowTitle(QString::fromStdString(title));
}

void ViewWidget::showTitle() {
    if (!view_->title().empty()) {
        window()->setWindowTitle(QString::fromStdString(view_->title()));
    }
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintView(*view_, painter, height(), &event->region());
    view_->clearMarks();
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setFrameSize(static_cast<float>(width()), static_cast<float>(height()));
    view_->windowDidResize();
}

void ViewWidget::keyPressEvent(QKeyEvent* event) {
    view_->keyDown(KeyEvent{event->text().toStdString()});
    event->accept();
}

void ViewWidget::becomeMain() {
    std::vector<ViewWidget*>& hosts = hostsByActivation();
    std::erase(hosts, this);
    hosts.insert(hosts.begin(), this);
    if (view_->acceptsFirstResponder()) {
        setFocus(Qt::ActiveWindowFocusReason);
    }
    if (currentView() != view_.get()) {
        setCurrentView(view_.get());
        view_->windowDidBecomeMain();
    }
}

bool ViewWidget::event(QEvent* event) {
    // Embedded in a document window later, the title belongs to that window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        showTitle();
    }
    return QWidget::event(event);
}

}  // namespace platform::qt
