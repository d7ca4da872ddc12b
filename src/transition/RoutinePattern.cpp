// [SECTION] building: entries read, the round of passes, the loop's rounds, resting balls
// [SECTION] playing: points, catches, segments and titles
#include "transition/RoutinePattern.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "notation/HandStyle.h"
#include "notation/SiteSwap.h"
#include "notation/TimeUnits.h"
#include "transition/JuggledTransition.h"
#include "transition/Transition.h"

namespace {

// The hand-over that plays between two entries: the juggled bridge when one exists, otherwise the
// glide that Transition builds.
struct HandOver {
    std::shared_ptr<Transition> transition;
    std::vector<int32_t> ballsAtStart;  // old ball of each transition ball, -1 flying in
    // The juggled bridge's notation; it stays empty when handOverAt falls back to the glide, and
    // it is copied into the segment for display.
    std::string bridge;
    // Set to false only on the glide path of handOverAt.
    bool juggled = true;
};

// The juggled bridge, or the glide where no bridge joins the two.
Result<HandOver> handOverAt(const SiteSwap& from, const std::shared_ptr<SiteSwap>& to, float time) {
    HandOver made;
    // The juggled bridge is tried first; the glide is only the fallback when this result is
    // refused.
    if (auto juggled = JuggledTransition::initFromSiteSwap(from, to, time)) {
        made.ballsAtStart = juggled.value()->ballsAtStart();
        made.bridge = juggled.value()->bridge().notation();
        // The transition is moved out last, after ballsAtStart and bridge have been read from it
        // through the same result.
        made.transition = std::move(juggled).value();
        return made;
    }
    // A null glide means neither kind of hand-over joins the two patterns, and the whole routine
    // is refused.
    made.transition = Transition::initFromSiteSwap(from, to, time);
    if (!made.transition) {
        return Refusal{"no hand-over joins " + from.sequence() + " to " + to->sequence()};
    }
    // The glide keeps every ball's number; balls past the old count fly in.
    made.ballsAtStart.resize(static_cast<std::size_t>(made.transition->numberOfBalls()));
    std::iota(made.ballsAtStart.begin(), made.ballsAtStart.end(), 0);
    for (int32_t& old : made.ballsAtStart) {
        if (old >= from.numberOfBalls()) {
            old = -1;
        }
    }
    made.juggled = false;
    return made;
}

// One pass planned from the first entry's start on its own axis: where each entry starts
// and arms its hand-over there, and the hand-overs.
struct PassPlan {
    // Per entry, the time on that entry's own timeline where it starts playing in this pass.
    std::vector<float> enterAt;
    // Per entry, the time on its own timeline where its hand-over is armed, which is where its
    // segment ends.
    std::vector<float> leaveAt;
    // One hand-over per entry: hand-over i leads entry i into entry (i + 1) % n, so the last one
    // leads back into the first.
    std::vector<HandOver> handOvers;
    float nextEnter = 0.0f;  // where the last hand-over brings the first entry back in
};

// A phase of the first entry: the same phase plays the same from there on, but a start in
// the introduction only matches itself.
bool samePhase(const SiteSwap& p, float a, float b) {
    // The length of p's repeating loop, on its own timeline.
    const double loop = static_cast<double>(p.endLoop()) - p.startLoop();
    // A time up to 1e-3 before startLoop still counts as inside the loop, so rounding does not
    // push a loop start into the introduction.
    const auto inLoop = [&](float t) { return t >= p.startLoop() - 1e-3f; };
    // When either time lies in the introduction, or the loop has no length, only near-equal times
    // match.
    if (!inLoop(a) || !inLoop(b) || !(loop > 0.0)) {
        return std::fabs(a - b) < 1e-3f;
    }
    // std::remainder gives the distance to the nearest whole number of loops. For example, with
    // loop 400, a = 1210 and b = 410 gives remainder(800, 400) = 0, so they match.
    const double apart = std::fabs(std::remainder(static_cast<double>(a) - b, loop));
    return apart < 1e-3;
}

}  // namespace

// ---------------------------------------------------------------- building

RoutinePattern::RoutinePattern(int32_t balls, std::vector<RoutineEntry> entries)
    : JPattern(balls, 2), entries_(std::move(entries)) {}

// Each entry is checked and read in turn, and the first fault is refused with its entry number.
// The routine's ball count is the largest count of any entry, so entries with fewer balls leave
// the rest of the balls resting.
Result<std::shared_ptr<RoutinePattern>> RoutinePattern::build(std::vector<RoutineEntry> entries) {
    if (entries.empty()) {
        return Refusal{"a routine needs at least one pattern"};
    }
    std::vector<std::shared_ptr<SiteSwap>> patterns;
    int32_t balls = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RoutineEntry& entry = entries[i];
        const std::string where = "entry " + std::to_string(i + 1) + " (" + entry.siteswap + ")";
        // The loop count must lie between 1 and kMostLoops inclusive.
        if (entry.loops < 1 || entry.loops > RoutineEntry::kMostLoops) {
            return Refusal{where + ": loops run from 1 to " +
                           std::to_string(RoutineEntry::kMostLoops)};
        }
        // An empty style text means the default HandStyle, and it is never parsed.
        const Result<HandStyle> style =
            entry.style.empty() ? Result<HandStyle>(HandStyle{}) : HandStyle::parse(entry.style);
        if (!style) {
            return Refusal{where + ": hand style: " + style.why()};
        }
        // The style is passed to the reader only when the entry names one.
        Result<std::shared_ptr<SiteSwap>> read =
            entry.style.empty() ? SiteSwap::read(entry.siteswap)
                                : SiteSwap::read(entry.siteswap, style.value());
        if (!read) {
            return Refusal{where + ": " + read.why()};
        }
        // A zero-ball pattern is refused here, before any hand-over is looked for.
        if (read.value()->numberOfBalls() < 1) {
            return Refusal{where + ": a pattern of a routine needs balls"};
        }
        balls = std::max(balls, read.value()->numberOfBalls());
        patterns.push_back(std::move(read).value());
    }
    std::shared_ptr<RoutinePattern> routine(new RoutinePattern(balls, std::move(entries)));
    // If compose refuses, the routine built above is discarded along with its partial pieces.
    if (Result<> composed = routine->compose(patterns); !composed) {
        return Refusal{composed.why()};
    }
    return routine;
}

Result<> RoutinePattern::compose(const std::vector<std::shared_ptr<SiteSwap>>& patterns) {
    const std::size_t n = patterns.size();
    // Each entry plays its loops of written throws, wherever that leaves its own timeline.
    std::vector<double> play(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each entry's play time is beats × loops in time units. For example, a 3-beat pattern
        // with 2 loops plays for 6 beats' worth of time units.
        play[i] = double{kTimeUnitsPerBeat} * patterns[i]->beats() * entries_[i].loops;
    }
    const SiteSwap& opening = *patterns[0];
    // The routine numbers the opening entry's balls 0 to its count - 1 at the start; these numbers
    // are carried through every hand-over.
    std::vector<int32_t> balls(static_cast<std::size_t>(opening.numberOfBalls()));
    std::iota(balls.begin(), balls.end(), 0);

    if (n == 1) {
        // A round of passes that ends where the siteswap's own loop ends.
        const auto loop =
            std::llround(static_cast<double>(opening.endLoop()) - opening.startLoop());
        const auto pass = std::llround(play[0]);
        // count is the number of passes until the total play time is a whole number of loops. For
        // example, with loop 300 and pass 200, gcd is 100, so count is 3 and the round is 600 (two
        // loops).
        const auto count = loop / std::gcd(loop, pass);
        if (count > kMostPasses) {
            return Refusal{"the pattern takes more than " + std::to_string(kMostPasses) +
                           " passes to come back in its phase"};
        }
        passesPerRound_ = static_cast<int32_t>(count);
        duration_ = static_cast<float>(pass);
        round_ = static_cast<float>(pass * count);
        // A lone entry is a single piece that spans the whole round from startLoop, with no
        // hand-over.
        pieces_.push_back({patterns[0], 0.0f, round_, opening.startLoop(), balls});
        for (int32_t k = 0; k < passesPerRound_; ++k) {
            const float start = duration_ * static_cast<float>(k);
            // Each pass gets its own segment with an empty bridge, whose bridgeEnd is simply the
            // end of the pass.
            segments_.push_back({0, k, start, start + duration_, start + duration_, "", true});
        }
        // The ball numbers never change here, so closeLoop gets the identity numbering.
        return closeLoop(balls);
    }

    // The first entry arms its hand-over in its loop, where the timelines repeat: from the
    // introduction it plays on the fewest beats that reach the loop.
    const auto plan = [&](float enter) -> Result<PassPlan> {
        PassPlan made;
        made.enterAt.resize(n);
        made.leaveAt.resize(n);
        made.enterAt[0] = enter;
        // The point where the first entry would hand over once its loops have played.
        double arm = enter + play[0];
        if (arm < opening.startLoop()) {
            const double beat = kTimeUnitsPerBeat;
            // While that point is still in the introduction, it moves forward by whole beats into
            // the loop. For example, startLoop 450, arm 300 and beat 100 give ceil(1.5) = 2 beats,
            // so arm becomes 500; the -1e-9 keeps an exact hit from adding a beat.
            arm += std::ceil((opening.startLoop() - arm) / beat - 1e-9) * beat;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::shared_ptr<SiteSwap>& next = patterns[(i + 1) % n];
            Result<HandOver> over = handOverAt(*patterns[i], next, static_cast<float>(arm));
            if (!over) {
                return Refusal{over.why()};
            }
            made.leaveAt[i] = static_cast<float>(arm);
            // The next entry's own time where the hand-over lets it in; it starts there and arms
            // its own hand-over after its play time.
            const float entered = over->transition->startSiteSwap2();
            made.handOvers.push_back(std::move(over).value());
            if (i + 1 < n) {
                made.enterAt[i + 1] = entered;
                arm = entered + play[i + 1];
            } else {
                // The last hand-over re-enters the first entry, which gives the first entry's
                // start for the following pass.
                made.nextEnter = entered;
            }
        }
        return made;
    };

    // Passes from the first entry's loop start, until the first entry comes back in a phase
    // it has started in: the round is the passes from there, and the routine starts there.
    std::vector<PassPlan> plans;
    std::size_t roundStart = 0;
    float enter = opening.startLoop();
    for (bool closed = false; !closed;) {
        // The number of planned passes is capped at kMostPasses, so patterns whose phases never
        // repeat are refused.
        if (plans.size() == static_cast<std::size_t>(kMostPasses)) {
            return Refusal{"the patterns take more than " + std::to_string(kMostPasses) +
                           " passes of the routine to come back in their phases"};
        }
        Result<PassPlan> made = plan(enter);
        if (!made) {
            return Refusal{made.why()};
        }
        enter = made->nextEnter;
        plans.push_back(std::move(made).value());
        // The new start is compared with every earlier pass's start, and the first match becomes
        // the round's start. For example, if the start after pass 2 matches pass 1, then passes 1
        // and 2 form the round and pass 0 is only a lead-in that is left out.
        for (std::size_t j = 0; j < plans.size() && !closed; ++j) {
            if (samePhase(opening, plans[j].enterAt[0], enter)) {
                roundStart = j;
                closed = true;
            }
        }
    }

    // The routine's own time, which runs on through every piece of the round.
    double now = 0.0;
    for (std::size_t p = roundStart; p < plans.size(); ++p) {
        const PassPlan& pass = plans[p];
        for (std::size_t i = 0; i < n; ++i) {
            const HandOver& over = pass.handOvers[i];
            const Transition& t = *over.transition;
            RoutineSegment segment;
            segment.entry = static_cast<int32_t>(i);
            segment.pass = static_cast<int32_t>(p - roundStart);
            segment.start = static_cast<float>(now);
            segment.end = static_cast<float>(now + (pass.leaveAt[i] - pass.enterAt[i]));
            // The entry's piece runs until the transition ends the first pattern, which need not
            // be the arming point leaveAt used for the segment end.
            const double leave = now + (t.endSiteSwap1() - pass.enterAt[i]);
            pieces_.push_back({patterns[i], static_cast<float>(now), static_cast<float>(leave),
                               pass.enterAt[i], balls});
            now = leave;

            // Balls keep their numbers through the hand-over; one flying in takes a number
            // no ball in play has.
            std::vector<int32_t> carried(over.ballsAtStart.size(), -1);
            std::vector<bool> inUse(static_cast<std::size_t>(numberOfBalls_), false);
            for (std::size_t k = 0; k < carried.size(); ++k) {
                if (over.ballsAtStart[k] >= 0) {
                    carried[k] = balls[static_cast<std::size_t>(over.ballsAtStart[k])];
                    inUse[static_cast<std::size_t>(carried[k])] = true;
                }
            }
            // Each ball flying in takes the lowest number that no carried ball holds. For example,
            // with 5 routine balls and carried [2, 0, -1], the flying ball becomes 1.
            for (int32_t& ball : carried) {
                if (ball < 0) {
                    const auto free = std::find(inUse.begin(), inUse.end(), false);
                    ball = static_cast<int32_t>(free - inUse.begin());
                    *free = true;
                }
            }
            // The transition piece plays its local span from startTransition to endTransition.
            const double end = now + (t.endTransition() - t.startTransition());
            pieces_.push_back({over.transition, static_cast<float>(now), static_cast<float>(end),
                               t.startTransition(), carried});
            now = end;
            segment.bridgeEnd = static_cast<float>(now);
            segment.bridge = over.bridge;
            segment.juggled = over.juggled;
            segments_.push_back(segment);
            // The balls of the next entry are taken to be the first of carried, as many as that
            // pattern has.
            balls.assign(carried.begin(), carried.begin() + patterns[(i + 1) % n]->numberOfBalls());
        }
        // duration_ is the length of the round's first pass.
        if (p == roundStart) {
            duration_ = static_cast<float>(now);
        }
    }
    passesPerRound_ = static_cast<int32_t>(plans.size() - roundStart);
    round_ = static_cast<float>(now);
    return closeLoop(balls);
}

// The numbers the balls hold after one round are found from endBalls, and closeLoop then counts
// the rounds needed to bring every ball back to its own number.
Result<> RoutinePattern::closeLoop(const std::vector<int32_t>& endBalls) {
    // One round sends the first entry's ball k from number k to endBalls[k]; the balls out of
    // play at the start follow, in order, onto the numbers out of play at the end.
    const auto count = static_cast<std::size_t>(numberOfBalls_);
    std::vector<int32_t> step(count, -1);
    std::vector<bool> atEnd(count, false);
    // These are the balls in play, which are the first entry's balls again at the round's end.
    for (std::size_t k = 0; k < endBalls.size(); ++k) {
        step[k] = endBalls[k];
        atEnd[static_cast<std::size_t>(endBalls[k])] = true;
    }
    std::size_t resting = 0;
    // The resting balls take the numbers missing from endBalls, lowest first. For example, count 5
    // with endBalls [2, 0, 4] gives step [2, 0, 4, 1, 3].
    for (std::size_t k = endBalls.size(); k < count; ++k) {
        while (atEnd[resting]) {
            ++resting;
        }
        step[k] = static_cast<int32_t>(resting++);
    }
    // numbering_ holds one row of count entries per round, and each row applies step once more to
    // the row before it.
    numbering_.resize(count);
    std::iota(numbering_.begin(), numbering_.end(), 0);
    rounds_ = 1;
    for (;;) {
        const std::size_t last = numbering_.size() - count;
        std::vector<int32_t> next(count);
        for (std::size_t k = 0; k < count; ++k) {
            next[k] = step[static_cast<std::size_t>(numbering_[last + k])];
        }
        // The rows stop when a new row equals the first (identity) row. With step [2, 0, 4, 1, 3]
        // the rows run identity, [2,0,4,1,3], [4,2,3,0,1], [3,4,1,2,0], [1,3,0,4,2], and then
        // identity again, so rounds_ is 5.
        if (std::equal(next.begin(), next.end(), numbering_.begin())) {
            break;
        }
        // The cap counts passes, not rounds, so it shares kMostPasses with the round itself.
        if ((rounds_ + 1) * passesPerRound_ > kMostPasses) {
            return Refusal{"the balls take more than " + std::to_string(kMostPasses) +
                           " passes of the routine to come home"};
        }
        numbering_.insert(numbering_.end(), next.begin(), next.end());
        ++rounds_;
    }
    passes_ = rounds_ * passesPerRound_;
    // The whole pattern's loop runs from 0 across all rounds_ rounds.
    completePatternWithStartLoop(0.0f, round_ * static_cast<float>(rounds_));
    for (const Piece& piece : pieces_) {
        maxWidth_ = std::max(maxWidth_, piece.pattern->maxWidth());
        maxHeight_ = std::max(maxHeight_, piece.pattern->maxHeight());
    }
    // This must run after numbering_ and rounds_ are set, because it reads ballInRound.
    placeRestingBalls();
    return {};
}

void RoutinePattern::placeRestingBalls() {
    // A ball out of play waits where it left play (dropped below the hands); the loop is a
    // circle, so a second time round finds where balls out of play at the start last were.
    // Every round leaves each piece with its balls in the same places, under other numbers.
    std::vector<std::vector<Point>> leaving;
    // Each piece's ball positions are taken at the piece's last local moment, where its balls
    // leave play.
    for (const Piece& piece : pieces_) {
        piece.pattern->computePointsAtTime(piece.localStart + (piece.end - piece.start));
        std::vector<Point>& points = leaving.emplace_back();
        for (std::size_t k = 0; k < piece.balls.size(); ++k) {
            points.push_back(piece.pattern->pointForBallNumber(static_cast<int32_t>(k)));
        }
    }
    const std::size_t count = static_cast<std::size_t>(numberOfBalls_);
    // A ball that has not yet been seen leaving play waits at hand 0's drop point.
    std::vector<Point> last(count, Transition::dropPointForHand(0));
    rest_.assign(static_cast<std::size_t>(rounds_) * pieces_.size() * count, Point{});
    // The first sweep only fills last; the second sweep rewrites rest_ so that round 0's first
    // piece finds where the balls ended in the final round.
    for (int32_t twice = 0; twice < 2; ++twice) {
        for (int32_t round = 0; round < rounds_; ++round) {
            for (std::size_t j = 0; j < pieces_.size(); ++j) {
                const std::size_t base =
                    (static_cast<std::size_t>(round) * pieces_.size() + j) * count;
                // rest_ for this round and piece holds where every ball last left play; the balls
                // in play overwrite their own entries when points are computed.
                std::copy(last.begin(), last.end(), rest_.begin() + static_cast<long>(base));
                for (std::size_t k = 0; k < pieces_[j].balls.size(); ++k) {
                    last[static_cast<std::size_t>(ballInRound(round, pieces_[j].balls[k]))] =
                        leaving[j][k];
                }
            }
        }
    }
}

// ---------------------------------------------------------------- playing

RoutinePattern::At RoutinePattern::locate(float t) const {
    At at;
    const double loop = static_cast<double>(endLoop_);
    // Before the start, and a time no clock reaches, show the start.
    double into = std::isfinite(t) ? std::max(0.0, static_cast<double>(t)) : 0.0;
    if (into >= loop) {
        // Times past the whole loop wrap around, so every round repeats.
        into = std::fmod(into, loop);
    }
    // The min keeps floating-point rounding at the very end of the loop inside the last round.
    at.round = std::min(rounds_ - 1, static_cast<int32_t>(into / round_));
    const auto inRound = static_cast<float>(into - static_cast<double>(round_) * at.round);
    // The piece that holds the time is the one before the first piece starting after it; a time
    // before the first start falls back to piece 0.
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), inRound,
                                        [](float x, const Piece& p) { return x < p.start; });
    at.piece = after == pieces_.begin() ? 0 : static_cast<std::size_t>(after - pieces_.begin() - 1);
    const Piece& piece = pieces_[at.piece];
    at.local = piece.localStart + (inRound - piece.start);
    return at;
}

std::optional<RoutinePattern::Shown> RoutinePattern::entryShownAt(float t) const {
    const At at = locate(t);
    const Piece& piece = pieces_[at.piece];
    // The result is nullopt whenever the piece's pattern is not a SiteSwap.
    auto siteSwap = std::dynamic_pointer_cast<SiteSwap>(piece.pattern);
    if (!siteSwap) {
        return std::nullopt;
    }
    Shown shown{std::move(siteSwap), at.local, {}};
    for (const int32_t ball : piece.balls) {
        shown.balls.push_back(ballInRound(at.round, ball));
    }
    return shown;
}

void RoutinePattern::computePointsAtTime(float t) {
    const At at = locate(t);
    const Piece& piece = pieces_[at.piece];
    piece.pattern->computePointsAtTime(at.local);
    for (int32_t hand = 0; hand < numberOfHands_; ++hand) {
        handPoints_[static_cast<std::size_t>(hand)] = piece.pattern->pointForHandNumber(hand);
    }
    const std::size_t count = ballPoints_.size();
    // The resting positions are copied first, for this round and piece; then each ball in play
    // overwrites its own entry.
    const auto base =
        static_cast<long>((static_cast<std::size_t>(at.round) * pieces_.size() + at.piece) * count);
    std::copy(rest_.begin() + base, rest_.begin() + base + static_cast<long>(count),
              ballPoints_.begin());
    for (std::size_t k = 0; k < piece.balls.size(); ++k) {
        ballPoints_[static_cast<std::size_t>(ballInRound(at.round, piece.balls[k]))] =
            piece.pattern->pointForBallNumber(static_cast<int32_t>(k));
    }
}

int32_t RoutinePattern::catchesBetween(float from, float to) const {
    // An empty or reversed span, or a round of no length, counts no catches.
    if (!(to > from) || !(round_ > 0.0f)) {
        return 0;
    }
    const double span = round_;
    int32_t count = 0;
    // A negative start is clamped to 0 before the first round is found.
    const auto firstRound = static_cast<int64_t>(std::floor(std::max(0.0f, from) / span));
    const auto lastRound = static_cast<int64_t>(std::floor(static_cast<double>(to) / span));
    for (int64_t round = firstRound; round <= lastRound; ++round) {
        const double offset = span * static_cast<double>(round);
        for (const Piece& piece : pieces_) {
            const double lo = std::max<double>(from, offset + piece.start);
            const double hi = std::min<double>(to, offset + piece.end);
            if (hi > lo) {
                // This offset turns routine time into the piece's local time. For example, offset
                // 1200, piece start 300 and localStart 450 map routine time 1600 to local time
                // 550.
                const double toLocal = piece.localStart - offset - piece.start;
                count += piece.pattern->catchesBetween(static_cast<float>(lo + toLocal),
                                                       static_cast<float>(hi + toLocal));
            }
        }
    }
    return count;
}

int32_t RoutinePattern::segmentAt(float t) const {
    const double into =
        std::isfinite(t) ? std::fmod(std::max(0.0, static_cast<double>(t)), round_) : 0.0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        // The first segment whose bridge ends after the time holds it; past them all, the last
        // segment is used.
        if (into < segments_[i].bridgeEnd) {
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(segments_.size()) - 1;
}

std::string RoutinePattern::titleAt(float t) const {
    const auto named = [this](std::size_t i) {
        const RoutineEntry& entry = entries_[i];
        return entry.title.empty() ? entry.siteswap : entry.title;
    };
    const auto now =
        static_cast<std::size_t>(segments_[static_cast<std::size_t>(segmentAt(t))].entry);
    if (entries_.size() == 1) {
        return named(now);
    }
    // The next entry wraps from the last entry back to the first.
    return named(now) + ", next " + named((now + 1) % entries_.size());
}
