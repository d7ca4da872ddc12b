#include "transition/JuggledTransition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "notation/ThrowGeometry.h"
#include "notation/TimeUnits.h"

namespace {

// One keyframe of a ball, on the old siteswap's time axis.
struct Key {
    float time;
    int32_t hand;
    Point point;
    int32_t style;
};

constexpr float kBeat = kTimeUnitsPerBeat;

float beatTime(int64_t beat) {
    return static_cast<float>(double{kTimeUnitsPerBeat} * static_cast<double>(beat));
}

// The beat a keyframe time falls on.
int64_t nearestBeat(float time) {
    return std::lround(time / kBeat);
}

// A bridge throw has no marks: it leaves and lands where the new siteswap's plain throw of
// that height would, spread as the new siteswap is.
SiteSwapToss plainToss(int32_t value) {
    SiteSwapToss toss;
    toss.value = value;
    return toss;
}

bool contains(const std::vector<int32_t>& list, int64_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A new ball waits above the highest point either pattern's balls reach, out of the
// picture, where the glide's entering balls wait unless a pattern reaches that high.
constexpr double kAboveTheTop = 64.0;
// Beats a new ball takes to come down from the glide's entry point.
constexpr int64_t kEntryBeats = 3;

}  // namespace

JuggledTransition::JuggledTransition(int32_t balls, std::shared_ptr<SiteSwap> next)
    : Transition(balls, std::move(next)) {}

Result<std::shared_ptr<JuggledTransition>> JuggledTransition::initFromSiteSwap(
    const SiteSwap& from, std::shared_ptr<SiteSwap> to, float time) {
    if (!to || from.numberOfBalls() < 1 || to->numberOfBalls() < 1) {
        return Refusal{"both patterns need balls"};
    }
    const int32_t balls = std::max(from.numberOfBalls(), to->numberOfBalls());
    std::shared_ptr<JuggledTransition> transition(new JuggledTransition(balls, std::move(to)));
    if (Result<> built = transition->build(from, time); !built) {
        return Refusal{built.why()};
    }
    return transition;
}

std::string JuggledTransition::titleFrom(const std::string& from) const {
    const std::string notation = bridge_.notation();
    return Transition::titleFrom(from) + (notation.empty() ? "" : " via " + notation);
}

Result<> JuggledTransition::build(const SiteSwap& A, float time) {
    const SiteSwap& B = *nextSiteSwap_;
    const int32_t nA = A.numberOfBalls();
    const int32_t nB = B.numberOfBalls();
    const float offset = reduceTime(A, time);

    // New balls come down from above both patterns: from higher up they take longer, as a
    // fall does, with the root of the height.
    const float highest = std::max(A.maxHeight(), B.maxHeight());
    const float entryHeight =
        std::max(entryPointForHand(0).y, static_cast<float>(highest + kAboveTheTop));
    const float catchHeight = B.catchPointForToss(plainToss(3), 0).y;
    const double fall =
        std::sqrt((entryHeight - catchHeight) / (entryPointForHand(0).y - catchHeight));
    const auto entryBeats =
        std::max(kEntryBeats, static_cast<int64_t>(std::ceil(kEntryBeats * fall)));
    auto entryPoint = [&](int32_t hand) { return Point{entryPointForHand(hand).x, entryHeight}; };

    // The first switch comes on the next beat of the old loop; new balls get time to fly in
    // before the bridge starts.
    const float t0 = std::max(time, A.startLoop());
    const auto firstBeat = static_cast<int64_t>(std::ceil(t0 / kBeat));
    const int64_t J = firstBeat + (nB > nA ? entryBeats : 0);
    const float switchTime = beatTime(firstBeat);
    const auto loopA = static_cast<int64_t>(A.numberOfTerms());
    Result<Bridge> found =
        findBridge(A, static_cast<int32_t>(J % loopA), B, static_cast<int32_t>(J % 2));
    if (!found) {
        return Refusal{found.why()};
    }
    bridge_ = std::move(found).value();
    const int64_t L = bridge_.length();
    int32_t high = 1;
    for (const auto* p : {&A, &B}) {
        for (const SiteSwapTerm& term : p->terms()) {
            high = std::max(high, term.value);
        }
    }

    // B's beat that follows the bridge: its throw is made by the hand B's layout gives it.
    const auto loopB = static_cast<int64_t>(B.numberOfTerms());
    int64_t u0 = bridge_.toBeat;
    if (((u0 - (J + L)) % 2 + 2) % 2 != 0) {
        u0 += loopB;  // an even loop never needs it: the search kept the hands
    }
    // Laid out far enough for any second switch; lastCatch is the latest catch of a throw
    // that is not B's.
    const int64_t lastBeat = J + L + 3 * high + 4;
    int64_t lastCatch = J;

    std::vector<std::vector<Key>> keys(static_cast<std::size_t>(nA));
    std::map<int64_t, int32_t> landing;  // beat -> ball landing there
    std::vector<bool> dropped(static_cast<std::size_t>(nA), false);
    auto isDropBeat = [&](int64_t beat) {
        return beat >= J && beat < J + L && contains(bridge_.drop, beat - J);
    };
    // A dropped ball passes the point where it would have been caught and falls on below.
    auto drop = [&](std::vector<Key>& list, int32_t thrower, int64_t beat, Point passing) {
        list.push_back({beatTime(beat), thrower + 2, passing, kStyleFlight});
        list.push_back({static_cast<float>(beatTime(beat) + 24.0), thrower + 2,
                        dropPointForHand(thrower), kStyleFlight});
    };

    // The old siteswap's balls, from their flights at the switch up to their first landing
    // on or after the bridge's first beat.
    // A ball that cannot be followed (a time so far out that the search stands still)
    // would leave C and F stale and its keyframes doubled.
    const auto lost = [](const SiteSwap& p) {
        return Refusal{"a ball of " + p.sequence() + " could not be followed to its next catch"};
    };
    BallTimelineHand C;
    BallTimelineHand F;
    float origin = switchTime;
    for (int32_t a = 0; a < nA; ++a) {
        const BallTimeline& timeline = A.ballTimelineAtIndex(a);
        if (!timeline.findCatchHand(C, F, switchTime)) {
            return lost(A);
        }
        origin = std::min(origin, F.time());
        auto& list = keys[static_cast<std::size_t>(a)];
        for (int guard = 0;; ++guard) {
            list.push_back({F.time(), F.handNumber(), F.point(), F.style()});
            const int64_t beat = nearestBeat(C.time());
            if (beat >= J || guard > 4 * high + 8) {
                if (isDropBeat(beat)) {
                    drop(list, F.handNumber(), beat, C.point());
                    dropped[static_cast<std::size_t>(a)] = true;
                } else {
                    list.push_back({C.time(), C.handNumber(), C.point(), C.style()});
                    landing[beat] = a;
                    lastCatch = std::max(lastCatch, beat);
                }
                break;
            }
            list.push_back({C.time(), C.handNumber(), C.point(), C.style()});
            const float caught = C.time();
            if (!timeline.findCatchHand(C, F, static_cast<float>(caught + 0.01))) {
                return lost(A);
            }
        }
    }

    // The bridge and then B, beat by beat.
    auto throwBall = [&](int32_t ball, int64_t beat, int32_t value, float dwell, Point throwPoint,
                         Point catchPoint) {
        const auto hand = static_cast<int32_t>(beat % 2);
        auto& list = keys[static_cast<std::size_t>(ball)];
        list.push_back({static_cast<float>(beatTime(beat) + dwell), hand, throwPoint, kStyleHeld});
        if (isDropBeat(beat + value)) {
            drop(list, hand, beat + value, catchPoint);
            dropped[static_cast<std::size_t>(ball)] = true;
            return;
        }
        list.push_back({beatTime(beat + value), (hand + value) % 2, catchPoint, kStyleFlight});
        landing[beat + value] = ball;
        if (beat < J + L) {
            lastCatch = std::max(lastCatch, beat + value);
        }
    };
    for (int64_t j = J; j <= lastBeat; ++j) {
        const auto found = landing.find(j);
        int32_t ball = found == landing.end() ? -1 : found->second;
        const auto hand = static_cast<int32_t>(j % 2);
        const int64_t i = j - J;
        if (i < L) {
            const int32_t value = bridge_.throws[static_cast<std::size_t>(i)];
            if (contains(bridge_.enter, i)) {
                ball = static_cast<int32_t>(keys.size());
                keys.emplace_back();
                dropped.push_back(false);
                keys.back().push_back({std::max(switchTime, beatTime(j - entryBeats)), hand + 4,
                                       entryPoint(hand), kStyleHeld});
                keys.back().push_back(
                    {beatTime(j), hand, B.catchPointForToss(plainToss(3), hand), kStyleFlight});
            }
            if (ball < 0 || value == 0) {
                continue;
            }
            const float dwell = ThrowGeometry::dwell(value == 1 ? 1 : 0);
            const int32_t catcher = (hand + value) % 2;
            throwBall(ball, j, value, dwell, B.throwPointForToss(plainToss(value), hand),
                      B.catchPointForToss(plainToss(value), catcher));
            continue;
        }
        const int64_t u = u0 + (j - J - L);
        const auto term = static_cast<int32_t>(u % loopB);
        const SiteSwapTerm& t = B.terms()[static_cast<std::size_t>(term)];
        if ((ball < 0) != (t.value == 0)) {
            return Refusal{"the bridge does not lead into the new siteswap"};
        }
        if (ball < 0) {
            continue;
        }
        // B's own points on B's own beats: a styled B is met where it throws and catches.
        const SiteSwapToss toss{t.value, t.rCount, t.qCount, false};
        throwBall(ball, j, t.value, ThrowGeometry::dwell(t.qCount),
                  B.throwPointOnBeat(toss, u, hand),
                  B.catchPointOnBeat(toss, u + t.value, (hand + t.value) % 2));
    }

    // The second switch: two beats after the last catch of a throw that is not B's, so that
    // every flight and every hand's neighbouring keyframes are B's own there, and in B's
    // loop (whole periods of B change no throw and no hand).
    const int64_t D = std::max<int64_t>(1, lastCatch - (J + L) + 2);
    while (beatTime(u0 + D) < static_cast<float>(B.startLoop() + double{kBeat})) {
        u0 += B.period();
    }
    const int64_t endBeat = J + L + D;

    // Number the balls as B does at the second switch: the ball caught on B's beat λ first at
    // or after it is B's ball caught there.
    const float endTime = beatTime(endBeat);
    std::map<int64_t, int32_t> ballOfBeat;  // absolute beat of the next catch -> ball
    for (std::size_t p = 0; p < keys.size(); ++p) {
        if (dropped[p]) {
            continue;
        }
        for (const Key& key : keys[p]) {
            if (key.style == kStyleFlight && key.hand < 2 && key.time >= endTime) {
                ballOfBeat[nearestBeat(key.time)] = static_cast<int32_t>(p);
                break;
            }
        }
    }
    std::vector<int32_t> numberOf(keys.size(), -1);
    for (int32_t k = 0; k < nB; ++k) {
        if (!B.ballTimelineAtIndex(k).findCatchHand(C, F, beatTime(u0 + D))) {
            return lost(B);
        }
        const int64_t beat = nearestBeat(C.time()) - u0 + J + L;
        const auto caughtThere = ballOfBeat.find(beat);
        if (caughtThere == ballOfBeat.end() ||
            numberOf[static_cast<std::size_t>(caughtThere->second)] >= 0) {
            return Refusal{"the bridge does not lead into the new siteswap"};
        }
        numberOf[static_cast<std::size_t>(caughtThere->second)] = k;
    }
    int32_t next = nB;
    ballsAtStart_.assign(keys.size(), -1);
    for (std::size_t p = 0; p < keys.size(); ++p) {
        if (numberOf[p] < 0) {
            numberOf[p] = next++;
        }
        ballsAtStart_[static_cast<std::size_t>(numberOf[p])] =
            p < static_cast<std::size_t>(nA) ? static_cast<int32_t>(p) : -1;
    }
    if (next != numberOfBalls_) {
        return Refusal{"the bridge does not lead into the new siteswap"};
    }

    // Lay the keyframes out on the transition's axis; dropped balls rest until the end.
    float e = 0.0f;
    for (const auto& list : keys) {
        e = std::max(e, list.back().time - origin);
    }
    for (std::size_t p = 0; p < keys.size(); ++p) {
        const int32_t ball = numberOf[p];
        float last = 0.0f;
        for (const Key& key : keys[p]) {
            const float at = key.time - origin;
            addBallTimelineHandForBallNumber(ball, key.hand, at - last, key.point, key.style);
            last = at;
        }
        if (dropped[p]) {
            const Key& rest = keys[p].back();
            addBallTimelineHandForBallNumber(ball, rest.hand, e - last, rest.point, kStyleHeld);
        }
    }

    // Each visible hand starts where the old siteswap has it at the switch.
    startTransition_ = switchTime - origin;
    for (int32_t h = 0; h < 2; ++h) {
        if (A.handTimelineAtIndex(h).count() > 0) {
            Point p;
            A.handTimelineAtIndex(h).computePoint(p, switchTime);
            mutableHandTimeline(h).insertHandWithTime(startTransition_, p, 0);
        }
    }
    parkAndFetchHands(A, e);
    completePatternWithStartLoop(e, e);

    endSiteSwap1_ = switchTime + offset;
    endTransition_ = endTime - origin;
    startSiteSwap2_ = beatTime(u0 + D);
    bridgeStartTime_ = beatTime(J) - origin;
    return {};
}
