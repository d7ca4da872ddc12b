/*
 * Holds hand keyframes in a ring of beat rows until their beat is over, so each timeline receives
 * them in time order. The constructor gives each beat one place for its start and one for each
 * dwell shorter than a beat. put() files a key by its beat and its offset within the beat,
 * endBeat() flushes the current row and moves on, and finish() flushes every row.
 */
#include "notation/HandKeyRing.h"

#include <algorithm>

#include "notation/ThrowGeometry.h"
#include "notation/TimeUnits.h"

// A highest of 5 gives 7 rows; a negative highest counts as 0, which gives 2.
HandKeyRing::HandKeyRing(std::vector<HandTimeline>& timelines, int32_t highest,
                         const std::vector<int32_t>& qCounts)
    : timelines_(timelines),
      rows_(static_cast<std::size_t>(std::max(highest, 0)) + 2),
      placeAt_(static_cast<std::size_t>(kTimeUnitsPerBeat), 0) {
    // The start of a beat first, then the dwells shorter than a beat, shortest first.
    std::vector<int32_t> offsets;
    for (const int32_t q : qCounts) {
        const auto units = static_cast<int32_t>(ThrowGeometry::dwell(q));
        if (units > 0 && units < kTimeUnitsPerBeat) {
            offsets.push_back(units);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    // Dwells that are equal share one place. Any offset that is not a listed dwell keeps place 0,
    // the beat's start.
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        placeAt_[static_cast<std::size_t>(offsets[i])] = i + 1;
    }
    width_ = offsets.size() + 1;
    keys_.resize(rows_ * timelines_.size() * width_);
}

void HandKeyRing::put(int32_t hand, float time, Point point, int32_t style) {
    const auto units = static_cast<int64_t>(time);
    const int64_t beat = units / kTimeUnitsPerBeat;
    if (beat < beat_) {
        // Only a late ball's first key lies behind: its beat went out long ago.
        timelines_[static_cast<std::size_t>(hand)].insertHandWithTime(time, point, style);
        return;
    }
    // One subtraction does the wrap, so the beat must lie fewer than rows_ beats past beat_. For
    // example, with rows_ 7 and here_ 5, a key three beats ahead gives row 8, which wraps to 1.
    std::size_t row = here_ + static_cast<std::size_t>(beat - beat_);
    if (row >= rows_) {
        row -= rows_;
    }
    const std::size_t place = placeAt_[static_cast<std::size_t>(units % kTimeUnitsPerBeat)];
    Key& key = keys_[(row * timelines_.size() + static_cast<std::size_t>(hand)) * width_ + place];
    if (key.style == kFree) {
        key = {time, point, style};
    }
}

void HandKeyRing::flushRow(std::size_t row) {
    // Locals: appending a key could otherwise be taken to change the ring's own fields.
    const std::size_t hands = timelines_.size();
    const std::size_t width = width_;
    Key* keys = &keys_[row * hands * width];
    for (std::size_t hand = 0; hand < hands; ++hand) {
        HandTimeline& timeline = timelines_[hand];
        // Places rise with their offset, as the sorted offsets made them, so each hand's keys
        // reach appendInOrder in time order. Freeing each place readies the row to be reused.
        for (std::size_t place = 0; place < width; ++place) {
            Key& key = keys[hand * width + place];
            if (key.style != kFree) {
                timeline.appendInOrder(key.time, key.point, key.style);
                key.style = kFree;
            }
        }
    }
}

void HandKeyRing::endBeat() {
    flushRow(here_);
    here_ = here_ + 1 == rows_ ? 0 : here_ + 1;
    ++beat_;
}

void HandKeyRing::finish() {
    // This also flushes the rows ahead of the current beat, in beat order.
    for (std::size_t n = 0; n < rows_; ++n) {
        endBeat();
    }
}
