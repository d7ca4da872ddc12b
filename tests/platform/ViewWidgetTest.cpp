#include "platform/qt/ViewWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <memory>

#include "platform/qt/QtToolkit.h"
#include "platform/qt/ViewPainting.h"
#include "view/JuggleView.h"

namespace {

using platform::qt::renderView;

// GIVEN a document window playing "531", its view placed below and right of the window's
// corner as under a menu bar WHEN it has shown some frames, each repainting only its merged
// marks THEN what the window holds is the whole picture painted anew.
TEST(ViewWidget, AfterPlayingTheWindowHoldsTheWholePicture) {
    platform::qt::QtToolkit toolkit;
    QWidget window;
    window.resize(360, 420);
    auto owned = std::make_unique<JuggleView>(Rect{{0, 0}, 320, 360});
    JuggleView& view = *owned;
    view.setPattern(SiteSwap::initWithSequence("531"));
    auto* widget = new platform::qt::ViewWidget(std::move(owned), &window);
    widget->move(20, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(widget, Qt::Key_Space);
    ASSERT_TRUE(view.isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.time() > 3.0f; }, 5000));
    QTest::keyClick(widget, Qt::Key_Space);
    ASSERT_FALSE(view.isPlaying());
    QTest::qWait(100);  // the last frame's repaint
    // The screen's picture of the window: what its backing store holds, not a new paint.
    const QImage shown = window.screen()
                             ->grabWindow(window.winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(widget->geometry());
    const QImage whole = renderView(view);
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_EQ(shown, whole);
}

TEST(ViewWidget, ForwardsResizeKeysAndActivation) {
    platform::qt::QtToolkit toolkit;
    auto owned = std::make_unique<JuggleView>(Rect{{0, 0}, 400, 300});
    JuggleView& view = *owned;
    platform::qt::ViewWidget widget(std::move(owned));
    EXPECT_EQ(widget.windowTitle(), "5");
    ASSERT_NE(view.frameTimer(), nullptr);

    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.resize(500, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.frame().width == 500.0f; }, 2000));
    const Rect b = view.bounds();
    EXPECT_EQ(b.origin, (Point{-b.width / 2, -64}));

    QTest::keyClick(&widget, Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(view.isPlaying());
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_TRUE(view.isPlaying());

    widget.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    EXPECT_EQ(JuggleView::currentView(), &view);
    // The timer runs: the clock moves on its own.
    const float t = view.time();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.time() > t; }, 2000));
    view.setPattern(nullptr);
    EXPECT_EQ(widget.windowTitle(), " ");
}
}  // namespace

namespace {

class CountingView final : public platform::View {
  public:
    using View::View;
    void drawRect(platform::Painter&, const Rect&) override { ++paints; }
    int paints = 0;
};

// GIVEN a shown window WHEN its view marks a rectangle during a frame (a timer's tick) THEN
// Qt has the damage when the frame ends: the window repaints on its own update request,
// with no call posted to give the marks first.
TEST(ViewWidget, AFramesMarksReachQtWhenTheFrameEnds) {
    platform::qt::QtToolkit toolkit;
    auto owned = std::make_unique<CountingView>(Rect{{0, 0}, 200, 150});
    CountingView& view = *owned;
    platform::qt::ViewWidget widget(std::move(owned));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(50);
    const int before = view.paints;
    {
        const platform::qt::ViewWidget::FrameScope frame;
        view.setNeedsDisplayInRect(Rect{{10, 10}, 20, 20});
        EXPECT_EQ(view.paints, before);  // nothing given to Qt yet
    }
    QCoreApplication::sendPostedEvents(&widget, QEvent::UpdateRequest);
    EXPECT_EQ(view.paints, before + 1);
}

}  // namespace
