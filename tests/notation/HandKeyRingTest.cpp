#include "notation/HandKeyRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "notation/TimeUnits.h"

namespace {

struct Put {
    int64_t beat;  // laid out while this beat is
    int32_t hand;
    int32_t time;  // units
    float x;       // tells keys of one time apart
    int32_t style;
};

// What the ring hands over must be exactly what inserting each key in turn keeps: time
// order, and of the keys at one time the first put.
TEST(HandKeyRing, GivesWhatInsertingEachKeyKeeps) {
    constexpr int32_t u = kTimeUnitsPerBeat;
    // Highest throw 3; dwells of one beat (no q), half a beat (q) and an eighth (qqq).
    const std::vector<Put> puts = {
        {0, 0, 0, 1, kStyleHeld},
        {0, 0, u / 2, 2, kStyleHeld},    // a dwell within the beat
        {0, 1, 3 * u, 3, kStyleFlight},  // a catch three beats on
        {0, 1, 3 * u, 4, kStyleFlight},  // the same time again: the first wins
        {1, 1, 0, 5, kStyleHeld},        // a late ball starts at 0
        {1, 1, u, 6, kStyleHeld},
        {1, 1, 2 * u, 7, kStyleHeld},  // a whole beat's dwell: the next beat
        {1, 0, u + u / 8, 8, kStyleHeld},
        {1, 0, 4 * u, 9, kStyleFlight},   // as far as the ring reaches
        {2, 1, 0, 10, kStyleHeld},        // time 0 already taken: dropped
        {2, 1, 2 * u, 11, kStyleFlight},  // taken in the beat before: dropped
        {2, 0, 2 * u + u / 8, 12, kStyleHeld},
        {3, 1, 3 * u, 13, kStyleHeld},  // taken three beats before: dropped
        {3, 1, 3 * u + u / 2, 14, kStyleHeld},
        {3, 0, 6 * u, 15, kStyleFlight},
    };
    std::vector<HandTimeline> ringed(2);
    std::vector<HandTimeline> inserted(2);
    HandKeyRing ring(ringed, 3, {0, 1, 3});
    int64_t beat = 0;
    for (const Put& p : puts) {
        for (; beat < p.beat; ++beat) {
            ring.endBeat();
        }
        const auto time = static_cast<float>(p.time);
        ring.put(p.hand, time, {p.x, 0}, p.style);
        inserted[static_cast<std::size_t>(p.hand)].insertHandWithTime(time, {p.x, 0}, p.style);
    }
    ring.endBeat();
    ring.finish();
    for (std::size_t hand = 0; hand < 2; ++hand) {
        const std::vector<HandTimelineHand>& got = ringed[hand].hands();
        const std::vector<HandTimelineHand>& want = inserted[hand].hands();
        ASSERT_EQ(got.size(), want.size()) << "hand " << hand;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].time(), want[i].time()) << "hand " << hand << " key " << i;
            EXPECT_EQ(got[i].point(), want[i].point()) << "hand " << hand << " key " << i;
            EXPECT_EQ(got[i].style(), want[i].style()) << "hand " << hand << " key " << i;
        }
        EXPECT_EQ(ringed[hand].maxWidth(), inserted[hand].maxWidth()) << "hand " << hand;
    }
}

}  // namespace
