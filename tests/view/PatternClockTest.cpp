#include "view/PatternClock.h"

#include <gtest/gtest.h>

#include <cmath>

// The speed in beats a second and the slow motion give the step of each 20 ms frame: a beat
// is 32 units, so 3.125 beats a second is 2 units a frame.
TEST(PatternClock, SpeedAndSlowMotionGiveTheStepOfAFrame) {
    struct Case {
        float beatsPerSecond;
        float slowMotion;
        float unitsPerFrame;
    };
    for (const Case& c :
         {Case{3.125f, 1.0f, 2.0f}, Case{3.125f, 0.25f, 0.5f}, Case{6.25f, 0.5f, 2.0f},
          Case{12.5f, 1.0f, 8.0f}, Case{1.5625f, 0.125f, 0.125f}, Case{5.0f, 1.0f, 3.2f}}) {
        PatternClock clock;
        clock.setBeatsPerSecond(c.beatsPerSecond);
        clock.setSlowMotion(c.slowMotion);
        EXPECT_FLOAT_EQ(clock.deltaTime(), c.unitsPerFrame)
            << c.beatsPerSecond << " x " << c.slowMotion;
        // Either order: the slow motion keeps the speed, the speed keeps the slow motion.
        PatternClock reversed;
        reversed.setSlowMotion(c.slowMotion);
        reversed.setBeatsPerSecond(c.beatsPerSecond);
        EXPECT_EQ(reversed.deltaTime(), clock.deltaTime());
        EXPECT_EQ(clock.beatsPerSecond(), c.beatsPerSecond);
        EXPECT_EQ(clock.slowMotion(), c.slowMotion);
        const float before = clock.time();
        clock.stepForward();
        EXPECT_EQ(clock.time() - before, clock.deltaTime());
    }
    PatternClock fresh;
    EXPECT_EQ(fresh.deltaTime(), PatternClock::kNormalSpeed);
    EXPECT_EQ(fresh.beatsPerSecond(), 3.125f);
    EXPECT_EQ(fresh.slowMotion(), 1.0f);
}

// A step set by itself (a frozen clock, an export's own speed) is read back as a speed at the
// slow motion in force; a slow motion that would stop or reverse the clock is refused.
TEST(PatternClock, AStepOfItsOwnAndRefusedSlowMotions) {
    PatternClock clock;
    clock.setSlowMotion(0.5f);
    clock.setDeltaTime(3.0f);
    EXPECT_EQ(clock.beatsPerSecond(), 9.375f);
    EXPECT_EQ(clock.deltaTime(), 3.0f);
    for (const float refused : {0.0f, -0.5f, 2.0f, NAN}) {
        clock.setSlowMotion(refused);
        EXPECT_EQ(clock.slowMotion(), 0.5f) << refused;
        EXPECT_EQ(clock.deltaTime(), 3.0f) << refused;
    }
}
