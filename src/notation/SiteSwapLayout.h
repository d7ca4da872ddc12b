#pragma once

#include <cstdint>

#include "geometry/Geometry.h"

class SiteSwap;
class ThrowSchedule;

// Lays a checked siteswap out beat by beat as ball keyframes until one full period follows
// the last ball's entry; the pattern's loop is that period.
class SiteSwapLayout {
  public:
    // One throw a beat from alternating hands: the classic layout, exact to the last bit.
    static void layOutClassic(SiteSwap& pattern);
    // Multiplexes and synchronous pairs: every ball follows the schedule's pairing of
    // catches with throws; balls held together sit side by side.
    static void layOutSchedule(SiteSwap& pattern, const ThrowSchedule& schedule);

  private:
    // A ball keyframe and its hand's: the hands' keyframes are put in time order once, by
    // complete(), which then closes the loop.
    static void keep(SiteSwap& pattern, int32_t ball, int32_t hand, float length, Point point,
                     int32_t style, Point offset = {});
    static void complete(SiteSwap& pattern);
};
