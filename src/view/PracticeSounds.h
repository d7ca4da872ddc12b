#pragma once

#include "model/Pattern.h"

// What a playing view lets the juggler hear: a click at each catch and a metronome tick on
// each beat, both off until switched on, for every view alike.
class PracticeSounds {
  public:
    static bool clicksAtCatches();
    static void setClicksAtCatches(bool on);
    static bool metronome();
    static void setMetronome(bool on);

    // Plays what the clock passed over in (from, to] of `pattern`'s time: a click for each
    // catch, a tick for each multiple of a beat. Nothing when going back or standing still.
    static void soundStep(const JPattern& pattern, float from, float to);
};
