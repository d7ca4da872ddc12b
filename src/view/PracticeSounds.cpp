#include "view/PracticeSounds.h"

#include <cmath>

#include "notation/TimeUnits.h"
#include "platform/Sound.h"

namespace {

bool gClicksAtCatches = false;
bool gMetronome = false;

// Beyond a few cues a frame (a very fast clock) more would only be noise.
constexpr int kMostCuesAFrame = 4;

void playTimes(platform::Cue cue, double times) {
    for (int i = 0; i < kMostCuesAFrame && i < times; ++i) {
        platform::sound().play(cue);
    }
}

}  // namespace

bool PracticeSounds::clicksAtCatches() {
    return gClicksAtCatches;
}

void PracticeSounds::setClicksAtCatches(bool on) {
    gClicksAtCatches = on;
}

bool PracticeSounds::metronome() {
    return gMetronome;
}

void PracticeSounds::setMetronome(bool on) {
    gMetronome = on;
}

void PracticeSounds::soundStep(const JPattern& pattern, float from, float to) {
    if (!(from < to)) {
        return;
    }
    if (gClicksAtCatches) {
        playTimes(platform::Cue::Catch, pattern.catchesBetween(from, to));
    }
    if (gMetronome) {
        const double beat = kTimeUnitsPerBeat;
        playTimes(platform::Cue::Beat, std::floor(static_cast<double>(to) / beat) -
                                           std::floor(static_cast<double>(from) / beat));
    }
}
