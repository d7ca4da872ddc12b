// Which document window the menus and panels act on: the one the user brought forward.
// Windows come forward only the real way here (activateWindow, then waiting for the window
// system), so that an application that misses the activation fails.

#include <QPushButton>
#include <array>

#include "AppFixture.h"
#include "app/ControlsWindowController.h"
#include "app/PanelWindow.h"
#include "app/SettingsWindowController.h"
#include "app/ZoomSlider.h"

namespace {

// Fixture for the MainWindow and Shortcuts tests. It adds notification counting and short access
// to the shared Controls and Settings controllers to AppFixture.
class MainWindow : public AppFixture {
  protected:
    // Counts the three notifications from here on.
    void countNotifications() {
        // Registers one observer per name in kNames, and each observer raises the same counter.
        // posted_ is therefore the total of all three notifications, with no split by name. The
        // tokens go into observers_ at the index of their name.
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            observers_[i] = platform::NotificationCenter::defaultCenter().addObserver(
                kNames[i], nullptr, [this](const platform::Notification&) { ++posted_; });
        }
    }

    // Both accessors return the one shared controller, so every document in a test is shown by the
    // same panel instance and never by a panel of its own.
    ControlsWindowController& controls() {
        return ControlsWindowController::sharedWindowController();
    }
    SettingsWindowController& settings() {
        return SettingsWindowController::sharedWindowController();
    }

    // The size 3 must match observers_, because countNotifications indexes both arrays with the
    // same i.
    static constexpr std::array<std::string_view, 3> kNames{
        UpdateSiteSwapNotification, UpdateControlsNotification, UpdateSettingsNotification};
    std::array<platform::ObserverToken, 3> observers_;
    // Only the observers raise this counter, so it stays 0 in a test that never calls
    // countNotifications.
    int posted_ = 0;
};

// The first window gets row 7 and plays with a delta time of 3, while the second keeps its "5",
// paused. The list, the menu title, the Controls button and both Settings sliders must follow each
// switch, including the return to the first window.
TEST_F(MainWindow, BringingEachWindowForwardBringsTheListTheMenuAndThePanelsAlong) {
    start();
    delegate_->showControls();
    delegate_->showSettings();
    JuggleDocument* first = document_;
    table().selectRow(7);  // "95551", paused: installed at once
    first->view().setDeltaTime(3.0f);
    first->view().setIsPlaying(true);
    JuggleDocument* second = delegate_->newDocument();
    makeMain(second);
    // The loop's first switch must be a real change of window, so the second window has to be
    // current before it starts.
    ASSERT_EQ(JuggleView::currentView(), &second->view());

    struct Expected {
        JuggleDocument* window;
        QString row;
        bool playing;
        float speed;
    };
    // The speed is the delta time divided by 0.64. The default delta of 2 gives 3.125 beats/s, and
    // the first window's delta of 3 gives 3 / 0.64 = 4.6875.
    for (const Expected& e :
         {Expected{first, "95551", true, 4.6875f}, Expected{second, "5", false, 3.125f},
          Expected{first, "95551", true, 4.6875f}}) {
        makeMain(e.window);
        EXPECT_EQ(JuggleView::currentView(), &e.window->view());
        EXPECT_EQ(selectedKey(), e.row);
        EXPECT_EQ(delegate_->playPauseItem()->text(),
                  e.playing ? AppDelegate::kPauseTitle : AppDelegate::kPlayTitle);
        EXPECT_EQ(controls().playPauseButton()->isChecked(), e.playing);
        EXPECT_EQ(controls().showsPauseImage(), e.playing);
        EXPECT_EQ(settings().speedSlider()->floatValue(), e.speed);
        // The zoom is compared with each view's own unit side, because zoom is kept per view and
        // not shared.
        EXPECT_EQ(settings().zoomSlider()->floatValue(), e.window->view().unitSide());
    }
}

TEST_F(MainWindow, TheListMenuAndPanelsActOnTheWindowInFront) {
    start();
    delegate_->showControls();
    JuggleDocument* first = document_;
    JuggleDocument* second = delegate_->newDocument();
    // The second window comes forward and then the first, so the first becomes current through a
    // real activation rather than by being the window that opened first.
    makeMain(second);
    makeMain(first);

    table().selectRow(3);  // "40"
    EXPECT_EQ(first->view().siteSwap()->sequence(), "40");
    EXPECT_EQ(second->view().siteSwap()->sequence(), "5");
    delegate_->playPauseItem()->trigger();
    EXPECT_TRUE(first->view().isPlaying());
    EXPECT_FALSE(second->view().isPlaying());

    makeMain(second);
    QTest::mouseClick(controls().stepForwardButton(), Qt::LeftButton);
    // One step from time 0 moves by the default delta of 2.
    EXPECT_EQ(second->view().time(), 2.0f);
    EXPECT_TRUE(first->view().isPlaying()) << "the window behind is left alone";
}

TEST_F(MainWindow, ClosingTheMainWindowHandsOverToTheNext) {
    start();
    delegate_->showControls();
    JuggleDocument* first = document_;
    table().selectRow(3);  // "40"
    JuggleDocument* second = delegate_->newDocument();
    JuggleDocument* third = delegate_->newDocument();
    // This order leaves the second window in front, with the third as the window most recently in
    // front before it.
    makeMain(third);
    makeMain(second);
    ASSERT_EQ(selectedKey(), "5");

    second->close();
    settle();
    JuggleView* current = JuggleView::currentView();
    // Either remaining document may come forward, since the window system picks which one takes
    // over after a close.
    ASSERT_TRUE(current == &first->view() || current == &third->view());
    const QString shown = QString::fromStdString(current->siteSwap()->sequence());
    EXPECT_EQ(selectedKey(), shown);
    QTest::mouseClick(controls().playPauseButton(), Qt::LeftButton);
    EXPECT_TRUE(current->isPlaying()) << "the panels reach the window left in front";

    // Without the window system's help (a panel comes forward in its place), the window
    // in front most recently takes over.
    JuggleDocument* left = current == &first->view() ? first : third;
    // `other` is never played in this test, so once it is the last document left, the menu must
    // show the Play title.
    JuggleDocument* other = left == first ? third : first;
    makeMain(other);
    makeMain(left);
    // A panel is put in front last, so the closing document is not the key window when it goes.
    makeMain(controls().window());
    left->close();
    settle();
    EXPECT_EQ(JuggleView::currentView(), &other->view());
    EXPECT_EQ(delegate_->playPauseItem()->text(), AppDelegate::kPlayTitle);
}

TEST_F(MainWindow, AReturnFromAPanelPostsNothing) {
    start();
    delegate_->showControls();
    view().setIsPlaying(true);
    // Row 6 is chosen while the view plays, so it becomes a pending transition and is not
    // installed.
    table().selectRow(6);  // "8040": a hand-over is pending
    ASSERT_TRUE(view().willTransition());
    // Counting starts after the selection, so the notifications that the selection itself posts
    // are not counted.
    countNotifications();

    makeMain(controls().window());
    makeMain(list().window());
    makeMain(document_);
    EXPECT_EQ(posted_, 0);
    EXPECT_EQ(selectedKey(), "8040") << "the pending choice keeps its row";
    EXPECT_TRUE(view().willTransition());
}

TEST_F(MainWindow, AZoomDragHeldAcrossAWindowSwitchGivesTheSpeedBackToTheViewItFroze) {
    start();
    delegate_->showSettings();
    ZoomSlider* zoom = settings().zoomSlider();
    JuggleDocument* first = document_;
    first->view().setDeltaTime(3.0f);
    first->view().setIsPlaying(true);
    JuggleDocument* second = delegate_->newDocument();
    makeMain(second);
    makeMain(first);

    // Pressing the middle of the zoom slider freezes the current view's clock by setting its delta
    // to 0.
    const QPoint handle(zoom->width() / 2, zoom->height() / 2);
    QTest::mousePress(zoom, Qt::LeftButton, Qt::NoModifier, handle);
    ASSERT_EQ(first->view().deltaTime(), 0.0f);
    makeMain(second);  // Ctrl+N or a click on another window, the button still held
    QTest::mouseRelease(zoom, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(first->view().deltaTime(), 3.0f);
    // A delta of 2.0 is the default, which shows that the frozen speed of 3 went back to the first
    // view and not to the view now current.
    EXPECT_EQ(second->view().deltaTime(), 2.0f);

    // The frozen window closes before the release: nobody gets its speed.
    makeMain(first);
    QTest::mousePress(zoom, Qt::LeftButton, Qt::NoModifier, handle);
    // The frozen window is gone before the release, so the release must restore no speed to any
    // view.
    first->close();
    settle();
    QTest::mouseRelease(zoom, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(second->view().deltaTime(), 2.0f);
}

}  // namespace

namespace {

using Shortcuts = MainWindow;

// The same shortcuts are typed into the list's entry field and into the Controls and Settings
// windows, and each must reach the application.
TEST_F(Shortcuts, TheMenuShortcutsWorkFromEveryPanel) {
    start();
    delegate_->showControls();
    delegate_->showSettings();
    const QList<QWidget*> panels{list().siteSwapTextField(), controls().window(),
                                 settings().window()};
    for (QWidget* target : panels) {
        SCOPED_TRACE(target->window()->windowTitle().toStdString());
        makeMain(target->window());
        // The count is read on each pass, because each pass opens one document with Ctrl+N and
        // closes one with Ctrl+W.
        const auto before = delegate_->documents().size();
        QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(delegate_->documents().size(), before + 1);
        // Ctrl+N brought the new document forward, so the panel is brought back to make sure the
        // next keys are typed there.
        makeMain(target->window());
        JuggleView* current = JuggleView::currentView();
        // A zoom of 0.6 is set first, so Ctrl+0 has a zoom that it must change.
        current->setUnitSide(0.6f);
        QTest::keyClick(target, Qt::Key_0, Qt::ControlModifier);
        EXPECT_NE(current->unitSide(), 0.6f) << "Ctrl+0 zooms the current view to fit";
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        settle();
        EXPECT_EQ(delegate_->documents().size(), before) << "Ctrl+W closes the current window";

        // A panel other than this one, closed and brought back by its Window item.
        const bool onControls = target == controls().window();
        PanelWindow* other = onControls ? settings().window() : controls().window();
        other->close();
        // Ctrl+3 brings back Settings and Ctrl+2 brings back Controls. When the target is the list
        // field, `other` is Controls, so the key is Ctrl+2.
        QTest::keyClick(target, onControls ? Qt::Key_3 : Qt::Key_2, Qt::ControlModifier);
        EXPECT_TRUE(other->isVisible());
        // Each panel window must carry these actions itself, so their shortcuts work while it is
        // in front.
        for (QAction* item : {delegate_->openItem(), delegate_->quitItem(), delegate_->exportItem(),
                              delegate_->showSiteSwapsItem(), delegate_->showSettingsItem()}) {
            EXPECT_TRUE(target->window()->actions().contains(item)) << item->text().toStdString();
        }
    }
}

TEST_F(Shortcuts, TheArrowKeysStepInADocumentAndTheControlsAndEditInTheEntryField) {
    start();
    delegate_->showControls();
    // One step from 0 by the default delta of 2 gives 2.0.
    QTest::keyClick(&document_->viewWidget(), Qt::Key_Right);
    EXPECT_EQ(view().time(), 2.0f);
    makeMain(controls().window());
    QTest::keyClick(controls().window(), Qt::Key_Right);
    QTest::keyClick(controls().window(), Qt::Key_Right);
    QTest::keyClick(controls().window(), Qt::Key_Left);
    // Right, right, left from 2 gives 2 + 2 + 2 − 2 = 4.
    EXPECT_EQ(view().time(), 4.0f);

    QLineEdit* field = list().siteSwapTextField();
    makeMain(list().window());
    field->setFocus();
    QTest::keyClicks(field, "531");
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left);
    // After typing "531" the cursor is at 3, and two Left keys leave it at 1.
    EXPECT_EQ(field->cursorPosition(), 1);
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(view().time(), 4.0f) << "the arrows belong to the text";
}

}  // namespace
