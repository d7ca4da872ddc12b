#pragma once

// The toolkit facade on Qt 6 Widgets. See QtPlatform.cpp for what it implements.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Painter.h"
#include "platform/Toolkit.h"
#include "platform/View.h"

class QImage;
class QPainter;

namespace platform::qt {

struct PictureKey;

// Draws through a QPainter whose transform already maps view units to pixels.
class QtPainter final : public Painter {
  public:
    // `dirty`: the device pixels this pass repaints (none: all of them).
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

  private:
    QPen pen() const;
    // Draws a small shape from a picture of it kept for its key (what it is, with this
    // painter's scale and where `extent`, which holds all the shape touches, begins within
    // its pixel), painted by `draw` the first time. False, having drawn nothing, where a
    // picture does not serve (rotation, no antialiasing, a large shape).
    bool drawFromPicture(PictureKey key, const QRectF& extent,
                         const std::function<void(QPainter&)>& draw);

    QPainter& painter_;
    const QRegion* dirty_;
    Color color_;
    float lineWidth_ = 1.0f;
    // Looked up once per painter and size: finding a font costs far more than drawing.
    std::optional<QFont> font_;
    double advance_ = 0.0;  // one character's, the face being fixed-pitch
};

// QTimer timers, the override-cursor stack and the beep. Installs itself as the facade's
// toolkit for its lifetime; create one after the QApplication.
class QtToolkit final : public Toolkit {
  public:
    QtToolkit();
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;

    std::unique_ptr<Timer> scheduledTimer(double seconds,
                                          std::function<void(Timer&)> action) override;
    // The image is a Qt resource or file path; one that does not load shows the busy cursor.
    void pushCursor(const Cursor& cursor) override;
    // Pops only what this toolkit pushed: Qt's stack is shared with every other user.
    void popCursor() override;
    void setArrowCursor() override;
    void beep() override;

    int pushedCursors() const { return pushed_; }

  private:
    int pushed_ = 0;
};

// The view-unit transform of a view of `pixelHeight` pixels: scale, y up, bounds origin.
QTransform viewTransform(const View& view, double pixelHeight);
// The pixels a rectangle in view units touches, rounded outward; empty for an empty or
// non-finite rectangle.
QRect pixelRectForViewRect(const View& view, const Rect& rect, double pixelHeight);
// Adds `rect` to the damage still to be given to Qt, merged with any pending rectangle it
// overlaps whose enclosing rectangle is no larger than the two apart (a moving object marks
// where it was and where it is: two overlapping squares become one). Merges carry on while
// the grown rectangle meets another.
void addDamage(std::vector<QRect>& pending, QRect rect);
// Paints the whole view into `painter` (antialiased, view units) as the window would.
// `dirty` (device pixels): what this pass repaints, when not the whole view.
void paintView(View& view, QPainter& painter, double pixelHeight, const QRegion* dirty = nullptr);
// Renders the view into an image of its frame size, for tests and benchmarks.
QImage renderView(View& view);

// The QWidget that hosts one facade view: it owns the view, paints it, turns its damage
// marks into update(QRect) calls (merged, once per turn of the event loop) and passes on
// resizes, keys and window activation. Calls the view's awakeFromNib once it is attached.
//
// The main window. When the user brings a window that hosts a view forward, its view
// becomes the current view and hears windowDidBecomeMain, once: a panel coming forward and
// going back changes nothing. When the main window closes, the window that comes forward
// next takes over, or else the one that was in front most recently.
class ViewWidget final : public QWidget, public ViewHost {
  public:
    explicit ViewWidget(std::unique_ptr<View> view, QWidget* parent = nullptr);
    ~ViewWidget() override;

    View& view() const { return *view_; }

    // Makes this window's view the current view (and gives it the focus), as its window
    // coming forward does; tells the view only when it was not current.
    void becomeMain();

    void viewDidMarkRect(const View& view, const Rect& rect) override;
    void viewDidMarkWhole(const View& view) override;
    void viewDidSetTitle(const View& view, const std::string& title) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void showTitle();
    void giveDamage();
    std::unique_ptr<View> view_;
    // Marks not yet given to Qt: each update() costs region work in Qt and, once painted, a
    // copy per rectangle to the window system, so a frame's marks go in merged.
    std::vector<QRect> pendingDamage_;
};

}  // namespace platform::qt
