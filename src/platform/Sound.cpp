#include "platform/Sound.h"

namespace platform {

namespace {

class SilentSound final : public Sound {
  public:
    void play(Cue) override {}
};

SilentSound gSilentSound;
Sound* gSound = nullptr;

}  // namespace

Sound& sound() {
    return gSound ? *gSound : gSilentSound;
}

void setSound(Sound* sound) {
    gSound = sound;
}

}  // namespace platform
