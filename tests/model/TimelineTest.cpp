/*
 * Checks BallTimeline and HandTimeline keyframe lists, first through ball 0 of the "3" cascade and
 * then through timelines built by hand. The cascade tests pin the seven keyframes, the loop span
 * from 80 to 272 with its loop keyframe, point lookups that map later times back into that span,
 * and a catch search that shifts its answer by whole loop lengths. The other tests cover index
 * search, how appended lengths add up, which key survives a repeated time, that appending and then
 * calling orderAppended matches inserting, and lookups on timelines that have no loop keyframe or
 * no keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/Timeline.h"
#include "notation/SiteSwap.h"

namespace {

// One expected keyframe, compared field by field against a BallTimelineHand.
struct Key {
    float time;
    Point point;
    int hand;
    int style;
};

// Each test gets a fresh "3" siteswap; the ASSERT_TRUE ends the test before any lookup if
// initWithSequence returns null.
class CascadeBall : public ::testing::Test {
  protected:
    void SetUp() override {
        cascade_ = SiteSwap::initWithSequence("3");
        ASSERT_TRUE(cascade_);
    }
    // A reference into cascade_, usable only while the fixture lives.
    const BallTimeline& ball0() const { return cascade_->ballTimelineAtIndex(0); }
    std::shared_ptr<SiteSwap> cascade_;
};

}  // namespace

TEST_F(CascadeBall, KeyframesAndLoopKeyframe) {
    // Key times step by 32, then 64, and keys from 192 on repeat those 192 earlier in point and
    // hand (192 matches 0, 224 matches 32, 288 matches 96), though the style at 192 is 2 where the
    // key at 0 has 3.
    const Key expected[] = {{0, {80, -20}, 0, 3},   {32, {5, 60}, 0, 3},    {96, {-80, -20}, 1, 2},
                            {128, {-5, 60}, 1, 3},  {192, {80, -20}, 0, 2}, {224, {5, 60}, 0, 3},
                            {288, {-80, -20}, 1, 2}};
    ASSERT_EQ(ball0().count(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const BallTimelineHand& key = ball0().at(i);
        EXPECT_EQ(key.time(), expected[i].time) << i;
        EXPECT_EQ(key.point(), expected[i].point) << i;
        EXPECT_EQ(key.handNumber(), expected[i].hand) << i;
        EXPECT_EQ(key.style(), expected[i].style) << i;
    }
    // The loop spans 272 − 80 = 192, the same distance by which the later keys repeat the earlier
    // ones.
    EXPECT_EQ(ball0().startLoop(), 80.0f);
    EXPECT_EQ(ball0().endLoop(), 272.0f);
    // The loop keyframe is the key at 96 in hand 1, and its from-fields name the key at 32 that
    // precedes it.
    const BallTimelineHand* loop = ball0().loopHand();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->time(), 96.0f);
    EXPECT_EQ(loop->fromTime(), 32.0f);
    EXPECT_EQ(loop->fromPoint(), (Point{5, 60}));
}

TEST_F(CascadeBall, PositionLookupsWrapIntoTheLoop) {
    // The sentinel 1234 shows whether a lookup wrote the point; the -1 answer at time 10 leaves it
    // as it was.
    Point p{1234, 1234};
    EXPECT_EQ(ball0().computePoint(p, 10), -1);
    EXPECT_EQ(p, (Point{1234, 1234}));

    // Return value 2 and the exact point pin the result at 64, between the keys at 32 and 96.
    EXPECT_EQ(ball0().computePoint(p, 64), 2);
    EXPECT_FLOAT_EQ(p.x, -37.5f);
    EXPECT_FLOAT_EQ(p.y, 71.2f);

    // 250 still lies in the loop; the flight from 224 to 288 carries it.
    Point direct;
    // Key 6 at 288 evaluated on its own; 250 is below endLoop 272, so the timeline lookup must not
    // wrap and must give this same point.
    ball0().at(6).computePoint(direct, 250);
    EXPECT_EQ(ball0().computePoint(p, 250), 2);
    EXPECT_EQ(p, direct);

    // 280 wraps to 88, where the loop keyframe's flight gives the same point as at 88.
    Point wrapped;
    Point early;
    // 88 lies past startLoop 80 and before the loop keyframe at 96.
    EXPECT_EQ(ball0().computePoint(wrapped, 280), 2);
    EXPECT_EQ(ball0().computePoint(early, 88), 2);
    EXPECT_EQ(wrapped, early);
}

TEST_F(CascadeBall, CatchSearchFindsTheNextCatchAndItsThrow) {
    BallTimelineHand hand;
    BallTimelineHand from;
    // From time 10 the next catch is at 96 in hand 1, thrown from the key at 32 with point {5,
    // 60}.
    ASSERT_TRUE(ball0().findCatchHand(hand, from, 10));
    EXPECT_EQ(hand.time(), 96.0f);
    EXPECT_EQ(hand.handNumber(), 1);
    EXPECT_EQ(from.time(), 32.0f);
    EXPECT_EQ(from.point(), (Point{5, 60}));

    // Three loops later the same catch, moved onto the caller's axis.
    ASSERT_TRUE(ball0().findCatchHand(hand, from, 10 + 3 * 192));
    // Asking at 10 + 576 = 586 gives the catch at 96 + 576 = 672 and the throw at 608.
    EXPECT_EQ(hand.time(), 96.0f + 3 * 192);
    EXPECT_EQ(from.time(), 32.0f + 3 * 192);
}

TEST(Timeline, IndexSearch) {
    BallTimeline timeline;
    // Lengths add up: the keys land at 0, 0 + 32 = 32 and 32 + 64 = 96.
    for (const float length : {0.0f, 32.0f, 64.0f}) {
        timeline.addHandWithTimeLength(length, {0, 0}, 0, kStyleHeld);
    }
    // Each case expects the index of the first key at or after t: 10 gives 1 (the key at 32), an
    // exact 32 also gives 1, and 100, past the last key at 96, gives the count 3.
    const std::pair<float, int> cases[] = {{-5, 0}, {0, 0}, {10, 1}, {32, 1}, {96, 2}, {100, 3}};
    for (const auto& [t, index] : cases) {
        EXPECT_EQ(timeline.findIndexAtTime(t), index) << t;
    }
}

TEST(Timeline, AppendingTruncatesToWholeUnits) {
    BallTimeline timeline;
    // Each length is cut to a whole number before it is added: 64.7 adds 64, 0.5 adds 0 and leaves
    // 64, 31.9 adds 31 and gives 95.
    EXPECT_EQ(timeline.addHandWithTimeLength(64.7f, {0, 0}, 0, kStyleHeld), 64.0f);
    EXPECT_EQ(timeline.addHandWithTimeLength(0.5f, {0, 0}, 0, kStyleHeld), 64.0f);
    EXPECT_EQ(timeline.addHandWithTimeLength(31.9f, {0, 0}, 0, kStyleHeld), 95.0f);
}

TEST(Timeline, InsertingAnExistingTimeKeepsTheFirst) {
    HandTimeline timeline;
    timeline.insertHandWithTime(32, {1, 1}, 3);
    // The key at 0 comes in after the one at 32 but lands first, so the earlier key sits at index
    // 1.
    timeline.insertHandWithTime(0, {0, 0}, 3);
    // The repeated time with another point and style is dropped, so the count stays 2.
    timeline.insertHandWithTime(32, {9, 9}, 2);
    ASSERT_EQ(timeline.count(), 2u);
    EXPECT_EQ(timeline.at(1).point(), (Point{1, 1}));
    EXPECT_EQ(timeline.at(1).style(), 3);
}

// Keys appended out of order and then ordered are what inserting them one by one leaves:
// the same keys in time order, the first of each time kept.
TEST(Timeline, OrderingAppendedKeysMatchesInserting) {
    // NaN never equals itself, so the comparison below accepts two NaN times as a match.
    const float nan = std::nanf("");
    const std::vector<std::vector<float>> cases = {
        {},
        {64},
        {0, 32, 64, 96},
        {96, 64, 32, 0, 64, 32},
        {160, 16, 64, 16, 48, 160, 0, 64, 8, 200, 7, 199, 16},
        {4096, 63, 4095, 64, 0, 127, 128, 63, 65, 1, 4096, 62},  // across words of the marks
        {-32, 48.5f, 48.25f, -32, 1e9f, 48.5f, 1e9f, 0.5f},      // not whole, or past the marks
        {64, nan, 32, 64, 0},
    };
    for (const std::vector<float>& times : cases) {
        HandTimeline inserted;
        HandTimeline appended;
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Point (i, i) and a style alternating 2 and 3 show which of two keys with one time
            // was kept.
            const Point p{static_cast<float>(i), static_cast<float>(i)};
            const int style = static_cast<int>(i % 2) + 2;
            inserted.insertHandWithTime(times[i], p, style);
            appended.appendHandWithTime(times[i], p, style);
        }
        // Appended keys are read only after orderAppended has sorted them.
        appended.orderAppended();
        ASSERT_EQ(appended.count(), inserted.count()) << times.size();
        for (std::size_t i = 0; i < inserted.count(); ++i) {
            const HandTimelineHand& a = appended.at(i);
            const HandTimelineHand& b = inserted.at(i);
            EXPECT_TRUE(a.time() == b.time() || (std::isnan(a.time()) && std::isnan(b.time())))
                << i;
            EXPECT_EQ(a.point(), b.point()) << i;
            EXPECT_EQ(a.style(), b.style()) << i;
        }
    }
}

// A timeline without a loop keyframe (as in a transition) keeps the last position past
// its end instead of reading a keyframe it does not have.
TEST(Timeline, LookupPastTheEndWithoutLoopKeepsThePoint) {
    BallTimeline balls;
    balls.addHandWithTimeLength(0, {0, 0}, 4, kStyleHeld);
    balls.addHandWithTimeLength(32, {10, 10}, 0, kStyleFlight);
    // Loop start and end both at 32 give a loop of zero length.
    balls.completeTimelineWithStartLoop(32, 32);
    Point p{7, 7};
    // Time 100 lies past the last key at 32: the lookup returns 0 and the sentinel {7, 7} stays.
    EXPECT_EQ(balls.computePoint(p, 100), 0);
    EXPECT_EQ(p, (Point{7, 7}));

    HandTimeline hands;
    hands.insertHandWithTime(16, {5, 5}, 3);
    hands.completeTimelineWithStartLoop(16, 16);
    EXPECT_EQ(hands.computePoint(p, 100), 0);
    EXPECT_EQ(p, (Point{7, 7}));
    // An exact hit on the only key, at 16, returns 1 and copies its point.
    EXPECT_EQ(hands.computePoint(p, 16), 1);
    EXPECT_EQ(p, (Point{5, 5}));
}

TEST(Timeline, EmptyTimelineAnswersNothing) {
    BallTimeline balls;
    // Completing a timeline that has no keys still leaves every query with a neutral answer: no
    // point written, no catch found, height 0.
    balls.completeTimelineWithStartLoop(0, 32);
    Point p{7, 7};
    EXPECT_EQ(balls.computePoint(p, 10), 0);
    EXPECT_EQ(p, (Point{7, 7}));
    BallTimelineHand hand;
    BallTimelineHand from;
    EXPECT_FALSE(balls.findCatchHand(hand, from, 10));
    EXPECT_EQ(balls.maxHeight(), 0.0f);
}
