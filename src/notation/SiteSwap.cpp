/*
 * Builds a pattern from a siteswap string. SiteSwapReader checks and reads the string. The
 * constructor takes over the reading's fields and, for a style with lines, counts the throws on
 * each beat, so that every throw can find its style line and the period can cover the lines.
 * SiteSwapLayout then lays out the keys along either the classic path or the schedule path. The
 * point methods choose between ThrowGeometry's own points, scaled by the style, and the style's
 * lines. The ball queries look for the ball whose latest hand key is earliest.
 */
#include "notation/SiteSwap.h"

#include <algorithm>
#include <utility>

#include "notation/SiteSwapLayout.h"
#include "notation/SiteSwapReader.h"
#include "notation/ThrowGeometry.h"
#include "notation/ThrowSchedule.h"

Result<std::shared_ptr<SiteSwap>> SiteSwap::read(const std::string& sequence) {
    // This is the default style: no lines and unit scales.
    return read(sequence, HandStyle());
}

Result<std::shared_ptr<SiteSwap>> SiteSwap::read(const std::string& sequence,
                                                 const HandStyle& style) {
    Result<SiteSwapReading> reading = SiteSwapReader::read(sequence);
    if (!reading) {
        return Refusal{reading.why()};
    }
    std::shared_ptr<SiteSwap> pattern(new SiteSwap(sequence, reading.value(), style));
    // The constructor sets period_ to 0 when the style's lines stretch the period past the limits.
    if (pattern->period_ == 0) {
        return Refusal{
            "valid notation, too large to animate in this hand style: the pattern "
            "and the style's lines come round together only after too many beats"};
    }
    // reading->schedule is still whole here, because the constructor moves out only terms and
    // throws.
    if (pattern->isClassic()) {
        SiteSwapLayout::layOutClassic(*pattern);
    } else {
        SiteSwapLayout::layOutSchedule(*pattern, reading->schedule);
    }
    return pattern;
}

std::shared_ptr<SiteSwap> SiteSwap::initWithSequence(const std::string& sequence) {
    Result<std::shared_ptr<SiteSwap>> pattern = read(sequence);
    // Any refusal becomes nullptr, and its reason is dropped.
    return pattern ? std::move(pattern).value() : nullptr;
}

Result<> SiteSwap::check(const std::string& sequence) {
    // Reading alone decides; laying the pattern out, the cost, never refuses.
    if (Result<SiteSwapReading> reading = SiteSwapReader::read(sequence); !reading) {
        return Refusal{reading.why()};
    }
    return {};
}

Result<SiteSwapNotation> SiteSwap::checkNotation(const std::string& sequence) {
    Result<SiteSwapReading> reading = SiteSwapReader::readNotation(sequence);
    if (!reading) {
        return Refusal{reading.why()};
    }
    return SiteSwapNotation{reading->balls, reading->beats, reading->period, reading->layout};
}

// `reading` loses its terms and its throws to this pattern. numberOfTerms_ is declared before
// throws_, so it reads the throw count before the move; putting the fields in another order would
// read a moved-from vector.
SiteSwap::SiteSwap(const std::string& sequence, SiteSwapReading& reading, const HandStyle& style)
    // The schedule's layout reserves each timeline's keys itself: a first small room for
    // each of hundreds of balls would be memory touched and thrown away.
    : JPattern(reading.balls, 2, reading.classic ? kKeysEach : 0),
      sequence_(sequence),
      numberOfTerms_(static_cast<int32_t>(reading.throws.size())),
      terms_(std::move(reading.terms)),
      spread_(reading.spread),
      period_(reading.period),
      classic_(reading.classic),
      synchronous_(reading.synchronous),
      multiplex_(reading.multiplex),
      beats_(reading.beats),
      throws_(std::move(reading.throws)),
      style_(style) {
    // With the default style, or with no beats, the tables stay empty and throwIndex() answers 0.
    if (style_.lines().empty() || beats_ <= 0) {
        return;
    }
    // Hands alternate with the parity of the beat, so the hands and the written beats both come
    // back after twice the written beats.
    const int64_t cycle = int64_t{beats_} * 2;
    throwsBefore_.resize(static_cast<std::size_t>(cycle));
    leftThrows_.resize(static_cast<std::size_t>(cycle));
    for (int64_t beat = 0; beat < cycle; ++beat) {
        bool left = false;
        bool right = false;
        // A hand counts once on a beat, however many balls it throws at once, and the left hand is
        // counted first. If beat 0 has only a right-hand throw and beat 1 only a left-hand one,
        // throwsBefore_ is {0, 1}, leftThrows_ is {false, true} and throwsPerCycle_ is 2.
        for (const SiteSwapBeatToss& t : tossesOnBeat(beat)) {
            (t.fromHand == 1 ? left : right) = true;
        }
        throwsBefore_[static_cast<std::size_t>(beat)] = throwsPerCycle_;
        leftThrows_[static_cast<std::size_t>(beat)] = left;
        throwsPerCycle_ += (left ? 1 : 0) + (right ? 1 : 0);
    }
    // Balls and hands come back only when the style's lines do too: whole counting cycles,
    // as many as take the throws round to the first line.
    if (period_ > 0 && throwsPerCycle_ > 0) {
        const int64_t whole = lcm(period_, cycle);
        const auto lines = static_cast<int64_t>(style_.lines().size());
        const int64_t throwsInWhole = whole / cycle * throwsPerCycle_;
        // The lines come round after lines / gcd(lines, throwsInWhole) runs of whole. For example,
        // take a period of 6, a cycle of 2, 2 throws a cycle and 4 lines: whole is 6 and holds 6
        // throws, the gcd is 2, so the period becomes 12 beats.
        const int64_t styled = whole * (lines / gcd(lines, throwsInWhole));
        int64_t tosses = 0;
        // This counts the nonzero tosses of the written period, with each toss of a multiplex
        // counted.
        for (const SiteSwapThrow& t : throws_) {
            tosses += std::count_if(t.tosses.begin(), t.tosses.end(),
                                    [](const SiteSwapToss& toss) { return toss.value > 0; });
        }
        const int64_t most = SiteSwapLimits::maxThrowsLaidOut(tosses, beats_);
        // styled * tosses / beats_ is the number of tosses laid out over the styled period.
        // Classic strings are held to the period limit alone.
        const bool fits =
            styled <= SiteSwapLimits::kMaxPeriod && (classic_ || styled * tosses / beats_ <= most);
        period_ = fits ? static_cast<int32_t>(styled) : 0;
    }
}

int64_t SiteSwap::throwIndex(int64_t beat, int32_t hand) const {
    // A negative beat is read as beat 0.
    beat = std::max<int64_t>(beat, 0);
    const auto cycle = static_cast<int64_t>(throwsBefore_.size());
    if (cycle == 0) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(beat % cycle);
    // The index adds the throws of the whole cycles, the throws earlier in this cycle, and the
    // left hand's throw when hand 0 also throws on this beat. With the tables above, beat 5 of
    // hand 1 gives 2 × 2 + 1 + 0 = 5.
    return beat / cycle * throwsPerCycle_ + throwsBefore_[at] +
           (hand == 0 && leftThrows_[at] ? 1 : 0);
}

Point SiteSwap::styled(Point p) const {
    if (style_.width() == 1.0f && style_.height() == 1.0f) {
        return p;
    }
    // The default geometry scaled about the hands' height.
    constexpr float kHandHeight = -20.0f;
    // y is scaled about -20, so the hands' own height stays where it is. With height 1.5, y 0
    // becomes (0 + 20) × 1.5 − 20 = 10.
    return {p.x * style_.width(), (p.y - kHandHeight) * style_.height() + kHandHeight};
}

Point SiteSwap::throwPointOnBeat(const SiteSwapToss& toss, int64_t beat, int32_t hand) const {
    if (style_.lines().empty()) {
        return styled(throwPointForToss(toss, hand));
    }
    return ThrowGeometry::styledPoint(style_.lineFor(throwIndex(beat, hand)).throwAt, true, hand,
                                      style_.width(), style_.height(), spread_);
}

Point SiteSwap::catchPointOnBeat(const SiteSwapToss& toss, int64_t beat, int32_t hand) const {
    if (style_.lines().empty()) {
        return styled(catchPointForToss(toss, hand));
    }
    // The catch takes the line of the throw the hand makes on that beat, since a line's catch is
    // where the hand catches the ball it will then throw.
    return ThrowGeometry::styledPoint(style_.lineFor(throwIndex(beat, hand)).catchAt, false, hand,
                                      style_.width(), style_.height(), spread_);
}

int64_t SiteSwap::gcd(int64_t a, int64_t b) {
    return ThrowSchedule::gcd(a, b);
}

int64_t SiteSwap::lcm(int64_t a, int64_t b) {
    return ThrowSchedule::lcm(a, b);
}

std::vector<SiteSwapBeatToss> SiteSwap::tossesOnBeat(int64_t beat) const {
    std::vector<SiteSwapBeatToss> tosses;
    // A negative beat, or a pattern with no beats, gives no tosses.
    if (beats_ <= 0 || beat < 0) {
        return tosses;
    }
    const auto written = static_cast<int32_t>(beat % beats_);
    for (std::size_t term = 0; term < throws_.size(); ++term) {
        const SiteSwapThrow& t = throws_[term];
        if (t.beat != written) {
            continue;
        }
        // With no hand written, the parity of the pattern's beat decides: even beats are hand 0,
        // odd beats hand 1.
        const int32_t from = t.hand >= 0 ? t.hand : static_cast<int32_t>(beat % 2);
        for (std::size_t k = 0; k < t.tosses.size(); ++k) {
            const SiteSwapToss& toss = t.tosses[k];
            if (toss.value == 0) {
                continue;
            }
            // Odd values change hands; 'x' turns that round.
            const int32_t to = (from + toss.value + (toss.crossing ? 1 : 0)) % 2;
            // From hand 0, a 3 lands in hand 1, a 4 lands in hand 0, and a 4x lands in hand 1.
            tosses.push_back({from, to, toss, static_cast<int32_t>(term), static_cast<int32_t>(k)});
        }
    }
    return tosses;
}

Point SiteSwap::throwPointForTermIndex(int32_t index, int32_t hand) const {
    const SiteSwapTerm& term = terms_[static_cast<std::size_t>(index)];
    return ThrowGeometry::throwPoint(term.value, term.rCount, hand, spread_);
}

Point SiteSwap::catchPointForTermIndex(int32_t index, int32_t hand) const {
    const SiteSwapTerm& term = terms_[static_cast<std::size_t>(index)];
    return ThrowGeometry::catchPoint(term.value, term.rCount, hand, spread_);
}

Point SiteSwap::throwPointForToss(const SiteSwapToss& toss, int32_t hand) const {
    if (synchronous_) {
        // This is the same parity rule as tossesOnBeat(): an odd value, or an even value with 'x',
        // changes hands.
        const bool changesHands = (toss.value + (toss.crossing ? 1 : 0)) % 2 == 1;
        return ThrowGeometry::pairThrowPoint(toss.value, toss.rCount, changesHands, hand, spread_);
    }
    return ThrowGeometry::throwPoint(toss.value, toss.rCount, hand, spread_);
}

Point SiteSwap::catchPointForToss(const SiteSwapToss& toss, int32_t hand) const {
    if (synchronous_) {
        return ThrowGeometry::pairCatchPoint(toss.value, toss.rCount, hand, spread_);
    }
    return ThrowGeometry::catchPoint(toss.value, toss.rCount, hand, spread_);
}

const BallTimelineHand* SiteSwap::latestHandForBallNumber(int32_t ball) const {
    return ballTimelines_[ball].latestHand();
}

int32_t SiteSwap::nextBallNumber() const {
    int32_t earliest = 0;
    // A ball with no hand key yet is returned at once. Otherwise the answer is the ball whose
    // latest key is earliest, with the lower number winning a tie. With no balls, the answer is 0.
    for (int32_t ball = 0; ball < numberOfBalls_; ++ball) {
        const BallTimelineHand* latest = latestHandForBallNumber(ball);
        if (latest == nullptr) {
            return ball;
        }
        if (latest->time() < latestHandForBallNumber(earliest)->time()) {
            earliest = ball;
        }
    }
    return earliest;
}

int32_t SiteSwap::nextActiveBallNumber() const {
    // Balls with no hand key are skipped, and the answer is -1 if no ball has one.
    int32_t earliest = -1;
    for (int32_t ball = 0; ball < numberOfBalls_; ++ball) {
        const BallTimelineHand* latest = latestHandForBallNumber(ball);
        if (latest != nullptr &&
            (earliest < 0 || latest->time() < latestHandForBallNumber(earliest)->time())) {
            earliest = ball;
        }
    }
    return earliest;
}
