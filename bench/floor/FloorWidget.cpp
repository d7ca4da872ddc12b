/*
 * Animates a pattern in a plain QWidget. A 20 ms timer advances the pattern's clock, and each tick
 * maps every ball's rectangle, then each arm's, to pixels and asks Qt to repaint only what moved.
 * The constructor borrows an offscreen JuggleView of the same size to get its fitted view
 * transform, so positions and zoom match the view's. drawn_ holds each moving item's last marked
 * rectangle in the order tick visits them. paintEvent redraws from the pattern's current points
 * and skips the body, head and balls whose pixel rectangles miss the dirty region.
 */
#include "FloorWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include "platform/qt/ViewPainting.h"
#include "view/JuggleView.h"

FloorWidget::FloorWidget(std::shared_ptr<SiteSwap> pattern, bool juggler, QSize size)
    : pattern_(std::move(pattern)) {
    resize(size);
    setWindowTitle(QString::fromStdString(pattern_->sequence()));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The application's zoom to fit, from a view of the same size, and its view transform.
    JuggleView probe(
        Rect{{0, 0}, static_cast<float>(size.width()), static_cast<float>(size.height())},
        JuggleView::Shown::Offscreen);
    probe.setShowsJuggler(juggler);
    probe.setPattern(pattern_);
    // Set the juggler and pattern before zoomToFit so the fit covers both.
    probe.zoomToFit();
    toPixels_ = platform::qt::viewTransform(probe, size.height());
    for (const platform::Color& c : JuggleView::ballColors()) {
        colors_.push_back(QColor::fromRgbF(c.red, c.green, c.blue));
    }
    if (juggler) {
        figure_ = JugglerFigure::forPattern(*pattern_);
    }
    // Sized before any tick so mark can index drawn_ by position; slots start as empty rectangles,
    // so the first tick marks every item.
    drawn_.resize(static_cast<std::size_t>(pattern_->numberOfBalls()) +
                  (figure_ ? 2 * JugglerFigure::kArmPieces : 0));
    // The timer is not started here; the first Space press starts it.
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

QRect FloorWidget::pixelsOf(const Rect& rect) const {
    // Rounds outward to whole pixels and adds one pixel on each side, so antialiased edges fall
    // inside the repainted area.
    return toPixels_.mapRect(QRectF(rect.origin.x, rect.origin.y, rect.width, rect.height))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void FloorWidget::tick() {
    time_ += JuggleView::kNormalSpeed;
    pattern_->computePointsAtTime(time_);
    std::size_t i = 0;
    // Invalidates the old rectangle to erase the item and the new one to draw it, and skips an
    // unchanged rectangle; i advances on every call, so each item keeps its slot.
    const auto mark = [&](const QRect& now) {
        if (now != drawn_[i]) {
            update(drawn_[i]);
            update(now);
            drawn_[i] = now;
        }
        ++i;
    };
    for (int32_t ball = 0; ball < pattern_->numberOfBalls(); ++ball) {
        mark(pixelsOf(JuggleView::ballRectForPoint(pattern_->pointForBallNumber(ball))));
    }
    if (figure_) {
        for (int32_t hand = 0; hand < 2; ++hand) {
            mark(
                pixelsOf(figure_->armRect(figure_->arm(hand, pattern_->pointForHandNumber(hand)))));
        }
    }
}

void FloorWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toPixels_);
    const QRegion& dirty = event->region();
    if (figure_) {
        const auto colors = JugglerFigure::colors();
        const QColor shirt = QColor::fromRgbF(colors[0].red, colors[0].green, colors[0].blue);
        const Rect body = figure_->bodyRect();
        if (dirty.intersects(pixelsOf(body))) {
            painter.fillRect(QRectF(body.origin.x, body.origin.y, body.width, body.height), shirt);
        }
        const Rect head = figure_->headRect();
        if (dirty.intersects(pixelsOf(head))) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shirt);
            painter.drawEllipse(QRectF(head.origin.x, head.origin.y, head.width, head.height));
        }
        painter.setPen(QPen(shirt, figure_->armWidth(), Qt::SolidLine, Qt::RoundCap));
        // Arms are drawn without a dirty check; Qt clips a widget's painting to the update region.
        for (int32_t hand = 0; hand < 2; ++hand) {
            const ArmPose pose = figure_->arm(hand, pattern_->pointForHandNumber(hand));
            painter.drawPolyline(QPolygonF({QPointF(pose.shoulder.x, pose.shoulder.y),
                                            QPointF(pose.elbow.x, pose.elbow.y),
                                            QPointF(pose.hand.x, pose.hand.y)}));
        }
    }
    painter.setPen(Qt::NoPen);
    // Painting runs from the last ball down to ball 0, so lower-numbered balls end on top where
    // they overlap.
    for (int32_t ball = pattern_->numberOfBalls() - 1; ball >= 0; --ball) {
        const Rect rect = JuggleView::ballRectForPoint(pattern_->pointForBallNumber(ball));
        if (!dirty.intersects(pixelsOf(rect))) {
            continue;
        }
        // Colors repeat when there are more balls than colors: with five colors, ball 7 takes
        // colors_[2].
        painter.setBrush(colors_[static_cast<std::size_t>(ball) % colors_.size()]);
        painter.drawEllipse(QRectF(rect.origin.x, rect.origin.y, rect.width, rect.height));
    }
}

void FloorWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (timer_.isActive()) {
            timer_.stop();
        } else {
            timer_.start();
        }
    }
}
