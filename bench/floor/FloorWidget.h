#pragma once

#include <QColor>
#include <QRect>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "notation/SiteSwap.h"
#include "view/JugglerFigure.h"

// The least a Qt program does to show the animation the application shows: the same balls
// (and, when asked, the same juggler's arms) at the same places and zoom, moved by a 20 ms
// timer, each mark its old and new rectangle, each painted straight with QPainter. Space
// starts and stops it, as in the application's window.
class FloorWidget final : public QWidget {
  public:
    FloorWidget(std::shared_ptr<SiteSwap> pattern, bool juggler, QSize size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void tick();
    QRect pixelsOf(const Rect& rect) const;

    std::shared_ptr<SiteSwap> pattern_;
    std::optional<JugglerFigure> figure_;
    QTransform toPixels_;
    QTimer timer_;
    float time_ = 0.0f;
    std::vector<QColor> colors_;
    std::vector<QRect> drawn_;  // what each ball, then each arm, covered when last marked
};
