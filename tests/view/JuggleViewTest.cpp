#include "view/JuggleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "fakes/FakePlatform.h"
#include "platform/NotificationCenter.h"
#include "transition/RoutinePattern.h"

namespace {

std::shared_ptr<SiteSwap> make(const char* sequence) {
    auto s = SiteSwap::initWithSequence(sequence);
    EXPECT_TRUE(s) << sequence;
    return s;
}

// GIVEN a fresh 640 x 480 view on the recording toolkit, with every notification counted.
class JuggleViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto name :
             {UpdateSiteSwapNotification, UpdateControlsNotification, UpdateSettingsNotification}) {
            tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const platform::Notification& n) {
                    posted.push_back(n.name);
                    senders.push_back(n.object);
                }));
        }
        view = std::make_unique<JuggleView>(Rect{{0, 0}, 640, 480});
        posted.clear();
        senders.clear();
    }
    void TearDown() override { platform::setCurrentView(nullptr); }

    void stepTo(float t) {
        while (view->time() < t) {
            view->incrementTime();
        }
    }
    // One step back to 0 and one forward to t.
    void setClock(float t) {
        const float step = view->deltaTime();
        view->setDeltaTime(1.0e6f);
        view->decrementTime();
        view->setDeltaTime(t);
        view->incrementTime();
        view->setDeltaTime(step);
    }
    int postedCount(std::string_view name) const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), std::string(name)));
    }

    fakes::FakeToolkit toolkit;
    std::unique_ptr<JuggleView> view;
    std::vector<std::string> posted;
    std::vector<platform::View*> senders;

  private:
    std::vector<platform::ObserverToken> tokens_;
};

// ---------------------------------------------------------------- construction

TEST_F(JuggleViewTest, StartsSteadyWithFivePausedAtTimeZero) {
    ASSERT_TRUE(view->siteSwap());
    EXPECT_EQ(view->siteSwap()->sequence(), "5");
    EXPECT_EQ(view->title(), "5");
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FALSE(view->willTransition());
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(view->transition(), nullptr);
    EXPECT_EQ(view->time(), 0.0f);
    EXPECT_EQ(view->deltaTime(), 2.0f);
    EXPECT_EQ(view->ballRectManagers().size(), 5u);
    EXPECT_EQ(view->handRectManagers().size(), 2u);
    EXPECT_TRUE(view->isOpaque());
    EXPECT_TRUE(view->acceptsFirstResponder());
    EXPECT_EQ(view->frameTimer(), nullptr);
    // Zoomed to fit: the scale is the unit size and the bounds are centred.
    EXPECT_EQ(view->scaleX(), static_cast<double>(view->unitSide()));
    const Rect b = view->bounds();
    EXPECT_EQ(b.origin, (Point{-b.width / 2, -64}));
}

TEST_F(JuggleViewTest, BallColoursAreTheEighteenInOrder) {
    const auto& c = view->colors();
    ASSERT_EQ(c.size(), 18u);
    EXPECT_EQ(c[0], platform::named::blue);
    EXPECT_EQ(c[1], (platform::Color{1.0f, 0.9725f, 0.0f, 1.0f}));
    EXPECT_EQ(c[2], platform::named::red);
    EXPECT_EQ(c[13], (platform::Color{0.392f, 0.584f, 0.929f, 1.0f}));
    EXPECT_EQ(c[17], platform::named::black);
    for (const auto& colour : c) {
        EXPECT_EQ(colour.alpha, 1.0f);
    }
}

TEST_F(JuggleViewTest, ActivationStartsATwentyMillisecondTimerThatStopsWithTheView) {
    view->awakeFromNib();
    ASSERT_EQ(toolkit.timers.size(), 1u);
    EXPECT_EQ(toolkit.timers[0]->seconds(), 0.02);
    EXPECT_TRUE(toolkit.timers[0]->isResting()) << "paused, the view has nothing to tick for";
    view->setIsPlaying(true);
    EXPECT_FALSE(toolkit.timers[0]->isResting());
    toolkit.timers[0]->fire();
    EXPECT_EQ(view->time(), 2.0f);
    view->setIsPlaying(false);
    EXPECT_TRUE(toolkit.timers[0]->isResting());
    view->setIsPlaying(true);
    EXPECT_FALSE(toolkit.timers[0]->isResting());
    view.reset();
    EXPECT_TRUE(toolkit.timers.empty());
}

// ---------------------------------------------------------------- the hand-over

TEST_F(JuggleViewTest, FiveToThreeAtTenSwitchesTwiceWithTitlesAndClockConverted) {
    view->setIsPlaying(true);
    stepTo(10.0f);
    const auto three = make("3");
    view->setPattern(three);

    // WHEN armed: the old siteswap keeps playing under its own title.
    ASSERT_TRUE(view->willTransition());
    const auto transition = view->transition();
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->endSiteSwap1(), 160.0f);
    EXPECT_EQ(transition->startTransition(), 128.0f);
    EXPECT_EQ(transition->endTransition(), 352.0f);
    EXPECT_EQ(transition->startSiteSwap2(), 256.0f);
    EXPECT_EQ(view->title(), "5");
    EXPECT_EQ(view->time(), 10.0f);
    EXPECT_EQ(view->needsWaitCursor(), 5);
    EXPECT_GE(view->ballRectManagers().size(), static_cast<size_t>(transition->numberOfBalls()));

    // THEN 160 itself does not switch; 162 enters the transition at 130.
    stepTo(160.0f);
    EXPECT_TRUE(view->willTransition());
    EXPECT_EQ(view->title(), "5");
    view->incrementTime();
    EXPECT_TRUE(view->isTransitioning());
    EXPECT_FALSE(view->willTransition());
    EXPECT_EQ(view->time(), 130.0f);
    EXPECT_EQ(view->title(), "5 to 3");
    EXPECT_EQ(view->pattern(), std::static_pointer_cast<JPattern>(transition));

    // 352 does not switch; 354 enters "3" at 258.
    stepTo(352.0f);
    EXPECT_TRUE(view->isTransitioning());
    view->incrementTime();
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_EQ(view->time(), 258.0f);
    EXPECT_EQ(view->title(), "3");
    EXPECT_EQ(view->pattern(), std::static_pointer_cast<JPattern>(three));
    EXPECT_EQ(view->transition(), nullptr);
}

TEST_F(JuggleViewTest, ChoosingWhileTransitioningIsIgnoredAndWhilePendingReplaces) {
    view->setIsPlaying(true);
    stepTo(10.0f);
    view->setPattern(make("3"));
    const auto first = view->transition();
    stepTo(20.0f);
    const auto four = make("4");
    view->setPattern(four);
    ASSERT_TRUE(view->willTransition());
    EXPECT_NE(view->transition(), first);
    EXPECT_EQ(view->transition()->nextSiteSwap(), four);
    EXPECT_EQ(view->siteSwap()->sequence(), "5");  // still built from the old siteswap

    stepTo(view->transition()->endSiteSwap1() + 1.0f);
    ASSERT_TRUE(view->isTransitioning());
    const auto running = view->transition();
    const float t = view->time();
    view->setPattern(make("531"));
    EXPECT_EQ(view->transition(), running);
    EXPECT_EQ(view->time(), t);
    EXPECT_EQ(view->title(), "5 to 4");
}

TEST_F(JuggleViewTest, ChoosingWhilePausedInstallsAtOnce) {
    stepTo(40.0f);
    view->setPattern(make("531"));
    EXPECT_FALSE(view->willTransition());
    EXPECT_EQ(view->transition(), nullptr);
    EXPECT_EQ(view->title(), "531");
    EXPECT_EQ(view->time(), 0.0f);
    EXPECT_EQ(postedCount(UpdateSettingsNotification), 1);  // zoomed to fit
}

TEST_F(JuggleViewTest, ClearingThePatternLeavesAnEmptyViewThatDoesNothing) {
    view->setPattern(nullptr);
    EXPECT_EQ(view->pattern(), nullptr);
    EXPECT_EQ(view->title(), " ");
    EXPECT_TRUE(view->wholeMarked());
    view->clearMarks();
    view->nextFrame();
    EXPECT_FALSE(view->needsDisplay());
    EXPECT_EQ(view->normalizedTime(), 0.0f);
    view->setNormalizedTime(50.0f);
    EXPECT_EQ(view->time(), 0.0f);
    view->zoomToFit();
    EXPECT_EQ(postedCount(UpdateSettingsNotification), 0);
}

// A direct replacement must not leave a hand-over behind: a pending one would later fire
// into a siteswap no longer chosen, a running one is a pattern the view has let go of.
TEST_F(JuggleViewTest, DirectReplacementCancelsAPendingHandOver) {
    view->setIsPlaying(true);
    stepTo(10.0f);
    view->setPattern(make("3"));
    view->armWaitCursors({"wait", 8, 8}, 6);
    view->setIsPlaying(false);
    view->setPattern(make("4"));

    EXPECT_EQ(view->transition(), nullptr);
    EXPECT_FALSE(view->willTransition());
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_TRUE(toolkit.stack.empty());
    stepTo(400.0f);
    EXPECT_EQ(view->title(), "4");
    EXPECT_EQ(view->siteSwap()->sequence(), "4");
}

TEST_F(JuggleViewTest, ClearingCancelsARunningHandOver) {
    view->setIsPlaying(true);
    stepTo(10.0f);
    view->setPattern(make("3"));
    view->armWaitCursors({"wait", 8, 8}, 6);
    stepTo(170.0f);
    ASSERT_TRUE(view->isTransitioning());

    view->setPattern(nullptr);
    EXPECT_EQ(view->pattern(), nullptr);
    EXPECT_EQ(view->transition(), nullptr);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_TRUE(toolkit.stack.empty());
    view->incrementTime();  // no transition left to end
    EXPECT_EQ(view->title(), " ");
}

// ---------------------------------------------------------------- wait cursors

TEST_F(JuggleViewTest, WaitCursorsArePoppedFiveThenTheRestWhenTheHandOverEnds) {
    view->setIsPlaying(true);
    EXPECT_FALSE(view->armWaitCursors({"wait", 8, 8}, 6));  // nothing armed yet
    EXPECT_TRUE(toolkit.stack.empty());

    view->setPattern(make("3"));
    ASSERT_TRUE(view->armWaitCursors({"wait", 8, 8}, 6));
    EXPECT_EQ(toolkit.stack.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        view->incrementTime();
    }
    EXPECT_EQ(toolkit.count("pop"), 5);
    EXPECT_EQ(toolkit.stack.size(), 1u);  // the wait still shows
    view->incrementTime();
    EXPECT_EQ(toolkit.count("pop"), 5);

    stepTo(view->transition()->endSiteSwap1() + 1.0f);
    stepTo(view->transition()->endTransition() + 1.0f);
    EXPECT_FALSE(view->isTransitioning());
    EXPECT_TRUE(toolkit.stack.empty());
    EXPECT_EQ(toolkit.log.back(), "arrow");
}

TEST_F(JuggleViewTest, ReplacingAPendingTransitionPopsItsCursorsFirst) {
    view->setIsPlaying(true);
    view->setPattern(make("3"));
    view->armWaitCursors({"wait", 8, 8}, 6);
    view->setPattern(make("4"));
    EXPECT_TRUE(toolkit.stack.empty());
    view->armWaitCursors({"moof", 8, 8}, 6);
    EXPECT_EQ(toolkit.stack.size(), 6u);
    EXPECT_EQ(view->needsWaitCursor(), 5);

    view.reset();  // a window closed mid-hand-over takes its cursors along
    EXPECT_TRUE(toolkit.stack.empty());
}

// ---------------------------------------------------------------- clock

TEST_F(JuggleViewTest, SteppingBackStopsAtZeroOrAtTheTransitionStart) {
    view->setDeltaTime(1.0f);
    view->incrementTime();
    view->setDeltaTime(2.0f);
    view->decrementTime();
    EXPECT_EQ(view->time(), 0.0f);
    EXPECT_EQ(view->snapTime(), 0.0f);

    view->setIsPlaying(true);
    view->setPattern(make("3"));
    stepTo(162.0f);
    ASSERT_TRUE(view->isTransitioning());
    view->setDeltaTime(1000.0f);
    view->decrementTime();
    EXPECT_EQ(view->time(), view->transition()->startTransition());
    EXPECT_TRUE(view->isTransitioning());
}

TEST_F(JuggleViewTest, SliderMapping) {
    // "5" loops from 144 to 464.
    ASSERT_EQ(view->pattern()->endLoop(), 464.0f);
    struct Case {
        float time;
        float percent;
    };
    for (const Case& c : {Case{232.0f, 50.0f}, Case{928.0f, 200.0f}, Case{0.0f, 0.0f}}) {
        setClock(c.time);
        EXPECT_EQ(view->normalizedTime(), c.percent) << c.time;
    }
    view->setDeltaTime(2.0f);
    view->setNormalizedTime(50.0f);
    EXPECT_EQ(view->time(), 232.0f);

    setClock(10.0f);
    view->setIsPlaying(true);
    view->setPattern(make("3"));  // the transition runs from 128 to 352
    stepTo(162.0f);
    ASSERT_TRUE(view->isTransitioning());
    view->setNormalizedTime(50.0f);
    EXPECT_EQ(view->time(), 240.0f);
    EXPECT_EQ(view->normalizedTime(), 50.0f);
}

TEST_F(JuggleViewTest, SliderSnapsToTheLastSteppedTimeWithinOneUnit) {
    view->setDeltaTime(10.0f);
    view->incrementTime();
    ASSERT_EQ(view->snapTime(), 10.0f);
    const auto percentFor = [](float t) { return t * 100.0f / 464.0f; };
    for (float t : {10.6f, 9.2f, 10.0f}) {
        view->setNormalizedTime(percentFor(t));
        EXPECT_EQ(view->time(), 10.0f) << t;
    }
    view->setNormalizedTime(percentFor(11.5f));
    EXPECT_NEAR(view->time(), 11.5f, 1e-4);
    EXPECT_EQ(view->snapTime(), 10.0f);
}

TEST_F(JuggleViewTest, SliderMovesAPendingSwitchIntoTheSecondPass) {
    view->setIsPlaying(true);
    stepTo(10.0f);
    view->setPattern(make("3"));
    for (const auto& [before, after] :
         {std::pair{160.0f, 480.0f}, std::pair{800.0f, 480.0f}, std::pair{480.0f, 480.0f}}) {
        view->transition()->setEndSiteSwap1(before);
        view->setNormalizedTime(100.0f);
        EXPECT_EQ(view->transition()->endSiteSwap1(), after) << before;
        EXPECT_TRUE(view->willTransition()) << before;  // 464 is before the switch
    }
}

TEST_F(JuggleViewTest, PlayingNotifiesOnChangeOnlyAndSpaceToggles) {
    view->setIsPlaying(false);
    EXPECT_TRUE(posted.empty());
    view->keyDown({" "});
    EXPECT_TRUE(view->isPlaying());
    EXPECT_EQ(posted, std::vector<std::string>{std::string(UpdateControlsNotification)});
    EXPECT_EQ(senders.back(), view.get());
    for (const char* key : {"a", "  ", "", "\r"}) {
        view->keyDown({key});
        EXPECT_TRUE(view->isPlaying()) << key;
    }
    view->keyDown({" "});
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(postedCount(UpdateControlsNotification), 2);
}

// An export's view tells no panel of itself and leaves the shared time slider alone, through
// construction, zooms, playing and a whole hand-over.
TEST_F(JuggleViewTest, AnOffscreenViewPostsNothingAndMovesNoSlider) {
    auto slider = std::make_shared<fakes::FakeSlider>();
    JuggleView::staticSlider(slider);
    JuggleView offscreen(Rect{{0, 0}, 320, 240}, JuggleView::Shown::Offscreen);
    offscreen.awakeFromNib();
    offscreen.zoomToFit();
    offscreen.setIsPlaying(true);
    offscreen.setPattern(make("97531"));
    for (int frame = 0;
         frame < 5000 && (offscreen.transitionInProgress() || offscreen.zoomTarget() > 0);
         ++frame) {
        offscreen.nextFrame(offscreen.frameTimer());
    }
    EXPECT_EQ(offscreen.title(), "97531");
    offscreen.setIsPlaying(false);
    offscreen.updateSiteSwap();
    offscreen.updateSettings();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(slider->sets, 0);
}

TEST_F(JuggleViewTest, BecomingMainPostsAllThreeAndRestoresTheSteadyTitle) {
    auto slider = std::make_shared<fakes::FakeSlider>();
    JuggleView::staticSlider(slider);
    view->setTitle("other");
    view->windowDidBecomeMain();
    EXPECT_EQ(posted, (std::vector<std::string>{std::string(UpdateSiteSwapNotification),
                                                std::string(UpdateControlsNotification),
                                                std::string(UpdateSettingsNotification)}));
    EXPECT_EQ(view->title(), "5");
    EXPECT_EQ(slider->value, 0.0f);

    view->setIsPlaying(true);
    view->setPattern(make("3"));
    view->setTitle("kept");
    view->windowDidBecomeMain();
    EXPECT_EQ(view->title(), "kept");  // a hand-over keeps its own title
    slider.reset();
    EXPECT_EQ(JuggleView::staticSlider(), nullptr);  // held weakly
}

// ---------------------------------------------------------------- frames and damage

// Settles the two re-centring frame updates so later ones show only motion.
class FrameTest : public JuggleViewTest {
  protected:
    void SetUp() override {
        JuggleViewTest::SetUp();
        view->nextFrame();
        view->clearMarks();
    }
};

TEST_F(JuggleViewTest, TheFirstTwoFramesRecentreTheBounds) {
    // During construction the bounds were uncentred and previousBounds all zero.
    EXPECT_EQ(view->previousBounds(), (Rect{{0, 0}, 640, 480}));
    view->clearMarks();
    view->nextFrame();
    EXPECT_TRUE(view->wholeMarked());
    EXPECT_EQ(view->previousBounds(), view->bounds());
    view->clearMarks();
    view->nextFrame();
    EXPECT_FALSE(view->wholeMarked());
}

TEST_F(FrameTest, ATickWhilePausedChangesNothing) {
    auto slider = std::make_shared<fakes::FakeSlider>();
    JuggleView::staticSlider(slider);
    platform::setCurrentView(view.get());
    view->awakeFromNib();
    view->clearMarks();
    toolkit.timers.at(0)->fire();
    EXPECT_EQ(view->time(), 0.0f);
    EXPECT_FALSE(view->needsDisplay());
    EXPECT_EQ(slider->sets, 0);
}

TEST_F(FrameTest, AManualRefreshWhilePausedMarksOnlyTheCentreStrip) {
    auto slider = std::make_shared<fakes::FakeSlider>();
    JuggleView::staticSlider(slider);
    view->nextFrame();
    const Rect strip{{-0.5f, -64}, 1, view->bounds().height};
    EXPECT_EQ(view->marks(), std::vector<Rect>{strip});
    EXPECT_FALSE(view->wholeMarked());
    EXPECT_EQ(slider->sets, 0);  // not the current view
    platform::setCurrentView(view.get());
    view->nextFrame();
    EXPECT_EQ(slider->sets, 1);
}

TEST_F(FrameTest, APlayingTickMarksOldAndNewRectOfEachMovedObject) {
    view->awakeFromNib();
    view->setIsPlaying(true);
    view->nextFrame();
    view->clearMarks();
    const auto before = view->ballRectManagers();
    const auto handsBefore = view->handRectManagers();
    toolkit.timers.at(0)->fire();
    EXPECT_EQ(view->time(), 2.0f);

    std::vector<Rect> expected;
    const auto& pattern = *view->pattern();
    for (int i = 0; i < pattern.numberOfBalls(); ++i) {
        const Rect now = JuggleView::ballRectForPoint(pattern.pointForBallNumber(i));
        const Rect was = before[static_cast<size_t>(i)].currentRect();
        EXPECT_EQ(view->ballRectManagers()[static_cast<size_t>(i)].previousRect(), was);
        if (!(now == was)) {
            expected.push_back(now);
            expected.push_back(was);
        }
    }
    for (int h = 0; h < 2; ++h) {
        const Rect now = JuggleView::handRectForPoint(pattern.pointForHandNumber(h));
        const Rect was = handsBefore[static_cast<size_t>(h)].currentRect();
        if (!(now == was)) {
            expected.push_back(now);
            expected.push_back(was);
        }
    }
    expected.push_back(Rect{{-0.5f, -64}, 1, view->bounds().height});
    EXPECT_GT(expected.size(), 1u);
    EXPECT_EQ(view->marks(), expected);
    EXPECT_FALSE(view->wholeMarked());
}

TEST_F(FrameTest, AResizeMarksTheWholeViewOnceMoreAtTheNextFrame) {
    view->setFrameSize(800, 300);
    view->windowDidResize();
    const Rect b = view->bounds();
    EXPECT_EQ(b.origin, (Point{-b.width / 2, -64}));
    EXPECT_TRUE(view->wholeMarked());
    view->clearMarks();
    view->nextFrame();
    EXPECT_TRUE(view->wholeMarked());
    view->clearMarks();
    view->nextFrame();
    EXPECT_FALSE(view->wholeMarked());
}

TEST_F(FrameTest, OnlyTheTwoVisibleHandsAreTrackedThroughATransition) {
    view->setIsPlaying(true);
    view->setPattern(make("3"));
    view->setPattern(make("7"));  // more balls than "5": managers grow at arming
    EXPECT_EQ(view->ballRectManagers().size(), 7u);
    stepTo(view->transition()->endSiteSwap1() + 1.0f);
    ASSERT_TRUE(view->isTransitioning());
    EXPECT_EQ(view->pattern()->numberOfHands(), 6);
    view->nextFrame();
    EXPECT_EQ(view->handRectManagers().size(), 2u);
}

// ---------------------------------------------------------------- painting

TEST_F(FrameTest, PaintingAtTimeZeroShowsOnlyTheBallInEachHand) {
    fakes::RecordingPainter painter;
    view->drawRect(painter, view->bounds());
    const auto& calls = painter.calls;
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, "fillRect");
    EXPECT_EQ(calls[0].color, platform::named::white);
    EXPECT_EQ(calls[0].rect, view->bounds());
    EXPECT_EQ(calls[1].color, platform::named::lightGray);
    EXPECT_EQ(calls[1].a, (Point{-view->bounds().width / 2, 0}));
    EXPECT_EQ(calls[2].a, (Point{0, -64}));
    for (int h = 0; h < 2; ++h) {
        const auto& arc = calls[static_cast<size_t>(3 + h)];
        EXPECT_EQ(arc.op, "strokeArc");
        EXPECT_EQ(arc.color, platform::named::black);
        EXPECT_EQ(arc.a, view->pattern()->pointForHandNumber(h));
        EXPECT_EQ(arc.radius, 25.0f);
        EXPECT_EQ(arc.start, -165.0f);
        EXPECT_EQ(arc.end, -15.0f);
    }
    const auto& pattern = *view->pattern();
    std::vector<Rect> expected;
    bool served[2] = {false, false};
    for (int i = 0; i < pattern.numberOfBalls(); ++i) {
        bool draw = false;
        for (int h = 0; h < 2; ++h) {
            if (!served[h] && pattern.pointForBallNumber(i) == pattern.pointForHandNumber(h)) {
                served[h] = draw = true;
            }
        }
        if (draw) {
            expected.push_back(JuggleView::ballRectForPoint(pattern.pointForBallNumber(i)));
        }
    }
    std::vector<Rect> drawn;
    for (size_t k = 5; k < calls.size(); ++k) {
        drawn.push_back(calls[k].rect);
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_LE(drawn.size(), 2u);
    EXPECT_LT(drawn.size(), static_cast<size_t>(pattern.numberOfBalls()));
}

TEST_F(FrameTest, PaintingLaterDrawsEveryBallTopDownInItsColour) {
    view->setPattern(make("19,"));
    ASSERT_EQ(view->pattern()->numberOfBalls(), 19);
    view->incrementTime();
    view->nextFrame();
    fakes::RecordingPainter painter;
    view->drawRect(painter, view->bounds());
    ASSERT_EQ(painter.calls.size(), 5u + 19u);
    for (int k = 0; k < 19; ++k) {
        const int ball = 18 - k;  // ball 0 last, on top
        const auto& call = painter.calls[static_cast<size_t>(5 + k)];
        EXPECT_EQ(call.op, "fillOval");
        EXPECT_EQ(call.rect,
                  JuggleView::ballRectForPoint(view->pattern()->pointForBallNumber(ball)));
        EXPECT_EQ(call.color, view->colors()[static_cast<size_t>(ball % 18)]);
    }
    EXPECT_EQ(painter.calls.back().color, platform::named::blue);
    EXPECT_EQ(painter.calls[5].color, platform::named::blue);  // ball 18 wraps round
}

// GIVEN the play hint due, as at the start of the application.
class PlayHintTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        PlayHint::setDue(true);
    }
    void TearDown() override {
        PlayHint::setDue(false);
        FrameTest::TearDown();
    }
    static std::vector<fakes::RecordingPainter::Call> paint(JuggleView& v) {
        fakes::RecordingPainter painter;
        v.drawRect(painter, v.bounds());
        return painter.calls;
    }
    static std::vector<fakes::RecordingPainter::Call> texts(
        const std::vector<fakes::RecordingPainter::Call>& calls) {
        std::vector<fakes::RecordingPainter::Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [](const auto& call) { return call.op == "drawText"; });
        return out;
    }
    static bool sameDrawing(const std::vector<fakes::RecordingPainter::Call>& a,
                            const std::vector<fakes::RecordingPainter::Call>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.op == y.op && x.color == y.color && x.rect == y.rect && x.a == y.a &&
                   x.radius == y.radius && x.start == y.start && x.end == y.end;
        });
    }
};

// WHEN nothing has played THEN every window shows the hint at the top, above the balls, the
// same size on screen at any zoom, and otherwise the picture it always showed; an export's
// view never shows it, and its playing does not count. WHEN one window plays THEN the hint
// leaves every window, those behind repainted in full, and does not come back.
TEST_F(PlayHintTest, ShowsInEveryWindowUntilTheFirstPlayAndNeverOffscreen) {
    JuggleView behind(Rect{{0, 0}, 400, 300});
    JuggleView offscreen(Rect{{0, 0}, 640, 480}, JuggleView::Shown::Offscreen);
    offscreen.setIsPlaying(true);
    offscreen.setIsPlaying(false);
    EXPECT_TRUE(texts(paint(offscreen)).empty());
    ASSERT_TRUE(PlayHint::isDue());

    for (const float zoom : {1.0f, 0.3f}) {
        view->setUnitSide(zoom);
        view->nextFrame();
        const auto hinted = paint(*view);
        const auto hint = texts(hinted);
        ASSERT_EQ(hint.size(), 1u) << zoom;
        EXPECT_EQ(hint[0].text, PlayHint::kText);
        EXPECT_FLOAT_EQ(hint[0].radius * zoom, 13.0f) << "pixels high at " << zoom;
        // On white, inside the view and above the balls, the text within its backing.
        const auto backing = std::find_if(hinted.begin(), hinted.end(), [](const auto& call) {
            return call.op == "fillRect" && call.shapeClass == PlayHint::kShapeClass;
        });
        ASSERT_NE(backing, hinted.end());
        const Rect box = backing->rect;
        const Rect b = view->bounds();
        EXPECT_LE(box.origin.y + box.height, b.origin.y + b.height) << zoom;
        EXPECT_GT(hint[0].a.y, box.origin.y);
        EXPECT_LT(hint[0].a.y + hint[0].radius, box.origin.y + box.height);
        int balls = 0;
        for (const auto& call : hinted) {
            if (call.op == "fillOval") {
                ++balls;
                EXPECT_GT(box.origin.y, call.rect.origin.y + call.rect.height) << zoom;
            }
        }
        EXPECT_GT(balls, 0);
        auto classic = hinted;
        std::erase_if(classic,
                      [](const auto& call) { return call.shapeClass == PlayHint::kShapeClass; });
        PlayHint::setDue(false);
        EXPECT_TRUE(sameDrawing(classic, paint(*view))) << zoom;
        PlayHint::setDue(true);
    }
    ASSERT_EQ(texts(paint(behind)).size(), 1u);

    behind.clearMarks();
    view->setIsPlaying(true);
    EXPECT_FALSE(PlayHint::isDue());
    EXPECT_TRUE(behind.wholeMarked()) << "the window behind loses its hint too";
    view->setIsPlaying(false);
    JuggleView opened(Rect{{0, 0}, 640, 480});
    for (JuggleView* v : {view.get(), &behind, &opened}) {
        EXPECT_TRUE(texts(paint(*v)).empty());
    }
}

// ---------------------------------------------------------------- zoom

float expectedFit(const JPattern& p, float half, float height, float unit) {
    const float nw = static_cast<float>(static_cast<double>(p.maxWidth()) + 30.0);
    const float nh = static_cast<float>(static_cast<double>(p.maxHeight()) + 104.0);
    float s = nh / nw >= height / half ? height / nh * unit : half / nw * unit;
    if (static_cast<double>(s) > 1.0 && static_cast<double>(s) < 1.15) {
        s = 1.0f;
    }
    return s;
}

TEST(JuggleViewZoom, FitsTheLimitingDimensionAndShowsNearlyNaturalSizeAtOne) {
    fakes::FakeToolkit toolkit;
    const auto five = make("5");
    const float nh = static_cast<float>(static_cast<double>(five->maxHeight()) + 104.0);
    const float nw = static_cast<float>(static_cast<double>(five->maxWidth()) + 30.0);
    struct Case {
        const char* name;
        float width;
        float height;
        float unit;
    };
    const Case cases[] = {
        {"wide, height limits at 1.1 -> 1", 4000, std::round(nh * 1.1f), 1.0f},
        {"wide, height limits at 1.2", 4000, std::round(nh * 1.2f), 0.0f},
        {"wide, height limits at 0.95", 4000, std::round(nh * 0.95f), 0.0f},
        {"narrow, width limits", std::round(nw * 2 * 0.8f), 4000, 0.0f},
        {"twice as wide as high", 640, 320, 0.0f},
    };
    for (const Case& c : cases) {
        JuggleView view(Rect{{0, 0}, c.width, c.height});
        const float expected =
            c.unit != 0.0f ? c.unit : expectedFit(*five, c.width / 2, c.height, 1.0f);
        EXPECT_EQ(view.unitSide(), expected) << c.name;
        EXPECT_EQ(view.scaleX(), static_cast<double>(expected)) << c.name;
        if (c.unit == 0.0f) {
            EXPECT_NE(view.unitSide(), 1.0f) << c.name << " (case must not be trivial)";
        }
    }
}

TEST(JuggleViewZoom, SettingTheUnitSideRescalesAndRecentres) {
    fakes::FakeToolkit toolkit;
    JuggleView view(Rect{{0, 0}, 640, 480});
    view.setUnitSide(2.0f);
    EXPECT_EQ(view.unitSide(), 2.0f);
    EXPECT_EQ(view.scaleX(), 2.0);
    const Rect b = view.bounds();
    EXPECT_EQ(b.width, 320.0f);
    EXPECT_EQ(b.height, 240.0f);
    EXPECT_EQ(b.origin, (Point{-160, -64}));  // the floor 128 pixels above the bottom
    view.clearMarks();
    view.setUnitSide(2.0f);
    EXPECT_TRUE(view.wholeMarked());
    // Zooming back and forth leaves no drift in the scale: it is the unit size, exactly,
    // after every step of a long drag.
    for (int i = 0; i < 1000; ++i) {
        const float u = 0.5f + static_cast<float>((i * 37) % 1000) / 1000.0f;
        view.setUnitSide(u);
        ASSERT_EQ(view.scaleX(), static_cast<double>(u)) << i;
        ASSERT_EQ(view.scaleY(), static_cast<double>(u)) << i;
    }
    view.setUnitSide(1.0f);
    EXPECT_EQ(view.bounds().width, 640.0f);
}

TEST(JuggleViewDamage, TheHandRectangleIsTakenOffInOneRounding) {
    // 16780428 - 25 rounds up to ...404, and one less rounds back to it; minus 26 is exact.
    const Rect r = JuggleView::handRectForPoint(Point{0.0f, 16780428.0f});
    EXPECT_EQ(r.origin.y, 16780402.0f);
    EXPECT_EQ(JuggleView::handRectForPoint(Point{10.0f, 100.0f}), (Rect{{-15, 74}, 50, 25}));
}

TEST(JuggleViewZoom, UnusableUnitSidesAndEmptyViewsLeaveTheViewWorking) {
    fakes::FakeToolkit toolkit;
    JuggleView view(Rect{{0, 0}, 640, 480});
    const float unit = view.unitSide();
    const Rect bounds = view.bounds();
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), 1.0e-45f}) {
        view.setUnitSide(bad);
        EXPECT_EQ(view.unitSide(), unit) << bad;
        EXPECT_EQ(view.bounds(), bounds) << bad;
    }

    for (const Rect frame : {Rect{{0, 0}, 0, 480}, Rect{{0, 0}, 640, 0}, Rect{}}) {
        JuggleView empty(frame);
        EXPECT_EQ(empty.unitSide(), 1.0f);
        empty.zoomToFit();
        EXPECT_EQ(empty.unitSide(), 1.0f);
        empty.setFrameSize(640, 480);
        empty.windowDidResize();
        empty.zoomToFit();
        EXPECT_TRUE(std::isfinite(empty.unitSide()) && empty.unitSide() > 0.0f);
        EXPECT_TRUE(std::isfinite(empty.bounds().width));
    }
}

// Every ball of the pattern shown lies inside the view over one whole loop.
void expectAllBallsInView(JuggleView& view, const char* what) {
    JPattern& pattern = *view.pattern();
    const Rect b = view.bounds();
    for (float t = pattern.startLoop(); t < pattern.endLoop(); t += 2.0f) {
        pattern.computePointsAtTime(t);
        for (int i = 0; i < pattern.numberOfBalls(); ++i) {
            const Rect r = JuggleView::ballRectForPoint(pattern.pointForBallNumber(i));
            ASSERT_TRUE(r.origin.x >= b.origin.x && r.origin.x + r.width <= b.origin.x + b.width &&
                        r.origin.y >= b.origin.y && r.origin.y + r.height <= b.origin.y + b.height)
                << what << ": ball " << i << " at time " << t << " leaves the view";
        }
    }
}

// GIVEN a playing 640 x 480 view with its frame timer, showing `from` zoomed to fit.
class GradualZoomTest : public ::testing::Test {
  protected:
    void start(const char* from) {
        view = std::make_unique<JuggleView>(Rect{{0, 0}, 640, 480});
        view->awakeFromNib();
        view->setPattern(make(from));
        view->setIsPlaying(true);
    }
    void TearDown() override { JuggleView::setFitsEachPattern(false); }
    // Plays the hand-over into `to` to its end and on until any zoom has settled; returns
    // the largest change of the unit size from one frame to the next.
    float handOverTo(const char* to) {
        view->setPattern(make(to));
        EXPECT_TRUE(view->willTransition());
        return playWhile([this] { return view->transitionInProgress() || view->zoomTarget() > 0; });
    }
    template <typename While>
    float playWhile(While keepGoing) {
        float largestStep = 0.0f;
        for (int frame = 0; frame < 5000 && keepGoing(); ++frame) {
            const float before = view->unitSide();
            toolkit.timers.at(0)->fire();
            largestStep = std::max(largestStep, std::fabs(view->unitSide() - before));
        }
        EXPECT_FALSE(keepGoing()) << "never settled";
        return largestStep;
    }

    fakes::FakeToolkit toolkit;
    std::unique_ptr<JuggleView> view;
};

TEST_F(GradualZoomTest, AHandOverToAHigherPatternZoomsOutStepByStepUntilItFits) {
    start("3");
    const float before = view->unitSide();
    const float largestStep = handOverTo("9");
    ASSERT_EQ(view->siteSwap()->sequence(), "9");
    EXPECT_LE(view->unitSide(), view->fitUnitSideFor(*view->pattern()));
    EXPECT_LT(view->unitSide(), before * 0.6f);
    // No jump: no frame takes more than a small part of the way.
    EXPECT_LT(largestStep, (before - view->unitSide()) * 0.2f);
    expectAllBallsInView(*view, "9 after 3");
}

TEST_F(GradualZoomTest, WhereEveryBallStaysInViewTheZoomStays) {
    start("5");
    const float before = view->unitSide();
    handOverTo("3");
    EXPECT_EQ(view->unitSide(), before);
    handOverTo("531");
    EXPECT_EQ(view->unitSide(), before);
}

TEST_F(GradualZoomTest, FittingEachPatternZoomsBackInAfterALowerOne) {
    JuggleView::setFitsEachPattern(true);
    start("9");
    handOverTo("3");
    EXPECT_FLOAT_EQ(view->unitSide(), view->fitUnitSideFor(*view->pattern()));
    EXPECT_GT(view->unitSide(), 1.0f);
}

TEST_F(GradualZoomTest, AResizeThatLeavesBallsOutsideZoomsOutGraduallyOrAtOnceWhenPaused) {
    start("7");
    const float before = view->unitSide();
    view->setFrameSize(1000, 900);  // larger: the zoom stays
    view->windowDidResize();
    EXPECT_EQ(view->zoomTarget(), 0.0f);
    EXPECT_EQ(view->unitSide(), before);

    view->setFrameSize(300, 200);
    view->windowDidResize();
    EXPECT_EQ(view->unitSide(), before) << "playing: no jump";
    EXPECT_GT(view->zoomTarget(), 0.0f);
    playWhile([this] { return view->zoomTarget() > 0; });
    EXPECT_FLOAT_EQ(view->unitSide(), view->fitUnitSideFor(*view->pattern()));
    expectAllBallsInView(*view, "7 in a smaller window");

    view->setIsPlaying(false);
    view->setFrameSize(200, 150);
    view->windowDidResize();
    EXPECT_EQ(view->zoomTarget(), 0.0f);
    EXPECT_FLOAT_EQ(view->unitSide(), view->fitUnitSideFor(*view->pattern()));
}

TEST_F(GradualZoomTest, ChoosingAZoomStopsTheGradualOne) {
    start("3");
    view->setPattern(make("9"));
    playWhile([this] { return view->zoomTarget() == 0.0f; });
    view->setUnitSide(1.25f);
    EXPECT_EQ(view->zoomTarget(), 0.0f);
    toolkit.timers.at(0)->fire();
    EXPECT_EQ(view->unitSide(), 1.25f);
}

// GIVEN "abc" playing at its fit (0.28 here) WHEN it hands over into "33355500333", whose
// fit is five times larger THEN after the hand-over the view zooms back in to that fit,
// over many frames, none of them a jump.
TEST_F(GradualZoomTest, AHandOverIntoAMuchSmallerPatternZoomsBackInGradually) {
    start("abc");
    const float before = view->unitSide();
    view->setPattern(make("33355500333"));
    playWhile([this] { return view->transitionInProgress(); });
    ASSERT_EQ(view->siteSwap()->sequence(), "33355500333");
    const float fit = view->fitUnitSideFor(*view->pattern());
    ASSERT_GT(fit, before * 4.0f);
    std::vector<float> zooms{view->unitSide()};
    for (int frame = 0; frame < 200; ++frame) {
        toolkit.timers.at(0)->fire();
        zooms.push_back(view->unitSide());
    }
    EXPECT_FLOAT_EQ(zooms.back(), fit);
    EXPECT_EQ(view->zoomTarget(), 0.0f) << "settled";
    int rising = 0;
    for (std::size_t i = 1; i < zooms.size(); ++i) {
        EXPECT_GE(zooms[i], zooms[i - 1]) << "frame " << i;
        // The zoom out's pace: no frame takes more than a small part of the way.
        EXPECT_LT(zooms[i] - zooms[i - 1], (fit - before) * 0.15f) << "frame " << i;
        rising += zooms[i] > zooms[i - 1];
    }
    EXPECT_GE(rising, 10);
    expectAllBallsInView(*view, "33355500333 after abc");
}

// Patterns of like size, "9" and "7" (fits 0.49 and 0.8), "6" and "4" (1.0 and 1.98): a
// change back and forth zooms out where needed and never in.
TEST_F(GradualZoomTest, ChangingBetweenPatternsOfLikeSizeDoesNotBreathe) {
    for (const auto& [large, small] : {std::pair{"9", "7"}, std::pair{"6", "4"}}) {
        start(large);
        const float zoom = view->unitSide();
        for (const char* next : {small, large, small}) {
            handOverTo(next);
            EXPECT_EQ(view->unitSide(), zoom) << large << " and " << small << ": " << next;
        }
    }
}

// WHEN the zoom is chosen by hand during the hand-over, with the slider or Zoom to Fit THEN
// its end leaves that zoom alone; the next hand-over into a much smaller pattern zooms in.
TEST_F(GradualZoomTest, AZoomChosenByHandDuringTheHandOverIsKept) {
    const std::pair<const char*, std::function<void(JuggleView&)>> hands[] = {
        {"slider", [](JuggleView& v) { v.setUnitSide(0.4f); }},
        {"zoom to fit", [](JuggleView& v) { v.zoomToFit(); }},
    };
    for (const auto& [how, zoomByHand] : hands) {
        start("abc");
        view->setPattern(make("33355500333"));
        playWhile([this] { return !view->isTransitioning(); });
        zoomByHand(*view);
        const float chosen = view->unitSide();
        playWhile([this] { return view->transitionInProgress(); });
        for (int frame = 0; frame < 100; ++frame) {
            toolkit.timers.at(0)->fire();
        }
        EXPECT_EQ(view->unitSide(), chosen) << how;
        EXPECT_EQ(view->zoomTarget(), 0.0f) << how;

        handOverTo("3");
        EXPECT_FLOAT_EQ(view->unitSide(), view->fitUnitSideFor(*view->pattern())) << how;
    }
}

// GIVEN a playing view that hands over from "3" into "9", once behind another window and
// once in front WHEN its zoom settles, out to show the 9s THEN only in front does it tell the
// Settings panel, which shows the current view's speed and zoom: a window behind would put
// its own there, and moving the speed slider to the value shown would change nothing.
TEST_F(JuggleViewTest, OnlyTheViewInFrontAnnouncesTheZoomItSettlesOn) {
    JuggleView front(Rect{{0, 0}, 640, 480});
    view->awakeFromNib();
    for (const bool inFront : {false, true}) {
        platform::setCurrentView(inFront ? view.get() : &front);
        view->setPattern(make("3"));
        view->zoomToFit();
        view->setIsPlaying(true);
        const float before = view->unitSide();
        posted.clear();
        senders.clear();
        view->setPattern(make("9"));
        for (int frame = 0;
             frame < 5000 && (view->transitionInProgress() || view->zoomTarget() > 0); ++frame) {
            toolkit.timers.at(0)->fire();
        }
        ASSERT_LT(view->unitSide(), before * 0.6f) << "the zoom settled";
        int announced = 0;
        for (std::size_t i = 0; i < posted.size(); ++i) {
            announced += posted[i] == UpdateSettingsNotification && senders[i] == view.get();
        }
        EXPECT_EQ(announced, inFront ? 1 : 0) << (inFront ? "in front" : "behind");
        view->setIsPlaying(false);
    }
}

TEST_F(FrameTest, TheIdleHandOfAOneHandedPatternIsNotDrawn) {
    view->setPattern(make("40"));
    view->setIsPlaying(true);
    stepTo(100.0f);
    view->nextFrame();
    ASSERT_EQ(view->pattern()->pointForHandNumber(1), JPattern::kUnplaced);
    fakes::RecordingPainter painter;
    view->drawRect(painter, view->bounds());
    std::vector<Point> arcs;
    for (const auto& call : painter.calls) {
        if (call.op == "strokeArc") {
            arcs.push_back(call.a);
        }
    }
    EXPECT_EQ(arcs, std::vector<Point>{view->pattern()->pointForHandNumber(0)});
}

// ---------------------------------------------------------------- DrawRectManager

TEST(DrawRectManager, MarksBothRectsSeparatelyOrNothingWhenUnmoved) {
    platform::View view(Rect{{0, 0}, 100, 100});
    DrawRectManager manager;
    const Rect a{{10, 10}, 30, 30};
    const Rect b{{50, 60}, 30, 30};
    manager.postCurrentRect(a);
    manager.setNeedsDisplayForView(view);
    EXPECT_EQ(view.marks(), std::vector<Rect>{a});  // the all-zero rect adds nothing
    view.clearMarks();
    manager.postCurrentRect(b);
    manager.setNeedsDisplayForView(view);
    EXPECT_EQ(view.marks(), (std::vector<Rect>{b, a}));
    view.clearMarks();
    manager.postCurrentRect(b);
    manager.setNeedsDisplayForView(view);
    EXPECT_TRUE(view.marks().empty());
}

TEST(DrawRectManager, UnionLeavesOutEmptyRects) {
    struct Case {
        Rect previous;
        Rect current;
        Rect expected;
    };
    const Rect a{{10, 10}, 30, 30};
    const Rect b{{50, -5}, 20, 10};
    const Case cases[] = {
        {a, b, Rect{{10, -5}, 60, 45}},
        {Rect{}, a, a},
        {a, Rect{{3, 3}, 0, 5}, a},
        {Rect{{1, 1}, -2, 4}, Rect{}, Rect{}},
    };
    for (const Case& c : cases) {
        DrawRectManager m;
        m.postCurrentRect(c.previous);
        m.postCurrentRect(c.current);
        EXPECT_EQ(m.unionRect(), c.expected);
    }
}

}  // namespace

// ---------------------------------------------------------------- juggled hand-over

// Where each ball colour is drawn, with the pattern at time t.
std::map<int32_t, Point> pointsByColour(const JuggleView& view, JPattern& pattern, float t) {
    pattern.computePointsAtTime(t);
    std::map<int32_t, Point> points;
    for (int32_t i = 0; i < pattern.numberOfBalls(); ++i) {
        points[view.colorIndexOfBall(i)] = pattern.pointForBallNumber(i);
    }
    return points;
}

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Played through the view, a juggled hand-over titles the bridge, and at the tick of each
// switch every ball colour and hand steps no further than twice (plus a unit) what the
// pattern before the switch would have moved it: no jump. (Exactly at the switch times the
// positions are equal; the core's tests check that.)
TEST_F(JuggleViewTest, JuggledHandOverKeepsEveryBallAndHandThroughBothSwitches) {
    struct Case {
        const char* from;
        const char* to;
        const char* title;
    };
    for (const Case& c :
         {Case{"5", "771", "5 to 771 via 66"}, Case{"3", "5", "3 to 5 via 55555"},
          Case{"5", "3", "5 to 3 via 00"}, Case{"531", "40", "531 to 40 via 023"}}) {
        view->setIsPlaying(false);
        view->setPattern(make(c.from));
        view->setHandOver(JuggleView::HandOver::Juggled);
        view->setIsPlaying(true);
        stepTo(40.0f);
        view->setPattern(make(c.to));
        ASSERT_TRUE(view->willTransition()) << c.from;
        ASSERT_TRUE(std::dynamic_pointer_cast<JuggledTransition>(view->transition())) << c.from;
        for (int switchNumber = 0; switchNumber < 2; ++switchNumber) {
            const bool before = switchNumber == 0;
            while ((before ? view->willTransition() : view->isTransitioning())) {
                std::shared_ptr<JPattern> shown = view->pattern();
                const auto now = pointsByColour(*view, *shown, view->time());
                const Point handsNow[2] = {shown->pointForHandNumber(0),
                                           shown->pointForHandNumber(1)};
                const auto next = pointsByColour(*view, *shown, view->time() + view->deltaTime());
                const Point handsNext[2] = {shown->pointForHandNumber(0),
                                            shown->pointForHandNumber(1)};
                view->incrementTime();
                if (view->pattern() == shown) {
                    continue;
                }
                const std::string what = std::string(c.from) + " to " + c.to;
                const auto drawn = pointsByColour(*view, *view->pattern(), view->time());
                for (const auto& [colour, point] : drawn) {
                    if (now.count(colour) != 0) {
                        const float step = distance(now.at(colour), next.at(colour));
                        EXPECT_LE(distance(point, now.at(colour)), 2.0f * step + 1.0f)
                            << what << " colour " << colour;
                    }
                }
                for (int32_t h = 0; h < 2; ++h) {
                    // A hand one pattern does not use stands far off the picture.
                    const Point unused{999.0f, 999.0f};
                    if (handsNow[h] != unused && view->pattern()->pointForHandNumber(h) != unused) {
                        const float step = distance(handsNow[h], handsNext[h]);
                        EXPECT_LE(distance(view->pattern()->pointForHandNumber(h), handsNow[h]),
                                  2.0f * step + 1.0f)
                            << what << " hand " << h;
                    }
                }
                EXPECT_EQ(view->title(), before ? std::string(c.title) : std::string(c.to));
            }
        }
        EXPECT_EQ(view->pattern(), std::static_pointer_cast<JPattern>(view->siteSwap()));
    }
}

// ---------------------------------------------------------------- routines

// A routine plays, steps and scrubs like one pattern: the slider covers one pass, the title
// follows the entries, the zoom fits the whole routine, and choosing a siteswap ends it.
TEST_F(JuggleViewTest, ARoutinePlaysLikeOnePatternUntilASiteSwapIsChosen) {
    auto built = RoutinePattern::build({{"441", 1, "", ""}, {"531", 1, "", ""}, {"b", 1, "", ""}});
    ASSERT_TRUE(built);
    const std::shared_ptr<RoutinePattern> routine = built.value();
    setClock(40.0f);
    view->playRoutine(routine);
    EXPECT_EQ(view->routine(), routine);
    EXPECT_EQ(view->pattern(), routine);
    EXPECT_EQ(view->siteSwap(), nullptr);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->time(), 0.0f);
    EXPECT_EQ(view->title(), "441, next 531");
    EXPECT_EQ(view->ballRectManagers().size(), 11u);
    EXPECT_EQ(view->unitSide(), view->fitUnitSideFor(*routine));

    const RoutineSegment& second = routine->segments()[1];
    view->setIsPlaying(true);
    stepTo(second.start + 1.0f);
    EXPECT_EQ(view->title(), "531, next b");
    view->decrementTime();
    view->decrementTime();
    EXPECT_EQ(view->title(), "441, next 531");

    view->setNormalizedTime(50.0f);
    EXPECT_FLOAT_EQ(view->time(), routine->duration() / 2);
    EXPECT_FLOAT_EQ(view->normalizedTime(), 50.0f);
    view->setNormalizedTime(99.9f);
    stepTo(routine->duration() + 1.0f);
    EXPECT_EQ(view->title(), "441, next 531");  // the routine loops

    view->setIsPlaying(false);
    view->setPattern(make("3"));  // paused: at once
    EXPECT_EQ(view->routine(), nullptr);
    ASSERT_TRUE(view->siteSwap());
    EXPECT_EQ(view->title(), "3");
    EXPECT_EQ(view->time(), 0.0f);
}

// Chosen while a routine plays, a siteswap takes over from the entry shown as from that
// siteswap: no ball moves or changes colour at the moment of choosing.
TEST_F(JuggleViewTest, ChoosingWhileARoutinePlaysHandsOverFromTheEntryShown) {
    auto built = RoutinePattern::build({{"3", 1, "", ""}, {"441", 2, "", ""}});
    ASSERT_TRUE(built);
    const std::shared_ptr<RoutinePattern> routine = built.value();
    view->playRoutine(routine);
    view->setIsPlaying(true);
    // Into the second pass, where the balls may be numbered otherwise.
    stepTo(routine->duration() + routine->segments()[1].start + 40.0f);
    const auto colouredPoints = [this]() {
        std::map<int32_t, std::pair<float, float>> points;
        const JPattern& shown = *view->pattern();
        for (int32_t b = 0; b < shown.numberOfBalls(); ++b) {
            const Point p = shown.pointForBallNumber(b);
            points[view->colorIndexOfBall(b)] = {p.x, p.y};
        }
        return points;
    };
    view->nextFrame();
    const auto before = colouredPoints();
    view->setPattern(make("5"));
    EXPECT_EQ(view->routine(), nullptr);
    ASSERT_TRUE(view->willTransition());
    view->nextFrame();
    EXPECT_EQ(colouredPoints(), before);
    while (view->transitionInProgress()) {
        view->incrementTime();
    }
    EXPECT_EQ(view->title(), "5");

    // Inside the routine's own hand-over the siteswap takes over at once.
    view->playRoutine(routine);
    stepTo(routine->segments()[0].end + 1.0f);
    ASSERT_EQ(routine->entryShownAt(view->time() + 100.0f), std::nullopt);
    stepTo(view->time() + 100.0f);
    view->setPattern(make("5"));
    EXPECT_EQ(view->routine(), nullptr);
    EXPECT_FALSE(view->transitionInProgress());
    EXPECT_EQ(view->time(), 0.0f);
}

// A routine starts inside its first entry, balls in the air: every ball is painted at once.
TEST_F(FrameTest, ARoutineAtTimeZeroPaintsEveryBall) {
    auto built = RoutinePattern::build({{"3", 1, "", ""}, {"441", 1, "", ""}});
    ASSERT_TRUE(built);
    view->playRoutine(built.value());
    ASSERT_EQ(view->time(), 0.0f);
    fakes::RecordingPainter painter;
    view->drawRect(painter, view->bounds());
    std::size_t balls = 0;
    for (const auto& call : painter.calls) {
        balls += call.op == "fillOval";
    }
    EXPECT_EQ(balls, 3u);
}
