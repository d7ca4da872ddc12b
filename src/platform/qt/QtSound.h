#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "platform/Sound.h"

class QSoundEffect;

namespace platform::qt {

// The cues through Qt Multimedia's QSoundEffect, which keeps each short sound decoded and
// starts it with little delay. The sounds are made here: a few milliseconds of PCM written as
// WAV files into a private temporary folder. Installs itself as the facade's sound for its
// lifetime; create one after the QApplication.
//
// Without an audio output (a server, CI, the offscreen platform) nothing is loaded and
// play() does nothing: no error, no message.
class QtSound final : public Sound {
  public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    void play(Cue cue) override;
    // An output was found and both sounds are set up.
    bool isAudible() const { return catch_ != nullptr && beat_ != nullptr; }

    // The cue as a WAV file: 16-bit mono PCM at kSampleRate.
    static QByteArray waveFile(Cue cue);
    static constexpr int kSampleRate = 44100;

  private:
    std::unique_ptr<QSoundEffect> load(Cue cue, const QString& name);

    QTemporaryDir folder_;
    std::unique_ptr<QSoundEffect> catch_;
    std::unique_ptr<QSoundEffect> beat_;
};

}  // namespace platform::qt
