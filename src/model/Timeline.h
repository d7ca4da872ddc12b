#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Hand.h"

// The keyframe list of one ball or one hand with the loop of its pattern. Times past the
// loop's end are mapped back into it by whole loop lengths, so a finite list animates for
// ever. Key is BallTimelineHand or HandTimelineHand.
template <class Key>
class Timeline {
  public:
    Timeline() = default;

    void completeTimelineWithStartLoop(float start, float end);

    // The first keyframe at or after t (see the .cpp for the one exception at the end).
    int32_t findIndexAtTime(float t) const;

    // Fills hand/fromHand with the keyframes ending and starting the segment that holds t,
    // their times moved onto the caller's unwrapped axis.
    bool findHand(Key& hand, Key& fromHand, float t) const;

    const Key* earliestHand() const { return hands_.empty() ? nullptr : &hands_.front(); }
    const Key* latestHand() const { return hands_.empty() ? nullptr : &hands_.back(); }
    const Key* loopHand() const { return loopHand_ ? &*loopHand_ : nullptr; }

    float startLoop() const { return startLoop_; }
    float endLoop() const { return endLoop_; }
    std::size_t count() const { return hands_.size(); }
    const Key& at(std::size_t index) const { return hands_[index]; }
    const std::vector<Key>& hands() const { return hands_; }
    // Room for `keys` keyframes, for a builder that knows how many it will add.
    void reserve(std::size_t keys) { hands_.reserve(keys); }

  protected:
    struct Lookup {
        float t;
        float k;  // whole loops taken off t
        int32_t idx;
    };
    Lookup wrappedLookup(float t, int32_t limit) const;
    // The keyframe whose segment holds t for a position lookup, or none where a looping
    // pattern would need a loop keyframe this timeline lacks. May move t back one loop.
    const Key* positionKey(const Lookup& lookup, float& t) const;

    std::vector<Key> hands_;
    float startLoop_ = 0.0f;
    float endLoop_ = 0.0f;
    std::optional<Key> loopHand_;
};

class BallTimeline : public Timeline<BallTimelineHand> {
  public:
    // Appends a keyframe `length` after the last one (whole time units) and returns its time.
    float addHandWithTimeLength(float length, Point point, int32_t handNumber, int32_t style,
                                Point offset = {});
    // For a builder that keeps the times itself: a keyframe at `time`, a whole number no
    // earlier than the last key's, as addHandWithTimeLength would have put it. Nothing of
    // the last key is read, which may be long out of the cache.
    void appendAt(float time, Point point, int32_t handNumber, int32_t style, Point offset) {
        hands_.emplace_back(time, point, handNumber, style, offset);
    }

    // 0: empty, point untouched; -(h + 1): held by hand h, point untouched, and heldOffset
    // (if given) set to where the ball sits beside the hand; h + 1: flying towards hand h,
    // point written.
    int computePoint(Point& out, float t, Point* heldOffset = nullptr) const;

    float maxHeight() const;

    // The next catch at or after t (hand) and the throw that starts it (fromHand).
    bool findCatchHand(BallTimelineHand& hand, BallTimelineHand& fromHand, float t) const;
};

class HandTimeline : public Timeline<HandTimelineHand> {
  public:
    // Inserts in time order; a keyframe already at exactly this time wins.
    void insertHandWithTime(float time, Point point, int32_t style);

    // For a builder that reads none of the keyframes until it is done: appends out of time
    // order, and orderAppended() then leaves exactly what insertHandWithTime would have, in
    // time linear in the keyframes instead of a search and a move for each. Until then the
    // timeline must not be read.
    void appendHandWithTime(float time, Point point, int32_t style);
    void orderAppended();
    // For a builder that gives the keys in time order, one a time: appended as they are.
    void appendInOrder(float time, Point point, int32_t style) {
        hands_.emplace_back(time, point, style);
        widen(hands_.back());
    }

    // 0: empty (point untouched); 1: point written.
    int computePoint(Point& out, float t) const;

    // How far across the keyframes reach: kept as they are added, not read back.
    float maxWidth() const { return widest_; }

  private:
    float widest_ = 0.0f;
    void widen(const HandTimelineHand& key) {
        const float reach =
            static_cast<float>(std::fabs(static_cast<double>(truncToInt(key.point().x))));
        if (reach > widest_) {
            widest_ = reach;
        }
    }

    // While appending, the whole times taken, a bit each: most keys of a multiplex share
    // their hand's time, and only the first of them is kept.
    std::vector<uint64_t> appendedTimes_;
    std::size_t marked_ = 0;  // keys appended with their time marked

    // Puts the keys in order by their marks alone, when every key has one; false if not.
    bool orderMarked();
};
