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
    // Where a throw made on a beat by a hand leaves and lands: the hand's points and the
    // ball's offsets beside them, the hand that catches, and how far each point reaches.
    struct Legs {
        Point throwAt;
        Point throwOffset;
        Point catchAt;
        Point catchOffset;
        int32_t catcher = 0;
        float throwReach = 0.0f;
        float catchReach = 0.0f;
    };

    TossFigures(const SiteSwap& pattern, const ThrowSchedule& schedule);

    float dwell(int32_t id) const { return dwell_[static_cast<std::size_t>(id)]; }
    float flight(int32_t id) const { return flight_[static_cast<std::size_t>(id)]; }
    // As SiteSwap::throwPointOnBeat and catchPointOnBeat for the toss, bit for bit.
    Point throwPoint(int32_t id, int64_t beat, int32_t hand) const;
    Point catchPoint(int32_t id, int64_t beat, int32_t hand) const;
    // Worked out once for each toss and hand when the points do not change from throw to
    // throw.
    Legs legs(int32_t id, int64_t beat, int32_t hand) const {
        return fixed_ ? legs_[static_cast<std::size_t>(id * 2 + hand)]
                      : workOutLegs(id, beat, hand);
    }
    // How far a ball drawn at `offset` beside `point` reaches across.
    static float reach(Point point, Point offset);
    // At most the keyframes of a ball that enters on `beat` to make toss `id`, when the
    // layout runs `beats` beats in all.
    std::size_t ballKeys(int32_t id, int64_t beat, int64_t beats) const;

  private:
    Legs workOutLegs(int32_t id, int64_t beat, int32_t hand) const;

    const SiteSwap& pattern_;
    const ThrowSchedule& schedule_;
    bool fixed_;  // the points depend on the toss and hand alone
    std::vector<float> dwell_;
    std::vector<float> flight_;
    std::vector<Point> throwAt_;  // [id * 2 + hand]
    std::vector<Point> catchAt_;
    std::vector<Legs> legs_;  // [id * 2 + hand]
    // Of the cycle of tosses each toss is on: how many, and the beats they take.
    std::vector<int64_t> orbitTosses_;
    std::vector<int64_t> orbitBeats_;
    std::vector<int64_t> orbitShortest_;  // the lowest throw
};
