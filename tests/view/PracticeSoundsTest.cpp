/*
 * Checks that the practice sounds, a click at each catch and a metronome tick on each beat, keep
 * time with the view's frames. The fixture makes a 640 x 480 view, makes it the current view and
 * turns both sounds on; teardown undoes both. Each test fires frames by hand through the toolkit's
 * first timer. It compares the recording sound's counts with what the pattern shows. A landing is
 * found by reading every ball's state just before a frame and again just after it, so the order
 * ballStates, frame, ballStates matters.
 */
#include "view/PracticeSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fakes/FakePlatform.h"
#include "view/JuggleView.h"

namespace {

// GIVEN a view in front playing on its frame timer, both sounds on, a recording sound.
class PracticeSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view = std::make_unique<JuggleView>(Rect{{0, 0}, 640, 480});
        view->awakeFromNib();
        // Being the current view matters: the "window behind" case below expects silence when
        // another view is current.
        platform::setCurrentView(view.get());
        PracticeSounds::setClicksAtCatches(true);
        PracticeSounds::setMetronome(true);
    }
    // The sound switches are set on PracticeSounds itself, not on this fixture, so they are turned
    // off again here to keep them from reaching later tests.
    void TearDown() override {
        platform::setCurrentView(nullptr);
        PracticeSounds::setClicksAtCatches(false);
        PracticeSounds::setMetronome(false);
    }
    // The toolkit member is built before SetUp makes the view, so its first timer is the one the
    // view set up in awakeFromNib.
    void frame() { toolkit.timers.at(0)->fire(); }
    // One frame; the clicks it made, and the balls seen to land in a hand over it: flying
    // into the hand before, held by it after, whatever pattern shows them then.
    std::pair<int, int> clicksAndLandings();

    fakes::FakeToolkit toolkit;
    fakes::RecordingSound sound;
    std::unique_ptr<JuggleView> view;
};

// Each ball's state at t: flying towards hand h is h + 1, held by it -(h + 1).
std::vector<int> ballStates(JPattern& pattern, float t) {
    pattern.computePointsAtTime(t);
    std::vector<int> states;
    for (int ball = 0; ball < pattern.numberOfBalls(); ++ball) {
        // With the encoding above, a ball flying to hand 1 reads 2 and one held by hand 1 reads
        // -2.
        states.push_back(pattern.computePointForBallNumber(ball, t));
    }
    return states;
}

}  // namespace

std::pair<int, int> PracticeSoundsTest::clicksAndLandings() {
    const std::vector<int> before = ballStates(*view->pattern(), view->time());
    const int clicks = sound.clicks;
    frame();
    const std::vector<int> after = ballStates(*view->pattern(), view->time());
    int landed = 0;
    for (std::size_t ball = 0; ball < after.size() && ball < before.size(); ++ball) {
        // A landing needs the same hand on both sides: 1 then -1 counts, but 1 then -2 does not.
        // Both sizes bound the loop because a hand-over can change the number of balls between the
        // two readings.
        landed += before[ball] > 0 && after[ball] == -before[ball] ? 1 : 0;
    }
    return {sound.clicks - clicks, landed};
}

TEST_F(PracticeSoundsTest, OneClickAtEachCatchAndOneTickOnEachBeat) {
    view->setPattern(SiteSwap::initWithSequence("3"));
    view->setIsPlaying(true);
    JPattern& shown = *view->pattern();
    const float loopStart = shown.startLoop();
    const float loopLength = shown.endLoop() - loopStart;
    const float end = loopStart + 2 * loopLength;
    int clicksInLoops = 0;
    int ticks = 0;
    while (view->time() < end) {
        const std::vector<int> before = ballStates(shown, view->time());
        const int clicks = sound.clicks;
        const int ticksBefore = sound.ticks;
        frame();
        const std::vector<int> after = ballStates(shown, view->time());
        int landed = 0;  // seen from the balls: flying into a hand, now held by it
        for (std::size_t ball = 0; ball < after.size(); ++ball) {
            landed += before[ball] > 0 && after[ball] == -before[ball] ? 1 : 0;
        }
        ASSERT_EQ(sound.clicks - clicks, landed) << "frame ending at " << view->time();
        // A beat is 32 units and time is truncated first, so a frame counts as on the beat only
        // when it ends exactly on a multiple of 32.
        const bool onBeat = static_cast<int>(view->time()) % 32 == 0;
        ASSERT_EQ(sound.ticks - ticksBefore, onBeat ? 1 : 0) << "at " << view->time();
        // Frames before the loop starts are checked frame by frame above but left out of the
        // totals.
        if (view->time() > loopStart) {
            clicksInLoops += landed;
            ticks += onBeat ? 1 : 0;
        }
    }
    // Every ball of the cascade is caught once every three beats.
    const int beats = static_cast<int>(2 * loopLength / 32);
    EXPECT_EQ(ticks, beats);
    // Each ball is caught once every three beats, so for example 6 beats with 3 balls gives 3 * 6
    // / 3 = 6 clicks.
    EXPECT_EQ(clicksInLoops, shown.numberOfBalls() * beats / 3);
    EXPECT_GT(beats, 0);
}

// Through a hand-over, whose switches convert the clock, each catch clicks once: in the
// siteswap left, in the transition and in the siteswap entered.
TEST_F(PracticeSoundsTest, ClicksFollowTheCatchesThroughAHandOver) {
    for (const auto handOver : {JuggleView::HandOver::Glide, JuggleView::HandOver::Juggled}) {
        view->setIsPlaying(false);
        view->setPattern(SiteSwap::initWithSequence("3"));
        view->setHandOver(handOver);
        // Long steps: more catches fall within a step that switches.
        view->setBeatsPerSecond(12.5f);
        view->setIsPlaying(true);
        for (int i = 0; i < 10; ++i) {
            frame();
        }
        view->setPattern(SiteSwap::initWithSequence("531"));
        ASSERT_TRUE(view->willTransition());
        bool sawTransition = false;
        // It plays at least 50 frames, then keeps going while the transition lasts, up to 200
        // frames.
        for (int i = 0; i < 200 && (view->transitionInProgress() || i < 50); ++i) {
            const auto [clicks, landed] = clicksAndLandings();
            ASSERT_EQ(clicks, landed) << "frame " << i << ", at " << view->time()
                                      << (view->isTransitioning() ? " in the transition" : "");
            sawTransition = sawTransition || view->isTransitioning();
        }
        EXPECT_TRUE(sawTransition);
        EXPECT_FALSE(view->transitionInProgress());
    }
}

// Slow motion spreads the same sounds over more frames.
TEST_F(PracticeSoundsTest, SlowMotionSoundsTheSameCatchesOverMoreFrames) {
    view->setPattern(SiteSwap::initWithSequence("3"));
    view->setSlowMotion(0.25f);
    view->setIsPlaying(true);
    int frames = 0;
    while (view->time() < 32 * 12) {
        frame();
        ++frames;
    }
    // At the default 3.125 beats a second, 0.25 slow motion gives 0.5 units a frame. Twelve beats
    // are 384 units, which is 768 frames.
    EXPECT_EQ(frames, 4 * 32 * 12 / 2);
    EXPECT_EQ(sound.ticks, 12);
    // Clicks counted from time zero must equal the pattern's own catch count over the same span.
    EXPECT_EQ(sound.clicks, view->pattern()->catchesBetween(0.0f, view->time()));
}

TEST_F(PracticeSoundsTest, SilentWhilePausedSteppingOffOrBehind) {
    view->setPattern(SiteSwap::initWithSequence("3"));
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"paused",
         [&] {
             view->setIsPlaying(false);
             for (int i = 0; i < 40; ++i) {
                 // Frames are driven straight through nextFrame while not playing.
                 view->nextFrame(view->frameTimer());
             }
         }},
        {"stepped by hand",
         [&] {
             for (int i = 0; i < 40; ++i) {
                 // Each round steps forward once and back twice, so time moves back by a net step
                 // and crosses catches in both directions.
                 view->incrementTime();
                 view->decrementTime();
                 view->decrementTime();
             }
         }},
        {"sounds off",
         [&] {
             PracticeSounds::setClicksAtCatches(false);
             PracticeSounds::setMetronome(false);
             view->setIsPlaying(true);
             for (int i = 0; i < 40; ++i) {
                 frame();
             }
             PracticeSounds::setClicksAtCatches(true);
             PracticeSounds::setMetronome(true);
         }},
        {"window behind",
         [&] {
             // This view is made current but never woken, which leaves the fixture's view behind
             // it.
             JuggleView front(Rect{{0, 0}, 640, 480});
             platform::setCurrentView(&front);
             view->setIsPlaying(true);
             for (int i = 0; i < 40; ++i) {
                 frame();
             }
             platform::setCurrentView(view.get());
         }},
        {"offscreen",
         [&] {
             // Even when it is current, an offscreen view driven through its own timer must stay
             // silent.
             JuggleView offscreen(Rect{{0, 0}, 640, 480}, JuggleView::Shown::Offscreen);
             offscreen.awakeFromNib();
             platform::setCurrentView(&offscreen);
             offscreen.setPattern(SiteSwap::initWithSequence("3"));
             offscreen.setIsPlaying(true);
             for (int i = 0; i < 40; ++i) {
                 offscreen.nextFrame(offscreen.frameTimer());
             }
             platform::setCurrentView(view.get());
         }},
    };
    // The counts are never reset between the ways, so every way must leave them at zero.
    for (const auto& [how, run] : ways) {
        view->setIsPlaying(false);
        view->setNormalizedTime(0.0f);
        run();
        EXPECT_EQ(sound.clicks, 0) << how;
        EXPECT_EQ(sound.ticks, 0) << how;
    }
}
