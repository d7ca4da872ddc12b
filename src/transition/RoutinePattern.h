#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "model/Pattern.h"
#include "notation/SiteSwap.h"
#include "transition/RoutineEntry.h"
#include "transition/RoutineSegment.h"

// A list of patterns played as one: each entry its loops of written throws, then the
// hand-over into the next (the juggled bridge, or the glide where no bridge joins them), the
// last into the first again. The routine is composed, not laid out again: a chain of pieces,
// each a siteswap or a transition played over a stretch of its own time, switched as the
// view switches a hand-over, so no ball jumps.
//
// An entry need not leave in the phase it came in, so passes differ: a round is the passes
// until the first entry comes back in a phase it started a pass in, and every entry with it.
// Ball numbers are identities: a ball keeps its number (and colour) through every bridge.
// Balls out of play rest where they left it, below or above the picture. A round may bring
// the balls back permuted, so the loop is as many rounds as bring every ball home.
class RoutinePattern : public JPattern {
  public:
    static Result<std::shared_ptr<RoutinePattern>> build(std::vector<RoutineEntry> entries);

    const std::vector<RoutineEntry>& entries() const { return entries_; }
    const std::vector<RoutineSegment>& segments() const { return segments_; }
    // The segment playing at t, any t >= 0 (the routine loops).
    int32_t segmentAt(float t) const;
    // "441, next 531": the entry now and the one coming, by title where they have one.
    std::string titleAt(float t) const;
    // The first pass of the routine (later passes of a round may differ by a few beats).
    float duration() const { return duration_; }
    // The passes of one round, which pieces() and segments() cover.
    float roundLength() const { return round_; }
    int32_t passesPerRound() const { return passesPerRound_; }
    // Passes in the loop (endLoop): whole rounds, until every ball is home.
    int32_t passes() const { return passes_; }

    // The entry shown at t as a siteswap of its own: the pattern, its time there and the
    // routine's number of each of its balls. None during a hand-over.
    struct Shown {
        std::shared_ptr<SiteSwap> siteSwap;
        float time = 0.0f;
        std::vector<int32_t> balls;
    };
    std::optional<Shown> entryShownAt(float t) const;

    void computePointsAtTime(float t) override;
    int32_t catchesBetween(float from, float to) const override;

    // A loop of more passes than this is refused: the phases or the balls would take too
    // long to come home.
    static constexpr int32_t kMostPasses = 720;

    // A stretch of one siteswap or transition: routine time [start, end) of the first round
    // plays its own time from localStart on.
    struct Piece {
        std::shared_ptr<JPattern> pattern;
        float start = 0.0f;
        float end = 0.0f;
        float localStart = 0.0f;
        std::vector<int32_t> balls;  // the routine's number of each of its balls, first round
    };
    // The stretches of one round in order (a diagram draws their throws).
    const std::vector<Piece>& pieces() const { return pieces_; }

  private:
    RoutinePattern(int32_t balls, std::vector<RoutineEntry> entries);
    Result<> compose(const std::vector<std::shared_ptr<SiteSwap>>& patterns);
    // The permutation one round applies to the ball numbers, and the rounds it takes to
    // bring every ball home.
    Result<> closeLoop(const std::vector<int32_t>& endBalls);
    void placeRestingBalls();
    // Routine time wrapped into the loop: the round and the piece that play it.
    struct At {
        int32_t round = 0;
        std::size_t piece = 0;
        float local = 0.0f;
    };
    At locate(float t) const;
    int32_t ballInRound(int32_t round, int32_t ball) const {
        return numbering_[static_cast<std::size_t>(round * numberOfBalls_ + ball)];
    }

    std::vector<RoutineEntry> entries_;
    std::vector<RoutineSegment> segments_;
    std::vector<Piece> pieces_;
    float duration_ = 0.0f;
    float round_ = 0.0f;
    int32_t passesPerRound_ = 1;
    int32_t rounds_ = 1;
    int32_t passes_ = 1;
    std::vector<int32_t> numbering_;  // [round][first-round ball]: the ball's number that round
    std::vector<Point> rest_;         // [round][piece][ball]: where a ball out of play waits
};
