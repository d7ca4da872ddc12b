#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "geometry/Geometry.h"
#include "model/Pattern.h"
#include "notation/HandStyle.h"

struct SiteSwapReading;

struct SiteSwapTerm {
    int32_t value = 0;   // beats; 0 is an empty beat
    int32_t rCount = 0;  // each 'r' moves the throw and catch points outward
    int32_t qCount = 0;  // each 'q' halves the dwell before the throw
    friend bool operator==(const SiteSwapTerm&, const SiteSwapTerm&) = default;
};

// One ball thrown: its value in beats, its marks, and in a synchronous pair whether 'x'
// sends it to the other hand.
struct SiteSwapToss {
    int32_t value = 0;      // beats; 0 throws nothing
    int32_t rCount = 0;     // as in SiteSwapTerm
    int32_t qCount = 0;     // as in SiteSwapTerm: a 1 without 'q' has 1
    bool crossing = false;  // 'x' written: lands in the other hand than its value says
    friend bool operator==(const SiteSwapToss&, const SiteSwapToss&) = default;
};

// What one hand throws on one beat of the written period: one toss, or several made
// together ("[54]", a multiplex). This is a term of the notation; its characters in the
// string are [begin, end) (bytes), brackets and marks included.
struct SiteSwapThrow {
    int32_t beat = 0;   // 0 .. beats() - 1; a pair throws on its first (even) beat
    int32_t hand = -1;  // 0 right, 1 left: a pair's left side is hand 1, and a single throw
                        // has the hand 'R' or 'L' gives it, or -1 for the hand of its beat
                        // (beat parity, counted from the first beat)
    std::vector<SiteSwapToss> tosses;  // as written, zeros kept
    int32_t begin = 0;
    int32_t end = 0;
    bool mirrored = false;  // the half that "*" appends: the written side, hands swapped
};

// A toss on one beat of the pattern's own time, with both hands resolved: what a ladder
// diagram draws.
struct SiteSwapBeatToss {
    int32_t fromHand = 0;
    int32_t toHand = 0;  // the hand that catches it, value beats later
    SiteSwapToss toss;
    int32_t term = 0;         // index in throws()
    int32_t indexInTerm = 0;  // index in that term's tosses: same term, same multiplex
};

// Limits on what the notation accepts. Every string inside them is laid out exactly; past
// them a short string could ask for millions of beats, so it is refused with a reason.
struct SiteSwapLimits {
    static constexpr int32_t kMaxLength = 4096;   // characters
    static constexpr int32_t kMaxTerms = 1024;    // throws in one period of the notation
    static constexpr int32_t kMaxValue = 999;     // beats of one throw
    static constexpr int32_t kMaxQ = 5;           // below 1 time unit of dwell the ball drifts
    static constexpr int32_t kMaxPeriod = 16384;  // beats before the pattern repeats
    // A classic string cannot pass it (a ball count is an average throw); a multiplex of
    // letters could ask for tens of thousands of balls.
    static constexpr int32_t kMaxBalls = 999;
    // Throws laid out where a beat holds several throws (multiplexes, pairs taking one
    // beat): a period of many beats times many throws a beat would take seconds and
    // hundreds of megabytes. At this many any string is read and laid out well within a
    // millisecond; the patterns that need more are of forty balls and more, with periods of
    // thousands of beats.
    static constexpr int32_t kMaxThrowsLaidOut = 12288;
    // The same where a beat holds one throw or none (single throws with R or L, pairs taking
    // two beats, long periods): each such throw brings its beat's work too, about twice a
    // multiplexed throw's, so fewer fit in the same millisecond. Classic strings keep the
    // period's limit alone.
    static constexpr int32_t kMaxSingleThrowsLaidOut = 10240;
    // The limit on throws laid out for a string of `throws` throws in `beats` beats.
    static constexpr int64_t maxThrowsLaidOut(int64_t throws, int64_t beats) {
        return throws > beats ? kMaxThrowsLaidOut : kMaxSingleThrowsLaidOut;
    }
};

// What the notation says of a valid string, whether or not it can be laid out.
struct SiteSwapNotation {
    int32_t balls = 0;
    int32_t beats = 0;   // in the written period
    int32_t period = 0;  // 0 when past the limit
    // Refused, with the reason, when the pattern is too large to lay out and animate.
    Result<> layout;
};

// The pattern of one siteswap string: the string is read and checked (SiteSwapReader,
// ThrowSchedule), then laid out beat by beat as ball and hand keyframes until one full
// period follows the last ball's entry (SiteSwapLayout, with the points of ThrowGeometry).
//
// Besides the classic strings ("531", "55rrq555", "12,") it reads letter throws ("b1":
// a = 10 ... z = 35, except q, r, x), multiplexes ("24[54]") and synchronous pairs
// ("(4,2x)*"). Every string is read into the same schedule, throws(): the terms of the
// written period, each one hand's throw on one beat. A classic string (one toss a beat,
// no pairs) is laid out exactly as it always was; the others share the same throw and
// catch points, dwell and marks.
class SiteSwap : public JPattern {
  public:
    // The pattern, or why the string is not a valid siteswap.
    static Result<std::shared_ptr<SiteSwap>> read(const std::string& sequence);
    // The same pattern with the hands moving in `style`: balls are caught and thrown where
    // its lines say, and flights, extents and zoom to fit follow.
    static Result<std::shared_ptr<SiteSwap>> read(const std::string& sequence,
                                                  const HandStyle& style);
    // As read(), for callers that need no reason: none if the string is not a valid siteswap.
    static std::shared_ptr<SiteSwap> initWithSequence(const std::string& sequence);
    // What read() would answer, without laying the pattern out (a list of many entries
    // checks each one and builds only those shown).
    static Result<> check(const std::string& sequence);
    // The notation question alone: refused only when the string is not a valid siteswap.
    // A valid one past the layout's limits (which read() refuses) says so in `layout`.
    static Result<SiteSwapNotation> checkNotation(const std::string& sequence);

    const std::string& sequence() const { return sequence_; }
    // Terms of the written period: throws().size().
    int32_t numberOfTerms() const { return numberOfTerms_; }
    // A classic pattern's throws, one a beat (letters read as their values); empty for a
    // synchronous or multiplex pattern.
    const std::vector<SiteSwapTerm>& terms() const { return terms_; }
    float spread() const { return spread_; }
    // Beats after which every ball and hand is back where it was.
    int32_t period() const { return period_; }

    // One throw a beat, from alternating hands, no multiplex: the classic notation (letters
    // allowed, "[3]" counts as 3).
    bool isClassic() const { return classic_; }
    bool isSynchronous() const { return synchronous_; }
    // Some hand throws two or more balls at once.
    bool isMultiplex() const { return multiplex_; }
    // The schedule: every term in written order ("*" half appended), with its beat, hand
    // and character span.
    const std::vector<SiteSwapThrow>& throws() const { return throws_; }
    // Beats in the written period: terms for one throw a beat, two per pair.
    int32_t beats() const { return beats_; }
    // The tosses made on a beat of the pattern (0 is the first beat; any beat >= 0), zeros
    // left out, in term order.
    std::vector<SiteSwapBeatToss> tossesOnBeat(int64_t beat) const;

    const HandStyle& style() const { return style_; }
    // Where hand `hand` throws `toss` on `beat` (any beat >= 0 of the pattern's time), and
    // where it catches the ball that lands in it on `beat`: the style's points, or with the
    // default style the same as throwPointForToss and catchPointForToss. A hand-over that
    // joins this pattern throws and catches here.
    Point throwPointOnBeat(const SiteSwapToss& toss, int64_t beat, int32_t hand) const;
    Point catchPointOnBeat(const SiteSwapToss& toss, int64_t beat, int32_t hand) const;

    Point throwPointForTermIndex(int32_t index, int32_t hand) const;
    Point catchPointForTermIndex(int32_t index, int32_t hand) const;
    // Where a toss of this pattern leaves hand `hand` and where hand `hand` catches it.
    Point throwPointForToss(const SiteSwapToss& toss, int32_t hand) const;
    Point catchPointForToss(const SiteSwapToss& toss, int32_t hand) const;

    const BallTimelineHand* latestHandForBallNumber(int32_t ball) const;
    int32_t nextBallNumber() const;
    int32_t nextActiveBallNumber() const;

    // Greatest common divisor and least common multiple of the orbit sums.
    static int64_t gcd(int64_t a, int64_t b);
    static int64_t lcm(int64_t a, int64_t b);

  private:
    friend class SiteSwapLayout;
    SiteSwap(const std::string& sequence, SiteSwapReading& reading, const HandStyle& style);
    // Throws made before the one hand `hand` makes on `beat`, counted through the pattern's
    // time (both hands of a beat: the left first): the style line that throw takes.
    int64_t throwIndex(int64_t beat, int32_t hand) const;
    Point styled(Point p) const;

    std::string sequence_;
    int32_t numberOfTerms_ = 0;
    std::vector<SiteSwapTerm> terms_;
    float spread_ = 1.0f;
    int32_t period_ = 0;
    bool classic_ = false;
    bool synchronous_ = false;
    bool multiplex_ = false;
    int32_t beats_ = 0;
    std::vector<SiteSwapThrow> throws_;
    HandStyle style_;
    // For a style with lines: over twice the written beats (after which hands and beats are
    // both back), the throws before each beat, and whether the left hand throws on it.
    std::vector<int64_t> throwsBefore_;
    std::vector<bool> leftThrows_;
    int64_t throwsPerCycle_ = 0;
};
