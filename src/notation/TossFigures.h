#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Geometry.h"

class SiteSwap;
class ThrowSchedule;

// What a layout asks of each toss of a schedule on every pass, asked once: its dwell and
// flight, where it leaves and lands in each hand (when the hand style's points are the
// same for every throw; a style with lines is asked each time), and how many keyframes a
// ball that makes it will need.
class TossFigures {
  public:
    TossFigures(const SiteSwap& pattern, const ThrowSchedule& schedule);

    float dwell(int32_t id) const { return dwell_[static_cast<std::size_t>(id)]; }
    float flight(int32_t id) const { return flight_[static_cast<std::size_t>(id)]; }
    // As SiteSwap::throwPointOnBeat and catchPointOnBeat for the toss, bit for bit.
    Point throwPoint(int32_t id, int64_t beat, int32_t hand) const;
    Point catchPoint(int32_t id, int64_t beat, int32_t hand) const;
    // At most the keyframes of a ball that enters on `beat` to make toss `id`, when the
    // layout runs `beats` beats in all.
    std::size_t ballKeys(int32_t id, int64_t beat, int64_t beats) const;

  private:
    const SiteSwap& pattern_;
    const ThrowSchedule& schedule_;
    bool fixed_;  // the points depend on the toss and hand alone
    std::vector<float> dwell_;
    std::vector<float> flight_;
    std::vector<Point> throwAt_;  // [id * 2 + hand]
    std::vector<Point> catchAt_;
    // Of the cycle of tosses each toss is on: how many, and the beats they take.
    std::vector<int64_t> orbitTosses_;
    std::vector<int64_t> orbitBeats_;
    std::vector<int64_t> orbitShortest_;  // the lowest throw
};
