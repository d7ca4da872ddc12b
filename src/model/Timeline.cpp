#include "model/Timeline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

// Ball segments also carry the drawing offset from one keyframe to the next.
void takeFromOffset(BallTimelineHand& key, const BallTimelineHand& from) {
    key.setFromOffset(from.offset());
}
void takeFromOffset(HandTimelineHand&, const HandTimelineHand&) {}

bool sameBits(Point a, Point b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The segment that ends at keys[i], from keys[i - 1].
void closeSegment(std::vector<BallTimelineHand>& keys, std::size_t i) {
    keys[i].computeCoeffFromTime(keys[i - 1].time(), keys[i - 1].point());
    keys[i].setFromOffset(keys[i - 1].offset());
}
void closeSegment(std::vector<HandTimelineHand>& keys, std::size_t i) {
    // A hand going back and forth joins the same two points as two segments before.
    if (i >= 3 && sameBits(keys[i - 1].point(), keys[i - 3].point()) &&
        sameBits(keys[i].point(), keys[i - 2].point())) {
        keys[i].computeCoeffFromTime(keys[i - 1].time(), keys[i - 1].point(), keys[i - 2]);
        return;
    }
    keys[i].computeCoeffFromTime(keys[i - 1].time(), keys[i - 1].point());
}

}  // namespace

template <class Key>
void Timeline<Key>::completeTimelineWithStartLoop(float start, float end) {
    startLoop_ = start;
    endLoop_ = end;
    loopHand_.reset();
    const std::size_t n = hands_.size();
    if (n == 0) {
        return;
    }
    std::size_t closing = n - 1;
    for (std::size_t i = 1; i < n; ++i) {
        closeSegment(hands_, i);
        if (hands_[i].time() > endLoop_) {
            closing = i - 1;
            break;
        }
    }
    if (!(startLoop_ < endLoop_)) {
        return;
    }
    std::size_t opening = static_cast<std::size_t>(findIndexAtTime(startLoop_));
    if (opening < n && hands_[opening].time() == startLoop_) {
        ++opening;
    }
    if (opening >= n) {
        return;  // nothing follows the loop start: no loop to close
    }
    loopHand_ = hands_[opening].copy();
    const float closingTime = hands_[closing].time();
    loopHand_->computeCoeffFromTime(startLoop_ - (endLoop_ - closingTime), hands_[closing].point());
    takeFromOffset(*loopHand_, hands_[closing]);
}

template <class Key>
int32_t Timeline<Key>::findIndexAtTime(float t) const {
    const int32_t n = static_cast<int32_t>(hands_.size());
    if (n == 0 || t <= hands_[0].time() || std::isnan(t)) {
        return 0;
    }
    if (hands_[n - 1].time() == t) {
        return n - 1;
    }
    if (hands_[n - 1].time() < t) {
        return n;
    }
    // Invariant: T[lo] < t <= T[hi]; the interval shrinks on every pass.
    int32_t lo = 0;
    int32_t hi = n - 1;
    for (;;) {
        const int32_t mid = (lo + hi) / 2;
        if (t <= hands_[mid].time()) {
            hi = mid;
        } else if (t <= hands_[mid + 1].time()) {
            return mid + 1;
        } else {
            lo = mid;
        }
    }
}

template <class Key>
typename Timeline<Key>::Lookup Timeline<Key>::wrappedLookup(float t, int32_t limit) const {
    const float length = endLoop_ - startLoop_;
    if (t > endLoop_ && length > 0.0f) {
        // Whole loops, truncated toward zero; kept as a float so huge clocks cannot overflow.
        const float k = std::trunc((t - startLoop_) / length);
        t = t - k * length;
        if (loopHand_ && t <= loopHand_->time()) {
            return {t, k, limit};
        }
        return {t, k, findIndexAtTime(t)};
    }
    return {t, 0.0f, findIndexAtTime(t)};
}

template <class Key>
const Key* Timeline<Key>::positionKey(const Lookup& lookup, float& t) const {
    const auto idx = static_cast<std::size_t>(lookup.idx);
    if (idx == hands_.size() || hands_[idx].time() > endLoop_) {
        if (!loopHand_) {
            return nullptr;
        }
        if (t > loopHand_->time()) {
            t = startLoop_ - (endLoop_ - t);
        }
        return &*loopHand_;
    }
    return &hands_[idx];
}

template <class Key>
bool Timeline<Key>::findHand(Key& hand, Key& fromHand, float t) const {
    const int32_t end = findIndexAtTime(static_cast<float>(static_cast<double>(endLoop_) + 0.01));
    if (end == 0) {
        return false;
    }
    const Lookup lookup = wrappedLookup(t, end);
    const float loops = lookup.k * (endLoop_ - startLoop_);
    if (lookup.idx == end) {
        if (!loopHand_) {
            return false;
        }
        hand.setHand(*loopHand_);
        fromHand.setHand(hands_[end - 1]);
        if (lookup.t > loopHand_->time()) {
            fromHand.setTime(fromHand.time() + loops);
            hand.setTime(fromHand.time() + (hand.time() - hand.fromTime()));
        } else {
            hand.setTime(hand.time() + loops);
            fromHand.setTime(hand.fromTime() + loops);
        }
        return true;
    }
    hand.setHand(hands_[lookup.idx]);
    if (lookup.idx > 0) {
        fromHand.setHand(hands_[lookup.idx - 1]);
    }
    hand.setTime(hand.time() + loops);
    fromHand.setTime(hand.fromTime() + loops);
    return true;
}

template class Timeline<BallTimelineHand>;
template class Timeline<HandTimelineHand>;

// ---- BallTimeline -----------------------------------------------------------------------

float BallTimeline::addHandWithTimeLength(float length, Point point, int32_t handNumber,
                                          int32_t style, Point offset) {
    int32_t time = truncToInt(length);
    if (!hands_.empty()) {
        time = truncToInt(static_cast<float>(time) + hands_.back().time());
    }
    hands_.emplace_back(static_cast<float>(time), point, handNumber, style, offset);
    return static_cast<float>(time);
}

int BallTimeline::computePoint(Point& out, float t, Point* heldOffset) const {
    if (hands_.empty()) {
        return 0;
    }
    const Lookup lookup = wrappedLookup(t, static_cast<int32_t>(hands_.size()));
    t = lookup.t;
    const BallTimelineHand* key = positionKey(lookup, t);
    if (key == nullptr) {
        return 0;  // no loop keyframe to go on with: the ball stays where it was
    }
    if (lookup.idx == 0 || key->time() == t || key->isHeld()) {
        if (heldOffset != nullptr) {
            *heldOffset = lookup.idx == 0 || key->time() == t ? key->offset() : key->offsetAt(t);
        }
        return -(key->handNumber() + 1);
    }
    key->computePoint(out, t);
    if (key->hasOffset()) {
        const Point offset = key->offsetAt(t);
        out.x = out.x + offset.x;
        out.y = out.y + offset.y;
    }
    return key->handNumber() + 1;
}

float BallTimeline::maxHeight() const {
    float height = 0.0f;
    for (std::size_t i = 1; i < hands_.size(); ++i) {
        const int32_t thrower = hands_[i - 1].handNumber();
        if (!hands_[i].isHeld() && (thrower == 0 || thrower == 1)) {
            const float candidate = hands_[i].maxHeight();
            if (candidate > height) {
                height = candidate;
            }
        }
    }
    if (loopHand_ && !loopHand_->isHeld()) {
        const float candidate = loopHand_->maxHeight();
        if (candidate > height) {
            height = candidate;
        }
    }
    return height;
}

bool BallTimeline::findCatchHand(BallTimelineHand& hand, BallTimelineHand& fromHand,
                                 float t) const {
    if (!findHand(hand, fromHand, t)) {
        return false;
    }
    const float length = endLoop_ - startLoop_;
    const float start = hand.time();
    while (hand.isHeld() && hand.time() - start < length) {
        const float before = hand.time();
        const float next = static_cast<float>(static_cast<double>(hand.time()) + 0.01);
        // Far out on the float axis +0.01 rounds away and the search would stand still.
        if (!findHand(hand, fromHand, next) || !(hand.time() > before)) {
            return false;
        }
    }
    return hand.time() - start < length;
}

// ---- HandTimeline -----------------------------------------------------------------------

void HandTimeline::insertHandWithTime(float time, Point point, int32_t style) {
    // A layout adds each key a few beats at most before the last one: looking back from the
    // end finds the place in a step or two where a search from the middle takes sixteen.
    constexpr std::size_t kLookBack = 8;
    std::size_t idx = hands_.size();
    const std::size_t nearest = idx > kLookBack ? idx - kLookBack : 0;
    while (idx > nearest && hands_[idx - 1].time() >= time) {
        --idx;
    }
    if (std::isnan(time) || (idx == nearest && nearest > 0)) {
        idx = static_cast<std::size_t>(findIndexAtTime(time));
    }
    if (idx < hands_.size() && hands_[idx].time() == time) {
        return;
    }
    widen(*hands_.insert(hands_.begin() + static_cast<std::ptrdiff_t>(idx),
                         HandTimelineHand(time, point, style)));
}

void HandTimeline::appendHandWithTime(float time, Point point, int32_t style) {
    // Past this a time is still kept, and put in its place by orderAppended() alone.
    constexpr float kMarkedTimes = 1 << 22;
    if (time >= 0.0f && time < kMarkedTimes) {
        const auto at = static_cast<uint32_t>(time);
        if (static_cast<float>(at) == time) {
            const std::size_t word = at / 64;
            const uint64_t bit = uint64_t{1} << (at % 64);
            if (word >= appendedTimes_.size()) {
                appendedTimes_.resize(std::max(word + 1, appendedTimes_.size() * 2));
            }
            if ((appendedTimes_[word] & bit) != 0) {
                return;
            }
            appendedTimes_[word] |= bit;
            ++marked_;
        }
    }
    widen(hands_.emplace_back(time, point, style));
}

bool HandTimeline::orderMarked() {
    const std::size_t n = hands_.size();
    if (marked_ != n) {
        return false;
    }
    // Every key has a time of its own, marked: its place is the count of marks before it.
    std::vector<uint32_t> before(appendedTimes_.size());
    uint32_t count = 0;
    for (std::size_t w = 0; w < appendedTimes_.size(); ++w) {
        before[w] = count;
        count += static_cast<uint32_t>(std::popcount(appendedTimes_[w]));
    }
    std::vector<uint32_t> place(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<uint32_t>(hands_[i].time());
        const uint64_t below = (uint64_t{1} << (at % 64)) - 1;
        place[i] =
            before[at / 64] + static_cast<uint32_t>(std::popcount(appendedTimes_[at / 64] & below));
    }
    // Key i goes to place[i], cycle by cycle, in place.
    for (std::size_t start = 0; start < n; ++start) {
        std::size_t to = place[start];
        if (to == start) {
            continue;
        }
        HandTimelineHand carried = hands_[start];
        place[start] = static_cast<uint32_t>(start);
        while (to != start) {
            std::swap(carried, hands_[to]);
            const std::size_t next = place[to];
            place[to] = static_cast<uint32_t>(to);
            to = next;
        }
        hands_[start] = carried;
    }
    return true;
}

void HandTimeline::orderAppended() {
    const bool byMarks = orderMarked();
    marked_ = 0;
    std::vector<uint64_t>().swap(appendedTimes_);
    if (byMarks) {
        return;
    }
    const std::size_t n = hands_.size();
    if (n < 2) {
        return;
    }
    float lo = hands_[0].time();
    float hi = lo;
    bool ordered = true;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = hands_[i].time();
        if (!std::isfinite(t)) {
            // No bucket holds it: place every key as insertHandWithTime does.
            std::vector<HandTimelineHand> keys;
            keys.swap(hands_);
            widest_ = 0.0f;
            for (const HandTimelineHand& key : keys) {
                insertHandWithTime(key.time(), key.point(), key.style());
            }
            return;
        }
        lo = std::min(lo, t);
        hi = std::max(hi, t);
        ordered = ordered && (i == 0 || !(t < hands_[i - 1].time()));
    }
    if (!ordered) {
        // A stable counting sort into n buckets even over [lo, hi]: a layout's keys are
        // spread over its beats, so a bucket holds a few and the insertion sort that
        // follows moves few. Keys of one time keep their order of appending.
        const double scale = hi > lo ? static_cast<double>(n - 1) / (double{hi} - lo) : 0.0;
        std::vector<uint32_t> bucket(n);
        std::vector<uint32_t> next(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<std::size_t>((double{hands_[i].time()} - lo) * scale);
            bucket[i] = static_cast<uint32_t>(std::min(n - 1, b));
            ++next[bucket[i] + 1];
        }
        for (std::size_t b = 1; b <= n; ++b) {
            next[b] += next[b - 1];
        }
        std::vector<uint32_t> order(n);
        for (std::size_t i = 0; i < n; ++i) {
            order[next[bucket[i]]++] = static_cast<uint32_t>(i);
        }
        auto timeOf = [&](uint32_t i) { return hands_[i].time(); };
        for (std::size_t i = 1; i < n; ++i) {
            const uint32_t key = order[i];
            std::size_t j = i;
            for (; j > 0 && timeOf(order[j - 1]) > timeOf(key); --j) {
                order[j] = order[j - 1];
            }
            order[j] = key;
        }
        // Key order[p] goes to p, cycle by cycle, in place: no second copy of them all.
        for (std::size_t start = 0; start < n; ++start) {
            if (order[start] == start) {
                continue;
            }
            const HandTimelineHand first = hands_[start];
            std::size_t at = start;
            for (;;) {
                const std::size_t from = order[at];
                order[at] = static_cast<uint32_t>(at);
                if (from == start) {
                    hands_[at] = first;
                    break;
                }
                hands_[at] = hands_[from];
                at = from;
            }
        }
    } else if (hands_.capacity() > 2 * n) {
        hands_.shrink_to_fit();
    }
    // Of the keys at one time the first appended wins; the others no longer reach.
    hands_.erase(std::unique(hands_.begin(), hands_.end(),
                             [](const HandTimelineHand& a, const HandTimelineHand& b) {
                                 return a.time() == b.time();
                             }),
                 hands_.end());
    widest_ = 0.0f;
    for (const HandTimelineHand& key : hands_) {
        widen(key);
    }
}

int HandTimeline::computePoint(Point& out, float t) const {
    if (hands_.empty()) {
        return 0;
    }
    const Lookup lookup = wrappedLookup(t, static_cast<int32_t>(hands_.size()));
    t = lookup.t;
    const HandTimelineHand* key = positionKey(lookup, t);
    if (key == nullptr) {
        return 0;  // the hand stays where it was
    }
    if (lookup.idx == 0 || key->time() == t) {
        out = key->point();
    } else {
        key->computePoint(out, t);
    }
    return 1;
}
