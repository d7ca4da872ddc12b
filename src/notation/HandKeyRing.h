#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Geometry.h"
#include "model/Timeline.h"

// The hands' keyframes of a layout, handed to their timelines in time order as the beats
// are laid out, instead of appended as they come and put in order after. A key falls on
// the beat being laid out (a catch there, a throw a dwell after it) or on the beat a
// flight lands, at most the highest throw ahead: a ring of that many beats, each with a
// place for the start of the beat and one for each dwell shorter than a beat, holds them
// until their beat is over. Of the keys at one time the first put wins, as
// HandTimeline::insertHandWithTime keeps it.
class HandKeyRing {
  public:
    // `qCounts`: every number of 'q' marks the layout's throws carry.
    HandKeyRing(std::vector<HandTimeline>& timelines, int32_t highest,
                const std::vector<int32_t>& qCounts);

    // A key of `hand` at `time` (whole units, a beat's start or a dwell after it), put
    // while a beat is laid out: from that beat's start to the highest throw ahead, or at
    // time 0 (where a ball that enters late begins).
    void put(int32_t hand, float time, Point point, int32_t style);
    // The beat being laid out is over: its keys go to the timelines, and the ring moves on.
    void endBeat();
    // The layout is over: every key still held goes to the timelines.
    void finish();

  private:
    // No style a layout gives: the place is free.
    static constexpr int32_t kFree = INT32_MIN;
    struct Key {
        float time = 0.0f;
        Point point;
        int32_t style = kFree;
    };

    void flushRow(std::size_t row);

    std::vector<HandTimeline>& timelines_;
    std::size_t rows_;                  // beats the ring holds
    std::size_t width_;                 // places a beat
    std::vector<std::size_t> placeAt_;  // by the units past the beat's start
    std::vector<Key> keys_;             // [(row * hands + hand) * width + place]
    std::size_t here_ = 0;              // the row of the beat being laid out
    int64_t beat_ = 0;
};
