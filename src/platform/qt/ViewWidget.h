#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/View.h"
#include "platform/qt/Damage.h"

namespace platform::qt {

// The QWidget that hosts one facade view: it owns the view, paints it, turns its damage
// marks into update(QRect) calls (merged, once a frame or turn of the event loop) and
// passes on resizes, keys and window activation. Calls the view's awakeFromNib once it is
// attached.
//
// When the user brings a window that hosts a view forward, its view becomes the current
// view and hears windowDidBecomeMain, once: a panel coming forward and going back changes
// nothing (MainWindowTracker follows which window is in front).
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

    // The window's title for the view's: the application may name what the view shows
    // better than the view can. Unset, the view's title is the window's.
    void setTitleNamer(std::function<QString(const std::string& title)> namer);
    // Titles the window anew, as the view last asked.
    void showTitle();

    // While one lives (a timer's tick: a frame), the marks views make are given to Qt when
    // the last one ends, every window's together, rather than by a call posted for each
    // window: each posted call wakes the event loop once more.
    class FrameScope {
      public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    };

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void giveDamage();
    static int framesOpen_;
    static std::vector<QPointer<ViewWidget>> awaitingDamage_;
    std::unique_ptr<View> view_;
    // Marks not yet given to Qt: each update() costs region work in Qt and, once painted, a
    // copy per rectangle to the window system, so a frame's marks go in merged.
    Damage pendingDamage_;
    std::function<QString(const std::string&)> titleNamer_;
};

}  // namespace platform::qt
