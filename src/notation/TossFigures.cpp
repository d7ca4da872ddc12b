#include "notation/TossFigures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/Hand.h"

#include "notation/SiteSwap.h"
#include "notation/ThrowGeometry.h"
#include "notation/ThrowSchedule.h"

namespace {

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

TossFigures::TossFigures(const SiteSwap& pattern, const ThrowSchedule& schedule)
    : pattern_(pattern), schedule_(schedule), fixed_(pattern.style().lines().empty()) {
    const std::vector<ThrowSchedule::Toss>& tosses = schedule.tosses();
    const std::size_t n = tosses.size();
    dwell_.reserve(n);
    flight_.reserve(n);
    for (const ThrowSchedule::Toss& t : tosses) {
        dwell_.push_back(ThrowGeometry::dwell(t.toss.qCount));
        flight_.push_back(ThrowGeometry::flight(t.toss.value, t.toss.qCount));
        if (fixed_) {
            for (int32_t hand = 0; hand < 2; ++hand) {
                throwAt_.push_back(pattern.throwPointOnBeat(t.toss, 0, hand));
                catchAt_.push_back(pattern.catchPointOnBeat(t.toss, 0, hand));
            }
        }
    }
    if (fixed_) {
        legs_.reserve(2 * n);
        for (std::size_t id = 0; id < n; ++id) {
            for (int32_t hand = 0; hand < 2; ++hand) {
                // The beat matters only through the hand, which is given.
                legs_.push_back(workOutLegs(static_cast<int32_t>(id), hand, hand));
            }
        }
    }
    orbitTosses_.assign(n, 0);
    orbitBeats_.assign(n, 0);
    orbitShortest_.assign(n, 0);
    std::vector<std::size_t> orbit;
    for (std::size_t first = 0; first < n; ++first) {
        if (orbitTosses_[first] != 0) {
            continue;
        }
        orbit.clear();
        int64_t beats = 0;
        int64_t shortest = INT64_MAX;
        std::size_t at = first;
        do {
            orbit.push_back(at);
            orbitTosses_[at] = -1;  // on the way round
            const ThrowSchedule::Toss& t = tosses[at];
            beats += t.toss.value;
            shortest = std::min<int64_t>(shortest, t.toss.value);
            at = static_cast<std::size_t>(schedule.outAt(t.landBeat, t.landSlot)[t.landIndex]);
        } while (orbitTosses_[at] == 0);
        for (const std::size_t id : orbit) {
            orbitTosses_[id] = static_cast<int64_t>(orbit.size());
            orbitBeats_[id] = beats;
            orbitShortest_[id] = shortest;
        }
    }
}

Point TossFigures::throwPoint(int32_t id, int64_t beat, int32_t hand) const {
    if (fixed_) {
        return throwAt_[static_cast<std::size_t>(id * 2 + hand)];
    }
    return pattern_.throwPointOnBeat(schedule_.toss(id).toss, beat, hand);
}

Point TossFigures::catchPoint(int32_t id, int64_t beat, int32_t hand) const {
    if (fixed_) {
        return catchAt_[static_cast<std::size_t>(id * 2 + hand)];
    }
    return pattern_.catchPointOnBeat(schedule_.toss(id).toss, beat, hand);
}

TossFigures::Legs TossFigures::workOutLegs(int32_t id, int64_t beat, int32_t hand) const {
    const ThrowSchedule::Toss& t = schedule_.toss(id);
    const std::vector<int32_t>& thrown = schedule_.outAt(t.beat, t.slot);
    Legs legs;
    // Balls of one multiplex that leave together leave from one hand point.
    std::size_t leader = 0;
    while (schedule_.toss(thrown[leader]).toss.qCount != t.toss.qCount) {
        ++leader;
    }
    legs.throwAt = throwPoint(thrown[leader], beat, hand);
    // In pairs a multiplex leaves from its first ball's point, whichever way each ball
    // goes: side by side, as it was held.
    const Point own = pattern_.isSynchronous() ? legs.throwAt : throwPoint(id, beat, hand);
    legs.throwOffset = plus(ThrowGeometry::sideBySide(t.index, hand), minus(own, legs.throwAt));

    const int64_t landing = beat + t.toss.value;
    legs.catcher = schedule_.slots() == 2 ? t.landSlot : static_cast<int32_t>(landing % 2);
    legs.catchAt =
        catchPoint(schedule_.inAt(t.landBeat, t.landSlot).front(), landing, legs.catcher);
    legs.catchOffset = plus(ThrowGeometry::sideBySide(t.landIndex, legs.catcher),
                            minus(catchPoint(id, landing, legs.catcher), legs.catchAt));
    legs.throwReach = reach(legs.throwAt, legs.throwOffset);
    legs.catchReach = reach(legs.catchAt, legs.catchOffset);
    return legs;
}

float TossFigures::reach(Point point, Point offset) {
    return static_cast<float>(std::abs(truncToInt(static_cast<double>(point.x + offset.x))));
}

std::size_t TossFigures::ballKeys(int32_t id, int64_t beat, int64_t beats) const {
    // A ball goes round its orbit's tosses in its beats, and what is left of a round holds
    // no more throws than fit at the orbit's shortest; each throw adds two keyframes. With
    // hundreds of balls a room much larger than needed is memory touched for nothing.
    const auto at = static_cast<std::size_t>(id);
    const int64_t left = beats > beat ? beats - beat : 0;
    const int64_t tosses = orbitTosses_[at];
    const int64_t round = orbitBeats_[at];
    const int64_t shortest = orbitShortest_[at];
    if (round <= 0 || shortest <= 0) {
        return 4;
    }
    const int64_t throws = left / round * tosses + std::min(tosses, left % round / shortest + 1);
    return static_cast<std::size_t>(2 * throws + 4);
}
