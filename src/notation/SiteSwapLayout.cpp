#include "notation/SiteSwapLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "notation/HandKeyRing.h"
#include "notation/SiteSwap.h"
#include "notation/ThrowGeometry.h"
#include "notation/ThrowSchedule.h"
#include "notation/TimeUnits.h"
#include "notation/TossFigures.h"

namespace {

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

// Beats ahead that a ball's keyframes are fetched before it is thrown.
constexpr std::size_t kFetchAhead = 4;

float beatTime(int64_t beat) {
    return static_cast<float>(kTimeUnitsPerBeat * beat);
}

// The loop starts halfway through the dwell of the last ball's first throw and lasts one
// period.
std::pair<float, float> loopFrom(int64_t beat, float dwell, int32_t period) {
    const auto start =
        static_cast<float>(double{kTimeUnitsPerBeat} * static_cast<double>(beat) + dwell / 2.0);
    const auto end = static_cast<float>(start + double{kTimeUnitsPerBeat} * period);
    return {start, end};
}

}  // namespace

void SiteSwapLayout::layOutClassic(SiteSwap& p) {
    const std::vector<SiteSwapTerm>& terms = p.terms_;
    const int32_t n = p.numberOfTerms_;
    const int32_t period = p.period_;
    const int32_t balls = p.numberOfBalls_;
    int32_t ball = 0;
    int32_t hand = 0;
    int32_t term = 0;  // index of the term thrown on this beat
    // The balls in play ordered by (latest keyframe time, number): its first entry is what
    // nextActiveBallNumber() answers, without scanning every ball on every beat.
    std::set<std::pair<float, int32_t>> inPlay;
    int32_t entered = 0;
    // The program's own points exactly as they always were, or the style's.
    const bool plain = p.style().isDefault();
    auto tossOf = [&](int32_t index) {
        const SiteSwapTerm& t = terms[static_cast<std::size_t>(index)];
        return SiteSwapToss{t.value, t.rCount, t.qCount, false};
    };
    auto throwAt = [&](int32_t index, int64_t beat, int32_t h) {
        return plain ? p.throwPointForTermIndex(index, h)
                     : p.throwPointOnBeat(tossOf(index), beat, h);
    };
    auto catchAt = [&](int32_t index, int64_t beat, int32_t h) {
        return plain ? p.catchPointForTermIndex(index, h)
                     : p.catchPointOnBeat(tossOf(index), beat, h);
    };
    auto add = [&](int32_t b, int32_t h, float length, Point point, int32_t style) {
        if (const BallTimelineHand* latest = p.latestHandForBallNumber(b)) {
            inPlay.erase({latest->time(), b});
        }
        keep(p, b, h, length, point, style);
        inPlay.insert({p.latestHandForBallNumber(b)->time(), b});
    };
    for (int32_t beat = 0;; ++beat) {
        const float now = beatTime(beat);
        if (p.endLoop_ != 0.0f && !(now < p.endLoop_)) {
            break;
        }
        const SiteSwapTerm& thrown = terms[static_cast<std::size_t>(term)];
        if (thrown.value > 0) {
            const float dwell = ThrowGeometry::dwell(thrown.qCount);
            const BallTimelineHand* latest = p.latestHandForBallNumber(ball);
            if (p.endLoop_ == 0.0f && (latest == nullptr || latest->time() > now)) {
                // A new ball enters, resting where the throw that feeds this one lands.
                // Balls enter in number order, so the lowest without a keyframe is the count
                // entered so far; once all are in, the one that lands first.
                ball = entered < balls ? entered++ : inPlay.begin()->second;
                hand = beat % 2;
                int32_t feeder = term;
                for (int32_t ahead = thrown.value; ahead < period;) {
                    feeder = (term + ahead) % n;
                    ahead += terms[static_cast<std::size_t>(feeder)].value;
                }
                const Point rest = catchAt(feeder, beat, hand);
                add(ball, hand, 0.0f, rest, kStyleHeld);
                if (beat > 0) {
                    add(ball, hand, now, rest, kStyleHeld);
                }
                latest = p.latestHandForBallNumber(ball);
                if (ball == balls - 1) {
                    std::tie(p.startLoop_, p.endLoop_) = loopFrom(beat, dwell, period);
                }
            }
            hand = latest->handNumber();
            add(ball, hand, dwell, throwAt(term, beat, hand), kStyleHeld);
            hand = (hand + thrown.value) % 2;
            add(ball, hand, ThrowGeometry::flight(thrown.value, thrown.qCount),
                catchAt(term, beat + thrown.value, hand), kStyleFlight);
            ball = inPlay.begin()->second;
        }
        term = (term + 1) % n;
    }
    complete(p);
}

void SiteSwapLayout::layOutSchedule(SiteSwap& p, const ThrowSchedule& z) {
    const bool byHand = z.slots() == 2;
    auto handOf = [&](int64_t beat, int32_t slot) {
        return byHand ? slot : static_cast<int32_t>(beat % 2);
    };
    // Every ball keyframe at one hand and time has the same point, the hand's; a ball of a
    // multiplex, or thrown with other marks than the first, differs from it by its offset.
    const TossFigures figures(p, z);
    // The ball caught k-th at a beat and hand, waiting there to make the k-th throw (-1:
    // none), for the beats from now to the highest throw's landing, round and round: a
    // beat's place in the ring is counted, not divided out, on every throw.
    int32_t highest = 0;
    int32_t width = 1;
    for (const ThrowSchedule::Toss& t : z.tosses()) {
        highest = std::max(highest, t.toss.value);
        width = std::max({width, t.index + 1, t.landIndex + 1});
    }
    const auto ring = static_cast<std::size_t>(highest) + 1;
    const auto row = static_cast<std::size_t>(z.slots()) * static_cast<std::size_t>(width);
    std::vector<int32_t> caught(ring * row, -1);
    // Until every ball is in, every throw is made, so from the beat of the highest throw on
    // each one is fed by an earlier one: the last ball enters before it, and the layout
    // ends a period later.
    const int64_t span = int64_t{highest} + p.period_ + 2;
    // A hand's keyframes fall on the beats (catches) and a dwell after them (throws), and
    // on the start before: room for them all.
    std::set<int32_t> dwells;
    for (const ThrowSchedule::Toss& t : z.tosses()) {
        dwells.insert(t.toss.qCount);
    }
    for (HandTimeline& timeline : p.handTimelines_) {
        timeline.reserve(static_cast<std::size_t>(span) * (dwells.size() + 1) +
                         2 * static_cast<std::size_t>(p.numberOfBalls_));
    }
    auto caughtAt = [&](std::size_t place, int32_t slot, int32_t k) -> int32_t& {
        return caught[place * row + static_cast<std::size_t>(slot * width + k)];
    };
    // A ball held beside its hand reaches as far as a hand would there: zoom to fit keeps
    // every ball of a multiplex in the picture.
    float reach = 0.0f;
    HandKeyRing handKeys(p.handTimelines_, highest,
                         std::vector<int32_t>(dwells.begin(), dwells.end()));
    // Every key falls on a whole time unit, far below where a float stops counting them, so
    // the times are kept here as the timelines would sum them: a ball thrown on a beat
    // was caught (or entered) exactly then.
    auto place = [&](int32_t ball, int32_t hand, float t, Point point, int32_t style, Point offset,
                     float pointReach) {
        p.ballTimelines_[static_cast<std::size_t>(ball)].appendAt(t, point, hand, style, offset);
        handKeys.put(hand, t, point, style);
        reach = std::max(reach, pointReach);
    };
    int32_t entered = 0;
    std::size_t here = 0;
    for (int64_t beat = 0;; ++beat) {
        const float now = beatTime(beat);
        if (p.endLoop_ != 0.0f && !(now < p.endLoop_)) {
            break;
        }
        const auto written = static_cast<int32_t>(beat % z.beats());
        for (int32_t slot = 0; slot < z.slots(); ++slot) {
            const std::vector<int32_t>& thrown = z.outAt(written, slot);
            const int32_t hand = handOf(beat, slot);
            for (std::size_t k = 0; k < thrown.size(); ++k) {
                const int32_t id = thrown[k];
                const ThrowSchedule::Toss& t = z.toss(id);
                const float dwell = figures.dwell(id);
                int32_t ball = std::exchange(caughtAt(here, slot, static_cast<int32_t>(k)), -1);
                if (ball < 0) {
                    if (p.endLoop_ != 0.0f || entered == p.numberOfBalls_) {
                        continue;
                    }
                    // A hand that must throw and holds no ball takes the next new one,
                    // resting where the throw that will feed this one lands.
                    ball = entered++;
                    p.ballTimelines_[static_cast<std::size_t>(ball)].reserve(
                        figures.ballKeys(id, beat, span));
                    const std::vector<int32_t>& fed = z.inAt(written, slot);
                    const Point base = figures.catchPoint(fed.front(), beat, hand);
                    const Point rest =
                        plus(ThrowGeometry::sideBySide(static_cast<int32_t>(k), hand),
                             minus(figures.catchPoint(fed[k], beat, hand), base));
                    const float restReach = TossFigures::reach(base, rest);
                    place(ball, hand, 0.0f, base, kStyleHeld, rest, restReach);
                    if (beat > 0) {
                        place(ball, hand, now, base, kStyleHeld, rest, restReach);
                    }
                    if (ball == p.numberOfBalls_ - 1) {
                        std::tie(p.startLoop_, p.endLoop_) = loopFrom(beat, dwell, p.period_);
                    }
                }
                const TossFigures::Legs legs = figures.legs(id, beat, hand);
                const float thrownAt = now + dwell;
                place(ball, hand, thrownAt, legs.throwAt, kStyleHeld, legs.throwOffset,
                      legs.throwReach);
                place(ball, legs.catcher, thrownAt + figures.flight(id), legs.catchAt, kStyleFlight,
                      legs.catchOffset, legs.catchReach);
                const std::size_t there = here + static_cast<std::size_t>(t.toss.value);
                caughtAt(there < ring ? there : there - ring, t.landSlot, t.landIndex) = ball;
            }
        }
        // What landed now and was not thrown stays where it is: the next pass of the ring
        // finds this beat's row empty.
        std::fill_n(caught.begin() + static_cast<std::ptrdiff_t>(here * row), row, -1);
        here = here + 1 == ring ? 0 : here + 1;
        handKeys.endBeat();
        // The balls thrown a few beats on were caught long ago, their last keyframes long
        // out of the cache: fetch where their next ones go while this beat's are written.
        std::size_t soon = here + kFetchAhead;
        while (soon >= ring) {
            soon -= ring;
        }
        for (std::size_t at = soon * row; at < (soon + 1) * row; ++at) {
            if (caught[at] >= 0) {
                const BallTimeline& next = p.ballTimelines_[static_cast<std::size_t>(caught[at])];
                // Addresses only, maybe past the room reserved: a fetch never faults.
                const auto end =
                    reinterpret_cast<std::uintptr_t>(next.hands().data() + next.count());
                __builtin_prefetch(reinterpret_cast<const void*>(end), 1);
                __builtin_prefetch(
                    reinterpret_cast<const void*>(end + 2 * sizeof(BallTimelineHand)), 1);
            }
        }
    }
    handKeys.finish();
    p.completePatternWithStartLoop(p.startLoop_, p.endLoop_);
    p.maxWidth_ = std::max(p.maxWidth_, reach);
}

void SiteSwapLayout::keep(SiteSwap& p, int32_t ball, int32_t hand, float length, Point point,
                          int32_t style, Point offset) {
    const float t = p.ballTimelines_[static_cast<std::size_t>(ball)].addHandWithTimeLength(
        length, point, hand, style, offset);
    p.handTimelines_[static_cast<std::size_t>(hand)].appendHandWithTime(t, point, style);
}

void SiteSwapLayout::complete(SiteSwap& p) {
    for (HandTimeline& hand : p.handTimelines_) {
        hand.orderAppended();
    }
    p.completePatternWithStartLoop(p.startLoop_, p.endLoop_);
}
