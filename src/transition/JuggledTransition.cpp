// [SECTION] keyframes, places and the entry flight
// [SECTION] the factories
// [SECTION] build: the bridge and its beats
// [SECTION] the old siteswap's balls
// [SECTION] the bridge's throws
// [SECTION] the new siteswap's balls
// [SECTION] numbering and keyframes
#include "transition/JuggledTransition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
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
    Point offset = {};
};

// A beat and a hand: where balls land together.
using Place = std::pair<int64_t, int32_t>;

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

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

int32_t highestThrowOf(const SiteSwap& p) {
    int32_t high = 1;
    for (const SiteSwapThrow& t : p.throws()) {
        for (const SiteSwapToss& toss : t.tosses) {
            high = std::max(high, toss.value);
        }
    }
    return high;
}

// A new ball waits above the highest point either pattern's balls reach, out of the
// picture, where the glide's entering balls wait unless a pattern reaches that high.
constexpr double kAboveTheTop = 64.0;
// Beats a new ball takes to come down from the glide's entry point.
constexpr int64_t kEntryBeats = 3;

// Where new balls wait and how many beats they take to come down: from higher up they take
// longer, as a fall does, with the root of the height.
struct EntryFlight {
    float height = 0.0f;
    int64_t beats = kEntryBeats;
};

EntryFlight entryFlight(const SiteSwap& A, const SiteSwap& B) {
    const float highest = std::max(A.maxHeight(), B.maxHeight());
    const float top = Transition::entryPointForHand(0).y;
    EntryFlight entry;
    entry.height = std::max(top, static_cast<float>(highest + kAboveTheTop));
    const float catchHeight = B.catchPointForToss(plainToss(3), 0).y;
    const double fall = std::sqrt((entry.height - catchHeight) / (top - catchHeight));
    entry.beats = std::max(kEntryBeats, static_cast<int64_t>(std::ceil(kEntryBeats * fall)));
    return entry;
}

// The first switch comes on the next beat of the old loop.
int64_t firstSwitchBeat(const SiteSwap& A, float time) {
    return static_cast<int64_t>(std::ceil(std::max(time, A.startLoop()) / kBeat));
}

}  // namespace

// ---------------------------------------------------------------- the factories

JuggledTransition::JuggledTransition(int32_t balls, std::shared_ptr<SiteSwap> next)
    : Transition(balls, std::move(next)) {}

Result<std::shared_ptr<JuggledTransition>> JuggledTransition::initFromSiteSwap(
    const SiteSwap& from, std::shared_ptr<SiteSwap> to, float time) {
    return make(from, std::move(to), time, nullptr);
}

Result<std::shared_ptr<JuggledTransition>> JuggledTransition::initWithBridge(
    const SiteSwap& from, std::shared_ptr<SiteSwap> to, float time, Bridge bridge) {
    return make(from, std::move(to), time, &bridge);
}

int64_t JuggledTransition::earliestBridgeBeat(const SiteSwap& from, const SiteSwap& to,
                                              float time) {
    reduceTime(from, time);
    const int64_t first = firstSwitchBeat(from, time);
    return to.numberOfBalls() > from.numberOfBalls() ? first + entryFlight(from, to).beats : first;
}

Result<std::shared_ptr<JuggledTransition>> JuggledTransition::make(const SiteSwap& from,
                                                                   std::shared_ptr<SiteSwap> to,
                                                                   float time,
                                                                   const Bridge* given) {
    if (!to || from.numberOfBalls() < 1 || to->numberOfBalls() < 1) {
        return Refusal{"both patterns need balls"};
    }
    const int32_t balls = std::max(from.numberOfBalls(), to->numberOfBalls());
    std::shared_ptr<JuggledTransition> transition(new JuggledTransition(balls, std::move(to)));
    if (Result<> built = transition->build(from, time, given); !built) {
        return Refusal{built.why()};
    }
    return transition;
}

std::string JuggledTransition::titleFrom(const std::string& from) const {
    const std::string notation = bridge_.notation();
    return Transition::titleFrom(from) + (notation.empty() ? "" : " via " + notation);
}

// ---------------------------------------------------------------- build

Result<> JuggledTransition::build(const SiteSwap& A, float time, const Bridge* given) {
    const SiteSwap& B = *nextSiteSwap_;
    const int32_t nA = A.numberOfBalls();
    const int32_t nB = B.numberOfBalls();
    const bool classic = A.isClassic() && B.isClassic();
    const float offset = reduceTime(A, time);
    const EntryFlight entry = entryFlight(A, B);
    auto entryPoint = [&](int32_t hand) { return Point{entryPointForHand(hand).x, entry.height}; };

    // The first switch comes on the next beat of the old loop; new balls get time to fly in
    // before the bridge starts.
    const int64_t firstBeat = firstSwitchBeat(A, time);
    const float switchTime = beatTime(firstBeat);
    int64_t J = firstBeat + (nB > nA ? entry.beats : 0);
    const auto loopA = static_cast<int64_t>(A.numberOfTerms());
    if (given != nullptr) {
        if (given->fromBeat < J) {
            return Refusal{"the bridge starts before the old siteswap can be left"};
        }
        J = given->fromBeat;
        bridge_ = *given;
    } else {
        // Classic bridges name the old loop's beat; the others a beat of its own time.
        Result<Bridge> found = findBridge(A, static_cast<int32_t>(classic ? J % loopA : J), B,
                                          static_cast<int32_t>(J % 2));
        if (!found) {
            return Refusal{found.why()};
        }
        bridge_ = std::move(found).value();
    }
    const int64_t L = bridge_.length();
    if (bridge_.beats.size() != static_cast<std::size_t>(L)) {
        return Refusal{"the bridge does not say which hand throws on each beat"};
    }
    const auto isHand = [](int32_t hand) { return hand == 0 || hand == 1; };
    for (const BridgeBeat& beat : bridge_.beats) {
        const bool tossesOk =
            std::all_of(beat.tosses.begin(), beat.tosses.end(), [&](const BridgeToss& toss) {
                return isHand(toss.hand) && isHand(toss.toHand) && toss.value >= 1;
            });
        if (!tossesOk || !std::all_of(beat.enter.begin(), beat.enter.end(), isHand) ||
            !std::all_of(beat.drop.begin(), beat.drop.end(), isHand)) {
            return Refusal{"the bridge names a hand other than right and left, or a throw below 1"};
        }
    }
    const int32_t high = std::max({highestThrowOf(A), highestThrowOf(B), bridge_.highestThrow()});

    // B's beat that follows the bridge. A classic bridge leaves its hands to the parity of
    // its beats: B's throw there is made by the hand B's layout gives it.
    int64_t u0 = bridge_.toBeat;
    if (classic && ((u0 - (J + L)) % 2 + 2) % 2 != 0) {
        u0 += static_cast<int64_t>(B.numberOfTerms());  // an even loop never needs it
    }
    // Laid out far enough for any second switch; lastCatch is the latest catch of a throw
    // that is not B's.
    const int64_t lastBeat = J + L + 3 * high + 4;
    int64_t lastCatch = J;

    std::vector<std::vector<Key>> keys(static_cast<std::size_t>(nA));
    std::vector<bool> dropped(static_cast<std::size_t>(nA), false);
    // The balls caught at each beat and hand, in the order they came, and the hand's point
    // there: balls caught together sit side by side beside the first one's point.
    std::map<Place, std::vector<int32_t>> caught;
    std::map<Place, Point> caughtAt;
    std::map<Place, int32_t> dropsLeft;
    for (int64_t i = 0; i < L; ++i) {
        for (const int32_t hand : bridge_.beats[static_cast<std::size_t>(i)].drop) {
            ++dropsLeft[{J + i, hand}];
        }
    }
    // A dropped ball passes the point where it would have been caught, on the drop hand of
    // the hand that misses it, and falls on below, where it rests in the hand that otherwise
    // waits with entering balls (a hand-over that drops has none): the drop hand goes on to
    // the next ball's missed catch while the balls already dropped stay where they fell. Both
    // hands may miss a catch on one beat, and hidden hands are points too: each ball passes
    // its own, and two balls falling together rest apart.
    std::set<Place> restTaken;
    // The old siteswap's own catches keep its places side by side (`asGiven`).
    auto land = [&](int32_t ball, int32_t thrower, int64_t beat, Key at, bool asGiven = false) {
        auto& list = keys[static_cast<std::size_t>(ball)];
        if (int32_t& drops = dropsLeft[{beat, at.hand}]; drops > 0) {
            --drops;
            const int32_t rest = restTaken.insert({beat, thrower}).second ? thrower : 1 - thrower;
            restTaken.insert({beat, rest});
            list.push_back({at.time, at.hand + 2, at.point, kStyleFlight, at.offset});
            list.push_back({static_cast<float>(at.time + 24.0), rest + 4, dropPointForHand(rest),
                            kStyleFlight});
            dropped[static_cast<std::size_t>(ball)] = true;
            return;
        }
        std::vector<int32_t>& together = caught[{beat, at.hand}];
        if (together.empty()) {
            caughtAt[{beat, at.hand}] = at.point;
        } else if (at.offset == Point{} && !asGiven) {
            const Point base = caughtAt[{beat, at.hand}];
            at.offset =
                plus(ThrowGeometry::sideBySide(static_cast<int32_t>(together.size()), at.hand),
                     minus(at.point, base));
            at.point = base;
        }
        together.push_back(ball);
        list.push_back(at);
        lastCatch = std::max(lastCatch, beat);
    };

    // ---------------------------------------------------------------- the old siteswap's balls
    // The old siteswap's balls, from their flights at the switch up to their first landing
    // on or after the bridge's first beat.
    // A ball that cannot be followed (a time so far out that the search stands still)
    // would leave C and F stale and its keyframes doubled.
    const auto lost = [](const SiteSwap& p) {
        return Refusal{"a ball of " + p.sequence() + " could not be followed to its next catch"};
    };
    const auto keyOf = [](const BallTimelineHand& k) {
        return Key{k.time(), k.handNumber(), k.point(), k.style(), k.offset()};
    };
    BallTimelineHand C;
    BallTimelineHand F;
    float origin = switchTime;
    struct Arrival {
        int32_t ball;
        int32_t thrower;
        int64_t beat;
        Key at;
    };
    std::vector<Arrival> arrivals;
    for (int32_t a = 0; a < nA; ++a) {
        const BallTimeline& timeline = A.ballTimelineAtIndex(a);
        if (!timeline.findCatchHand(C, F, switchTime)) {
            return lost(A);
        }
        origin = std::min(origin, F.time());
        auto& list = keys[static_cast<std::size_t>(a)];
        for (int guard = 0;; ++guard) {
            list.push_back(keyOf(F));
            const int64_t beat = nearestBeat(C.time());
            if (beat >= J || guard > 4 * high + 8) {
                arrivals.push_back({a, F.handNumber(), beat, keyOf(C)});
                break;
            }
            list.push_back(keyOf(C));
            const float at = C.time();
            if (!timeline.findCatchHand(C, F, static_cast<float>(at + 0.01))) {
                return lost(A);
            }
        }
    }
    // Of balls caught together, those held out beside the hand are dropped first: the one
    // kept at the hand's point has the least way to go to its throw.
    const auto outward = [](const Arrival& x) { return std::hypot(x.at.offset.x, x.at.offset.y); };
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [&](const Arrival& x, const Arrival& y) { return outward(x) > outward(y); });
    for (const Arrival& arrival : arrivals) {
        land(arrival.ball, arrival.thrower, arrival.beat, arrival.at, true);
    }

    // ---------------------------------------------------------------- the bridge's throws
    // The bridge, beat by beat: each hand throws the balls it caught there and the balls
    // that enter there, in order.
    // A hand holds a ball a beat before throwing it, half a beat when it catches again on
    // the next beat (a bridge may catch with one hand on two beats running).
    std::set<Place> catches;
    for (const auto& [place, balls] : caught) {
        catches.insert(place);
    }
    for (int64_t i = 0; i < L; ++i) {
        const BridgeBeat& beat = bridge_.beats[static_cast<std::size_t>(i)];
        for (const int32_t hand : beat.enter) {
            catches.insert({J + i, hand});
        }
        for (const BridgeToss& toss : beat.tosses) {
            catches.insert({J + i + toss.value, toss.toHand});
        }
    }
    // Where the old siteswap throws a ball from `hand` at `time`, if it does: a ball
    // entering there is caught where that one leaves.
    auto oldThrowAt = [&](int32_t hand, float time) -> std::optional<Point> {
        for (int32_t a = 0; a < nA; ++a) {
            for (const Key& key : keys[static_cast<std::size_t>(a)]) {
                if (key.time == time && key.hand == hand && key.style == kStyleHeld) {
                    return key.point;
                }
            }
        }
        return std::nullopt;
    };
    // Where both hands throw on one beat they keep apart as in a pattern of pairs, whatever
    // the patterns on either side: near the centre line the hands and their balls would
    // meet.
    const auto bothThrow = [&](int64_t j) {
        if (j < J || j >= J + L) {
            return false;
        }
        std::array<bool, 2> throws{};
        for (const BridgeToss& toss : bridge_.beats[static_cast<std::size_t>(j - J)].tosses) {
            throws[static_cast<std::size_t>(toss.hand)] = true;
        }
        return throws[0] && throws[1];
    };
    const Refusal astray{"the bridge does not lead into the new siteswap"};
    for (int64_t i = 0; i < L; ++i) {
        const int64_t j = J + i;
        const BridgeBeat& beat = bridge_.beats[static_cast<std::size_t>(i)];
        const bool pair = bothThrow(j);
        for (const int32_t hand : beat.enter) {
            const auto ball = static_cast<int32_t>(keys.size());
            const Point at =
                oldThrowAt(hand, beatTime(j)).value_or(B.catchPointForToss(plainToss(3), hand));
            keys.emplace_back();
            dropped.push_back(false);
            keys.back().push_back({std::max(switchTime, beatTime(j - entry.beats)), hand + 4,
                                   entryPoint(hand), kStyleHeld});
            land(ball, hand, j, {beatTime(j), hand, at, kStyleFlight});
        }
        std::array<std::size_t, 2> thrown{};
        // For each hand, dwell -> the hand's point as those balls leave.
        std::array<std::map<float, Point>, 2> leavingAt;
        for (const BridgeToss& toss : beat.tosses) {
            const std::vector<int32_t>& held = caught[{j, toss.hand}];
            std::size_t& k = thrown[static_cast<std::size_t>(toss.hand)];
            if (k >= held.size()) {
                return astray;
            }
            const int32_t ball = held[k];
            // A hand that catches again on the next beat has half a beat to throw, as for a
            // 1: it throws from where a 1 leaves, or it would rush its ball twice as far.
            const bool rushed = catches.count({j + 1, toss.hand}) > 0;
            float dwell = ThrowGeometry::dwell(toss.value == 1 ? 1 : 0);
            if (rushed) {
                dwell = std::min(dwell, kBeat / 2);
            }
            const int32_t leavesAs = rushed ? 1 : toss.value;
            Point point = pair ? ThrowGeometry::pairThrowPoint(
                                     leavesAs, 0, toss.toHand != toss.hand, toss.hand, B.spread())
                               : B.throwPointForToss(plainToss(leavesAs), toss.hand);
            Point beside;
            if (k > 0) {
                const Point base = leavingAt[static_cast<std::size_t>(toss.hand)]
                                       .try_emplace(dwell, point)
                                       .first->second;
                beside = plus(ThrowGeometry::sideBySide(static_cast<int32_t>(k), toss.hand),
                              minus(point, base));
                point = base;
            } else {
                leavingAt[static_cast<std::size_t>(toss.hand)].try_emplace(dwell, point);
            }
            ++k;
            keys[static_cast<std::size_t>(ball)].push_back(
                {static_cast<float>(beatTime(j) + dwell), toss.hand, point, kStyleHeld, beside});
            const int64_t landing = j + toss.value;
            const Point catchAt =
                bothThrow(landing)
                    ? ThrowGeometry::pairCatchPoint(toss.value, 0, toss.toHand, B.spread())
                    : B.catchPointForToss(plainToss(toss.value), toss.toHand);
            land(ball, toss.hand, landing, {beatTime(landing), toss.toHand, catchAt, kStyleFlight});
        }
        for (int32_t hand = 0; hand < 2; ++hand) {
            if (thrown[static_cast<std::size_t>(hand)] != caught[{j, hand}].size()) {
                return astray;
            }
        }
    }

    // ---------------------------------------------------------------- the new siteswap's balls
    // The second switch: two beats after the last catch of a throw that is not B's, so that
    // every flight and every hand's neighbouring keyframes are B's own there, and in B's
    // loop (whole periods of B change no throw and no hand).
    const int64_t D = std::max<int64_t>(1, lastCatch - (J + L) + 2);
    while (beatTime(u0 + D) < static_cast<float>(B.startLoop() + double{kBeat})) {
        u0 += B.period();
    }
    const int64_t endBeat = J + L + D;
    const float endTime = beatTime(endBeat);

    // From the bridge on, each ball is one of B's: the balls B catches at each beat and hand
    // from its beat u0 on, each at its first catch there, taken in B's loop.
    int64_t u1 = u0;
    while (beatTime(u1) < static_cast<float>(B.startLoop() + double{kBeat})) {
        u1 += B.period();
    }
    const double shift = double{beatTime(J + L)} - double{beatTime(u1)};
    const auto shifted = [&](const BallTimelineHand& k) {
        Key key = keyOf(k);
        key.time = static_cast<float>(double{key.time} + shift);
        return key;
    };
    std::map<Place, std::vector<int32_t>> ballsOfB;
    std::vector<Key> firstCatchOfB;
    for (int32_t k = 0; k < nB; ++k) {
        if (!B.ballTimelineAtIndex(k).findCatchHand(C, F, beatTime(u1) - 0.5f)) {
            return lost(B);
        }
        ballsOfB[{J + L + nearestBeat(C.time()) - u1, C.handNumber()}].push_back(k);
        firstCatchOfB.push_back(shifted(C));
    }
    std::vector<int32_t> numberOf(keys.size(), -1);
    std::map<Place, Point> handOfBAt;                  // B's hand point at each of its catches
    std::vector<std::array<std::size_t, 2>> landings;  // ball, key: catches of throws not B's
    for (auto& [place, balls] : caught) {
        if (place.first < J + L) {
            continue;
        }
        std::vector<int32_t>& matching = ballsOfB[place];
        if (matching.size() != balls.size()) {
            return astray;
        }
        // Balls caught together: each becomes the ball of B caught nearest to where it
        // lands, and lands in that ball's place beside the others, or two would trade places
        // at the switch.
        const auto seen = [](const Key& key) { return plus(key.point, key.offset); };
        for (std::size_t n = 0; n + 1 < balls.size(); ++n) {
            const Point lands = seen(keys[static_cast<std::size_t>(balls[n])].back());
            const auto gap = [&](int32_t k) {
                const Point there = seen(firstCatchOfB[static_cast<std::size_t>(k)]);
                return std::hypot(there.x - lands.x, there.y - lands.y);
            };
            std::iter_swap(
                matching.begin() + static_cast<std::ptrdiff_t>(n),
                std::min_element(matching.begin() + static_cast<std::ptrdiff_t>(n), matching.end(),
                                 [&](int32_t a, int32_t b) { return gap(a) < gap(b); }));
        }
        for (std::size_t n = 0; n < balls.size(); ++n) {
            const int32_t k = matching[n];
            numberOf[static_cast<std::size_t>(balls[n])] = k;
            auto& list = keys[static_cast<std::size_t>(balls[n])];
            if (balls.size() > 1) {
                list.back().point = firstCatchOfB[static_cast<std::size_t>(k)].point;
                list.back().offset = firstCatchOfB[static_cast<std::size_t>(k)].offset;
            }
            landings.push_back({static_cast<std::size_t>(balls[n]), list.size() - 1});
            const BallTimeline& timeline = B.ballTimelineAtIndex(k);
            for (float t = beatTime(u1 + place.first - (J + L));
                 nearestBeat(t) - u1 + J + L <= lastBeat;) {
                if (!timeline.findCatchHand(C, F, static_cast<float>(t + 0.01)) ||
                    !(C.time() > t)) {
                    return lost(B);
                }
                list.push_back(shifted(F));
                list.push_back(shifted(C));
                handOfBAt.try_emplace({nearestBeat(list.back().time), C.handNumber()},
                                      list.back().point);
                t = C.time();
            }
        }
        matching.clear();
    }
    for (const auto& [place, balls] : ballsOfB) {
        if (!balls.empty()) {
            return astray;
        }
    }
    // A multiplex of B may catch a ball still on its way from before the bridge beside one
    // of its own, where B's hand is: such a ball lands where it was going, drawn beside
    // the hand there (a flight's offset moves linearly, as the flight's end does, so its
    // path is the same), or the hand would be in two places at once. One ball a beat never
    // shares a catch.
    if (!classic) {
        for (const auto& [ball, index] : landings) {
            Key& key = keys[ball][index];
            const auto hand = handOfBAt.find({nearestBeat(key.time), key.hand});
            if (hand != handOfBAt.end()) {
                key.offset = plus(key.offset, minus(key.point, hand->second));
                key.point = hand->second;
            }
        }
    }

    // ---------------------------------------------------------------- numbering and keyframes
    // Dropped balls are numbered after B's.
    int32_t next = nB;
    ballsAtStart_.assign(keys.size(), -1);
    for (std::size_t p = 0; p < keys.size(); ++p) {
        if (numberOf[p] < 0) {
            if (!dropped[p]) {
                return astray;
            }
            numberOf[p] = next++;
        }
        ballsAtStart_[static_cast<std::size_t>(numberOf[p])] =
            p < static_cast<std::size_t>(nA) ? static_cast<int32_t>(p) : -1;
    }
    if (next != numberOfBalls_) {
        return astray;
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
            addBallTimelineHandForBallNumber(ball, key.hand, at - last, key.point, key.style,
                                             key.offset);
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
