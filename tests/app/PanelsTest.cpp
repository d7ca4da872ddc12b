/*
 * These tests drive the application shell through AppFixture. start() builds the app, with a
 * document unless told otherwise, and stop() ends it. The tests trigger menu actions, click and
 * key into panels, and then read back the current JuggleView and the shared panel controllers. The
 * Controls and Settings panels are singletons that follow the window in front, so the tests switch
 * windows with makeMain and check that each panel shows only that window's state. Pairs of stop()
 * and start() check what is kept between runs, such as panel frames and visibility, speed, slow
 * motion, sounds and hand-over. The last test checks ValueSlider and TimeSliderAdapter on their
 * own.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

#include "AppFixture.h"
#include "app/ControlsWindowController.h"
#include "app/DiagramWindowController.h"
#include "app/ExportAnimation.h"
#include "app/PanelWindow.h"
#include "app/PracticeMenu.h"
#include "app/SettingsWindowController.h"
#include "app/ValueSlider.h"
#include "app/ZoomSlider.h"
#include "view/PracticeSounds.h"

namespace {

using Shell = AppFixture;
using ControlsPanel = AppFixture;
using SettingsPanel = AppFixture;

// --- menus and documents

TEST_F(Shell, PlayPauseItemTogglesByItsOwnTitle) {
    start();
    QAction* item = delegate_->playPauseItem();
    // The title starts as Play and is then read back after each trigger, so the title itself tells
    // which way the next trigger goes.
    EXPECT_EQ(item->text(), AppDelegate::kPlayTitle);
    item->trigger();
    EXPECT_TRUE(view().isPlaying());
    EXPECT_EQ(item->text(), AppDelegate::kPauseTitle);
    item->trigger();
    EXPECT_FALSE(view().isPlaying());
    EXPECT_EQ(item->text(), AppDelegate::kPlayTitle);
    // The space bar in the document window toggles too, and the title follows.
    QTest::keyClick(&document_->viewWidget(), Qt::Key_Space);
    EXPECT_TRUE(view().isPlaying());
    EXPECT_EQ(item->text(), AppDelegate::kPauseTitle);
}

TEST_F(Shell, StepItemsStopAndMoveOneStepOnTheArrowKeys) {
    start();
    EXPECT_EQ(delegate_->stepForwardItem()->shortcut(), QKeySequence(Qt::Key_Right));
    EXPECT_EQ(delegate_->stepBackItem()->shortcut(), QKeySequence(Qt::Key_Left));
    view().setIsPlaying(true);
    const float before = view().time();
    delegate_->stepForwardItem()->trigger();
    EXPECT_FALSE(view().isPlaying());
    // A step moves the time by exactly one delta, even though the view was playing just before.
    EXPECT_EQ(view().time(), before + view().deltaTime());
    delegate_->stepBackItem()->trigger();
    // Two back steps undo only one forward step, so the second step must stop at 0 and not go
    // negative.
    delegate_->stepBackItem()->trigger();
    EXPECT_EQ(view().time(), 0.0f) << "clamped at the start";
}

TEST_F(Shell, ZoomToFitTheMenuSendsTheNewScaleToTheSettingsPanel) {
    start();
    delegate_->showSettingsItem()->trigger();
    auto& settings = SettingsWindowController::sharedWindowController();
    const float fitted = view().unitSide();
    // The zoom is halved first, so zoom to fit has to change it back and then pass the fitted
    // value to the Settings slider.
    view().setUnitSide(fitted * 0.5f);
    delegate_->zoomToFitItem()->trigger();
    EXPECT_EQ(view().unitSide(), fitted);
    EXPECT_EQ(settings.zoomSlider()->floatValue(), fitted);
}

TEST_F(Shell, WithoutADocumentTheAnimationItemsDoNothingAndThePanelsStillShow) {
    // start(false) starts with no document, so these items are triggered with no current view.
    start(false);
    for (QAction* item : {delegate_->playPauseItem(), delegate_->stepForwardItem(),
                          delegate_->stepBackItem(), delegate_->zoomToFitItem()}) {
        item->trigger();
    }
    delegate_->showControlsItem()->trigger();
    delegate_->showSettingsItem()->trigger();
    EXPECT_TRUE(ControlsWindowController::sharedWindowController().window()->isVisible());
    EXPECT_TRUE(SettingsWindowController::sharedWindowController().window()->isVisible());
    ControlsWindowController::sharedWindowController().playPauseButton()->click();
    // With no view to act on, the button's own state still changes, to 1.
    EXPECT_EQ(ControlsWindowController::sharedWindowController().playState(), 1);
}

TEST_F(Shell, OpeningAnyFileShowsAFreshWindowWithFive) {
    start();
    // A row other than "5" is selected, so the opened window's "5" cannot come from the list
    // selection.
    table().selectRow(3);
    JuggleDocument* opened = delegate_->openDocument(home_.path() + "/whatever.txt");
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), "5");
    EXPECT_EQ(opened->view().siteSwap()->sequence(), "5");
    EXPECT_FALSE(opened->dataRepresentationOfType("juggle").has_value());
    EXPECT_EQ(delegate_->documents().size(), 2);
    // The opened window carries its own four menus.
    EXPECT_EQ(opened->menuBar()->actions().size(), 4) << "File, Edit, Animation, Window";
}

TEST_F(Shell, ClosingTheLastDocumentWindowQuitsAndSavesTheList) {
    start();
    delegate_->setQuitWhenLastDocumentCloses(true);
    JuggleDocument* second = delegate_->newDocument();
    second->close();
    settle();
    ASSERT_EQ(delegate_->documents().size(), 1);
    // After the first close, one document is still open, so no list file is written yet.
    EXPECT_FALSE(QFileInfo::exists(home_.listPath())) << "one window is still open";
    document_->close();
    // The pointer is cleared because the window it referred to has been closed.
    document_ = nullptr;
    settle();
    EXPECT_TRUE(delegate_->documents().isEmpty());
    // The list was never edited, so the saved file holds the default list.
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings,
              SiteSwapWindowController::defaultSiteSwapList());
}

TEST_F(Shell, TheListPanelCanBeBroughtBackAfterClosing) {
    start();
    list().window()->close();
    EXPECT_FALSE(list().window()->isVisible());
    delegate_->showSiteSwapsItem()->trigger();
    EXPECT_TRUE(list().window()->isVisible());
}

// --- Controls

TEST_F(ControlsPanel, FirstPlacementAndSizeLimits) {
    start();
    delegate_->showControls();
    PanelWindow* panel = ControlsWindowController::sharedWindowController().window();
    EXPECT_EQ(panel->frameTopLeftPoint(), QPointF(25, 100));
    // Minimum and maximum share the height of 60, so only the width can be resized, from 175 to
    // 750.
    EXPECT_EQ(panel->size(), QSize(525, 60));
    EXPECT_EQ(panel->minimumSize(), QSize(175, 60));
    EXPECT_EQ(panel->maximumSize(), QSize(750, 60));
}

TEST_F(ControlsPanel, ButtonsAndSliderActOnTheCurrentView) {
    start();
    delegate_->showControls();
    auto& controls = ControlsWindowController::sharedWindowController();
    QPushButton* playPause = controls.playPauseButton();

    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_TRUE(view().isPlaying());
    EXPECT_TRUE(playPause->isChecked());
    EXPECT_TRUE(controls.showsPauseImage());
    EXPECT_EQ(delegate_->playPauseItem()->text(), AppDelegate::kPauseTitle);

    // Stopped elsewhere (the menu): the button follows without acting.
    delegate_->playPauseItem()->trigger();
    EXPECT_FALSE(playPause->isChecked());
    EXPECT_FALSE(controls.showsPauseImage());
    EXPECT_FALSE(view().isPlaying());

    view().setIsPlaying(true);
    QTest::mouseClick(controls.stepForwardButton(), Qt::LeftButton);
    EXPECT_FALSE(view().isPlaying());
    // One step from 0 at the default delta of 2 gives 2.0.
    EXPECT_EQ(view().time(), 2.0f);
    QTest::mouseClick(controls.stepBackButton(), Qt::LeftButton);
    EXPECT_EQ(view().time(), 0.0f);
    EXPECT_TRUE(controls.stepForwardButton()->autoRepeat());
    EXPECT_EQ(controls.stepForwardButton()->autoRepeatDelay(), 250);
    EXPECT_EQ(controls.stepForwardButton()->autoRepeatInterval(), 20);

    // Scrubbing: the slider is 0 to 100 percent of the first pass; "5" ends it at 464.
    view().setIsPlaying(true);
    ValueSlider* slider = controls.slider();
    // Half of the slider's range is half of "5"'s first pass: 464 / 2 = 232. Setting the slider
    // also pauses the view.
    slider->setValue(slider->maximum() / 2);
    EXPECT_FALSE(view().isPlaying());
    EXPECT_EQ(view().time(), 232.0f);
    // The view moves the slider at each frame.
    view().incrementTime();
    view().nextFrame();
    // After a frame, the slider shows the view's normalized time.
    EXPECT_FLOAT_EQ(slider->floatValue(), view().normalizedTime());

    // Space toggles from the panel; other keys do nothing.
    QTest::keyClick(controls.window(), Qt::Key_Space);
    EXPECT_TRUE(view().isPlaying());
    // Space set the view playing, and a following A key must leave it playing.
    QTest::keyClick(controls.window(), Qt::Key_A);
    EXPECT_TRUE(view().isPlaying());
}

TEST_F(ControlsPanel, FollowsTheWindowThatBecomesMain) {
    start();
    JuggleDocument* first = document_;
    delegate_->showControls();
    auto& controls = ControlsWindowController::sharedWindowController();
    first->view().setIsPlaying(true);
    JuggleDocument* second = delegate_->newDocument();
    makeMain(second);
    // The first window plays, but the button shows the new window, which does not.
    EXPECT_FALSE(controls.playPauseButton()->isChecked());
    EXPECT_EQ(delegate_->playPauseItem()->text(), AppDelegate::kPlayTitle);

    QTest::mouseClick(controls.playPauseButton(), Qt::LeftButton);
    EXPECT_TRUE(second->view().isPlaying());
    second->view().setIsPlaying(false);
    makeMain(first);
    EXPECT_TRUE(controls.playPauseButton()->isChecked());
    EXPECT_EQ(delegate_->playPauseItem()->text(), AppDelegate::kPauseTitle);
    // With the first window in front, a click pauses only the first window. The second was already
    // paused.
    QTest::mouseClick(controls.playPauseButton(), Qt::LeftButton);
    EXPECT_FALSE(first->view().isPlaying());
    EXPECT_FALSE(second->view().isPlaying());
}

// --- Settings

TEST_F(SettingsPanel, PlacementAndSlidersFollowTheCurrentView) {
    start();
    JuggleDocument* first = document_;
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    PanelWindow* panel = settings.window();
    const QSizeF screen = mainScreenSize();
    // The position scales with the screen. On an 800 by 600 screen, x is 575 + 35 = 610 and y is
    // 551 − 35 = 516, each within one pixel.
    EXPECT_NEAR(panel->frameTopLeftPoint().x(), screen.width() * 575 / 800 + 35, 1.0);
    EXPECT_NEAR(panel->frameTopLeftPoint().y(), screen.height() * 551 / 600 - 35, 1.0);
    // The first size, or wider where the values and options need it.
    EXPECT_GE(panel->width(), 161);
    EXPECT_GE(panel->height(), 233);

    ValueSlider* speed = settings.speedSlider();
    EXPECT_EQ(speed->floatValue(), 3.125f);  // beats a second: 2 units a frame
    EXPECT_LE(speed->minValue(), 3.125);
    EXPECT_GE(speed->maxValue(), 3.125);
    EXPECT_EQ(settings.zoomSlider()->floatValue(), view().unitSide());

    // The slider's middle is half of the maximum speed, and the delta is that speed times 0.64.
    // With a maximum of 12.5, that gives 6.25 beats/s and a delta of 4.0.
    speed->setValue(speed->maximum() / 2);
    EXPECT_FLOAT_EQ(first->view().beatsPerSecond(), static_cast<float>(speed->maxValue() / 2));
    EXPECT_FLOAT_EQ(first->view().deltaTime(), static_cast<float>(speed->maxValue() / 2 * 0.64));
    settings.zoomSlider()->setValue(settings.zoomSlider()->minimum());
    // The zoom slider's minimum maps to a unit side of 0.5.
    EXPECT_EQ(first->view().unitSide(), 0.5f);

    // A window opened later starts at the speed last chosen.
    JuggleDocument* second = delegate_->newDocument();
    makeMain(second);
    // A new window takes the last chosen speed, while the zoom slider shows that window's own unit
    // side.
    EXPECT_EQ(speed->floatValue(), first->view().beatsPerSecond());
    EXPECT_EQ(settings.zoomSlider()->floatValue(), second->view().unitSide());
    makeMain(first);
    EXPECT_EQ(settings.zoomSlider()->floatValue(), 0.5f);
}

// The panel shows the window's own speed and zoom whatever other views do: the offscreen
// view of an export, or a window behind that zooms to fit.
TEST_F(SettingsPanel, ShowsOnlyTheCurrentViewsSpeedAndZoom) {
    start();
    delegate_->showSettings();
    delegate_->showControls();
    auto& settings = SettingsWindowController::sharedWindowController();
    ValueSlider* time = ControlsWindowController::sharedWindowController().slider();
    // Moved as a user moves them: speed 6.25 of 0..12.5 in 1000 steps, zoom 0.7 of 0.5..1.5
    // in 1400.
    settings.speedSlider()->setValue(500);
    settings.zoomSlider()->setValue(280);
    ASSERT_EQ(settings.speedValue()->text(), "6.25 beats/s");
    ASSERT_EQ(settings.zoomValue()->text(), QStringLiteral("0.70\u00d7"));
    const float speed = view().beatsPerSecond();
    const float zoom = view().unitSide();
    // The clock is set to 25 and a frame is drawn, so the time slider reads 25 before the export
    // runs.
    view().setNormalizedTime(25.0f);
    view().nextFrame();
    auto expectWindowsValues = [&](const char* after) {
        EXPECT_EQ(settings.speedValue()->text(), "6.25 beats/s") << after;
        EXPECT_EQ(settings.zoomValue()->text(), QStringLiteral("0.70\u00d7")) << after;
        EXPECT_EQ(settings.speedSlider()->floatValue(), speed) << after;
        EXPECT_EQ(settings.zoomSlider()->floatValue(), zoom) << after;
    };

    // The export runs on the current view and writes a GIF into the test home.
    const Result<ExportEnd> exported =
        exportAnimationTo(view(), home_.path() + "/five.gif", nullptr);
    ASSERT_TRUE(exported) << exported.why();
    EXPECT_EQ(exported.value(), ExportEnd::Written);
    EXPECT_TRUE(QFileInfo::exists(home_.path() + "/five.gif"));
    expectWindowsValues("an export");
    EXPECT_FLOAT_EQ(time->floatValue(), 25.0f) << "the time slider keeps the window's clock";

    // The window behind zooms, plays and draws a frame, while the panels must keep showing the
    // paused window in front.
    JuggleDocument* behind = delegate_->newDocument();
    makeMain(document_);
    behind->view().setUnitSide(1.3f);
    behind->view().zoomToFit();
    behind->view().setIsPlaying(true);
    behind->view().nextFrame();
    expectWindowsValues("a window behind");
    EXPECT_FALSE(ControlsWindowController::sharedWindowController().playPauseButton()->isChecked());
    EXPECT_EQ(delegate_->playPauseItem()->text(), AppDelegate::kPlayTitle) << "a window behind";
}

// Chosen from the menu opened with the mouse, the juggled hand-over is kept between runs and the
// next siteswap chosen while playing takes over through its bridge, named in the title.
// The speed, the slow motion and the sounds, chosen in the panel or the Animation menu, show
// in both, act on the window in front and are where they were at the next start.
TEST_F(SettingsPanel, SpeedSlowMotionAndSoundsAreSharedWithTheMenuAndKeptBetweenRuns) {
    start();
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    PracticeMenu& menu = *delegate_->practiceMenu();
    EXPECT_FALSE(settings.clicksBox()->isChecked()) << "off until chosen";
    EXPECT_FALSE(settings.metronomeBox()->isChecked());
    EXPECT_FALSE(PracticeSounds::clicksAtCatches() || PracticeSounds::metronome());
    EXPECT_EQ(settings.slowMotionMenu()->currentIndex(), 0);

    settings.speedSlider()->setValue(400);  // 5 of 0..12.5 in 1000 steps
    EXPECT_EQ(view().beatsPerSecond(), 5.0f);
    // The item at index 2 is the quarter speed, as the next check shows.
    menu.slowMotionItems().at(2)->trigger();
    EXPECT_EQ(view().slowMotion(), 0.25f);
    // The delta is 5 × 0.64 × 0.25 = 0.8.
    EXPECT_EQ(view().deltaTime(), 0.8f) << "5 beats a second at a quarter: 0.8 units a frame";
    EXPECT_EQ(settings.slowMotionMenu()->currentIndex(), 2);
    EXPECT_EQ(settings.speedValue()->text(), "5 beats/s") << "the speed is not slowed";
    QTest::mouseClick(settings.clicksBox(), Qt::LeftButton);
    EXPECT_TRUE(PracticeSounds::clicksAtCatches());
    menu.metronomeItem()->trigger();
    EXPECT_TRUE(PracticeSounds::metronome());
    EXPECT_TRUE(settings.metronomeBox()->isChecked());
    menu.showState();
    EXPECT_TRUE(menu.clicksItem()->isChecked());
    EXPECT_TRUE(menu.slowMotionItems().at(2)->isChecked());

    // The controller is released and the static speed and sounds are reset to their defaults, so
    // anything read after the next start must come from the stored settings.
    stop();
    SettingsWindowController::releaseSharedWindowController();
    JuggleView::setStartSpeed(JuggleView::kNormalBeatsPerSecond, 1.0f);
    PracticeSounds::setClicksAtCatches(false);
    PracticeSounds::setMetronome(false);
    start();
    EXPECT_EQ(view().beatsPerSecond(), 5.0f);
    EXPECT_EQ(view().slowMotion(), 0.25f);
    EXPECT_EQ(view().deltaTime(), 0.8f);
    EXPECT_TRUE(PracticeSounds::clicksAtCatches());
    EXPECT_TRUE(PracticeSounds::metronome());
    delegate_->showSettings();
    auto& again = SettingsWindowController::sharedWindowController();
    EXPECT_EQ(again.speedSlider()->floatValue(), 5.0f);
    EXPECT_EQ(again.slowMotionMenu()->currentIndex(), 2);
    EXPECT_TRUE(again.clicksBox()->isChecked());
    EXPECT_TRUE(again.metronomeBox()->isChecked());
    // Back to normal speed keeps the slow motion: the juggler's pace and the slowing are apart.
    QTest::mouseClick(again.normalSpeedButton(), Qt::LeftButton);
    // At the normal 3.125 beats/s, still at a quarter speed, the delta is 3.125 × 0.64 × 0.25 =
    // 0.5.
    EXPECT_EQ(view().deltaTime(), 0.5f);
    // Both sounds are turned off again, one by a mouse click and one by click().
    QTest::mouseClick(again.clicksBox(), Qt::LeftButton);
    again.metronomeBox()->click();
    EXPECT_FALSE(PracticeSounds::clicksAtCatches() || PracticeSounds::metronome());
}

TEST_F(SettingsPanel, JuggledHandOverIsChosenKeptAndUsedByTheList) {
    start();
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    QComboBox* menu = settings.handOverMenu();
    // The default hand-over is Glide, both in the menu and in the controller's static value.
    EXPECT_EQ(menu->currentText(), "Glide");
    EXPECT_EQ(SettingsWindowController::handOver(), JuggleView::HandOver::Glide);

    QTest::mouseClick(menu, Qt::LeftButton);
    QAbstractItemView* items = menu->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
    // The open menu takes keys: down to "Juggled", Return to choose it.
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(menu->currentText(), "Juggled");
    EXPECT_EQ(SettingsWindowController::handOver(), JuggleView::HandOver::Juggled);
    // The choice is stored in QSettings under "HandOver", which is how it is kept between runs.
    EXPECT_EQ(QSettings().value("HandOver").toString(), "Juggled");

    makeMain(document_);
    view().setIsPlaying(true);
    // 771 is entered while the view plays, so it waits for a juggled transition rather than being
    // installed at once.
    enter("771");
    ASSERT_TRUE(view().willTransition());
    EXPECT_TRUE(std::dynamic_pointer_cast<JuggledTransition>(view().transition()));
    ASSERT_TRUE(stepUntil([&] { return view().isTransitioning(); }));
    // During the bridge, the window title names both patterns.
    EXPECT_TRUE(document_->windowTitle().startsWith("5 to 771"))
        << document_->windowTitle().toStdString();
    ASSERT_TRUE(stepUntil([&] { return !view().isTransitioning(); }));
    EXPECT_EQ(document_->windowTitle(), "771");
    EXPECT_EQ(toolkit_.onStack(), 0);
}

TEST_F(SettingsPanel, ZoomSliderRangeAndTicks) {
    start();
    ZoomSlider* zoom = SettingsWindowController::sharedWindowController().zoomSlider();
    EXPECT_EQ(zoom->minValue(), 0.5);
    EXPECT_EQ(zoom->maxValue(), 1.5);
    // Fifteen ticks over 0.5 to 1.5 leave 1/14 between ticks, so halfway between the first two
    // ticks is 1/28 above 0.5.
    EXPECT_EQ(zoom->numberOfTickMarks(), 15);
    EXPECT_EQ(zoom->tickPosition(), QSlider::TicksBelow);
    EXPECT_TRUE(zoom->hasTracking());
    // Between the ticks: a value 0.5 + 1/28 lies halfway from the first tick to the second.
    zoom->setValue(50);
    EXPECT_NEAR(view().unitSide(), 0.5 + 1.0 / 28, 1e-6);
}

// WHEN the speed slider is taken to its left end, by a drag, the Home key or a press of the
// groove left of the knob THEN the view still moves: the scale's 0 gives the least speed.
TEST_F(SettingsPanel, TheSpeedSliderAtItsLeftEndStillMoves) {
    start();
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    ValueSlider* speed = settings.speedSlider();
    ASSERT_EQ(speed->minValue(), 0.0) << "ticks on whole speeds";
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"drag",
         [speed] {
             // The press is on the knob at a quarter of the width, and the drag ends 50 pixels
             // past the slider's left edge.
             const QPoint knob(speed->width() / 4, speed->height() / 2);
             QTest::mousePress(speed, Qt::LeftButton, Qt::NoModifier, knob);
             QTest::mouseMove(speed, QPoint(-50, speed->height() / 2));
             QTest::mouseRelease(speed, Qt::LeftButton, Qt::NoModifier,
                                 QPoint(-50, speed->height() / 2));
         }},
        {"home key", [speed] { QTest::keyClick(speed, Qt::Key_Home); }},
        {"page steps",
         [speed] {
             for (int i = 0; i < 12; ++i) {
                 speed->triggerAction(QAbstractSlider::SliderPageStepSub);
             }
         }},
        {"from code", [&settings] { settings.slideSpeed(0.0f); }},
    };
    view().setIsPlaying(true);
    for (const auto& [how, toLeftEnd] : ways) {
        // Each way starts from the normal speed, so each of them has to move the slider itself.
        settings.normalSpeed();
        toLeftEnd();
        // A user's move goes to the end of the scale; a speed given from code is shown where
        // it lies on it.
        EXPECT_EQ(speed->value(), std::string_view(how) == "from code" ? 5 : 0) << how;
        EXPECT_FLOAT_EQ(view().beatsPerSecond(), SettingsWindowController::kLeastSpeed) << how;
        EXPECT_EQ(speed->floatValue(), view().beatsPerSecond()) << how;
        EXPECT_EQ(settings.speedValue()->text(), "0.0625 beats/s") << how;
        const float before = view().time();
        // A frame at the least speed must still move the clock forward.
        view().nextFrame(view().frameTimer());
        EXPECT_GT(view().time(), before) << how;
    }
}

TEST_F(SettingsPanel, DraggingTheZoomSliderFreezesTheClockUntilTheRelease) {
    start();
    delegate_->showSettings();
    ZoomSlider* zoom = SettingsWindowController::sharedWindowController().zoomSlider();
    view().setIsPlaying(true);
    view().setDeltaTime(3.0f);
    const QPoint handle(zoom->width() / 2, zoom->height() / 2);
    QTest::mousePress(zoom, Qt::LeftButton, Qt::NoModifier, handle);
    // The press alone sets the delta to 0, before any move of the slider.
    EXPECT_EQ(view().deltaTime(), 0.0f);
    const float frozenAt = view().time();
    view().nextFrame(view().frameTimer());
    view().nextFrame(view().frameTimer());
    // Two frames drawn while the slider is held leave the time where it froze.
    EXPECT_EQ(view().time(), frozenAt);
    QTest::mouseMove(zoom, QPoint(zoom->width() / 4, zoom->height() / 2));
    QTest::mouseRelease(zoom, Qt::LeftButton, Qt::NoModifier,
                        QPoint(zoom->width() / 4, zoom->height() / 2));
    // The release restores the delta of 3, and the view is still playing.
    EXPECT_EQ(view().deltaTime(), 3.0f);
    EXPECT_TRUE(view().isPlaying());
}

TEST_F(SettingsPanel, SpaceOnThePanelToggles) {
    start();
    delegate_->showSettings();
    // Space goes to the Settings window itself, with no document in front.
    QTest::keyClick(SettingsWindowController::sharedWindowController().window(), Qt::Key_Space);
    EXPECT_TRUE(view().isPlaying());
}

TEST_F(SettingsPanel, PanelFramesAreKeptBetweenRuns) {
    start();
    delegate_->showSettings();
    delegate_->showControls();
    // The frames are changed only after both panels are shown, so the panels exist and are visible
    // when the app stops.
    SettingsWindowController::sharedWindowController().window()->move(40, 50);
    ControlsWindowController::sharedWindowController().window()->move(70, 300);
    ControlsWindowController::sharedWindowController().window()->resize(300, 60);
    stop();
    start();
    delegate_->showSettings();
    delegate_->showControls();
    // After stop and start, both positions and the Controls size come back as they were set.
    EXPECT_EQ(SettingsWindowController::sharedWindowController().window()->pos(), QPoint(40, 50));
    EXPECT_EQ(ControlsWindowController::sharedWindowController().window()->pos(), QPoint(70, 300));
    EXPECT_EQ(ControlsWindowController::sharedWindowController().window()->size(), QSize(300, 60));
}

}  // namespace

namespace {

TEST_F(Shell, ThePanelsOpenAtQuitOpenAgainAtTheNextStartInTheirPlaces) {
    start();
    delegate_->showControls();
    delegate_->showDiagram();
    delegate_->showSettings();
    // Settings is closed before quitting and must stay closed at the next start.
    SettingsWindowController::sharedWindowController().window()->close();
    ControlsWindowController::sharedWindowController().window()->move(70, 300);
    stop();
    start();
    EXPECT_TRUE(ControlsWindowController::sharedWindowController().isVisible());
    EXPECT_TRUE(DiagramWindowController::sharedWindowController().isVisible());
    // exists() is checked first, so the assertion also holds when no Settings controller was made
    // at the start.
    EXPECT_FALSE(SettingsWindowController::exists() &&
                 SettingsWindowController::sharedWindowController().isVisible())
        << "closed before quitting";
    EXPECT_EQ(ControlsWindowController::sharedWindowController().window()->pos(), QPoint(70, 300));
    // The list panel is shown at the start as well.
    EXPECT_TRUE(list().isVisible());

    // Closed at the next quit: closed at the start after.
    ControlsWindowController::sharedWindowController().window()->close();
    stop();
    start();
    // Closing Controls before the second quit keeps it closed at the following start, while
    // Diagram still reopens.
    EXPECT_FALSE(ControlsWindowController::exists() &&
                 ControlsWindowController::sharedWindowController().isVisible());
    EXPECT_TRUE(DiagramWindowController::sharedWindowController().isVisible());
}

TEST(ValueSliderTest, ReadsBackWhatWasSetQuietlyAndSendsTheUsersMoves) {
    // The range is 0 to 100 in 10000 steps, so 50 sits at position 5000.
    ValueSlider slider(0.0, 100.0, 10000);
    std::vector<float> sent;
    slider.onAction = [&](float value) { sent.push_back(value); };
    slider.setFloatValue(50.0f);
    EXPECT_EQ(slider.floatValue(), 50.0f);
    EXPECT_EQ(slider.value(), 5000);
    // The clock runs past the end after the first pass: the knob stands at the end.
    slider.setFloatValue(200.0f);
    EXPECT_EQ(slider.floatValue(), 200.0f);
    EXPECT_EQ(slider.value(), slider.maximum());
    EXPECT_TRUE(sent.empty()) << "values set from code are no user's move";
    // A plain setValue counts as a user's move and sends 2500 / 10000 × 100 = 25.
    slider.setValue(2500);
    EXPECT_EQ(sent, std::vector<float>{25.0f});
    EXPECT_EQ(slider.floatValue(), 25.0f);
    // The views hold it weakly: once it has gone, the adapter reads 0 and ignores values.
    auto* owned = new ValueSlider(0.0, 100.0);
    TimeSliderAdapter adapter(owned);
    adapter.setFloatValue(10.0f);
    EXPECT_EQ(adapter.floatValue(), 10.0f);
    delete owned;
    adapter.setFloatValue(20.0f);
    // Once the slider is deleted, the adapter reads 0 and drops the value of 20.
    EXPECT_EQ(adapter.floatValue(), 0.0f);
}

}  // namespace
