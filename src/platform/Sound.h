#pragma once

namespace platform {

// The short sounds a playing animation makes.
enum class Cue {
    Catch,  // a ball lands in a hand
    Beat,   // the metronome's tick
};

// Plays cues at once, over whatever else plays. Where no audio device is, a sound stays
// silent and says nothing.
class Sound {
  public:
    virtual ~Sound() = default;
    virtual void play(Cue cue) = 0;
};

// The installed sound; until one is installed, a silent one.
Sound& sound();
// Installs a sound (not owned); none puts the silent one back.
void setSound(Sound* sound);

}  // namespace platform
