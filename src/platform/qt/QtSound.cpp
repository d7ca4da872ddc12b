#include "platform/qt/QtSound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::qt {

namespace {

// A decaying tone: a sharp start that the ear takes for the moment itself.
struct Tone {
    double seconds;
    double hertz;
    double overtone;  // a second partial at twice the pitch, its share of the level
    double decay;     // seconds for the level to fall to 1/e
    double level;     // of full scale
};

// The catch is a short, high click; the metronome a lower, longer tick that stays apart
// from it when both sound at once.
constexpr Tone kCatchTone{0.012, 3200.0, 0.3, 0.0025, 0.5};
constexpr Tone kBeatTone{0.040, 1100.0, 0.5, 0.008, 0.6};

std::vector<int16_t> samplesOf(const Tone& tone) {
    const auto count = static_cast<std::size_t>(tone.seconds * QtSound::kSampleRate);
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / QtSound::kSampleRate;
        const double phase = 2.0 * std::numbers::pi * tone.hertz * t;
        const double wave =
            (std::sin(phase) + tone.overtone * std::sin(2.0 * phase)) / (1.0 + tone.overtone);
        // The last millisecond fades to silence so that the end makes no click of its own.
        const double tail = std::min(1.0, (tone.seconds - t) / 0.001);
        const double value = tone.level * wave * std::exp(-t / tone.decay) * tail;
        samples[i] = static_cast<int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

void appendLittleEndian(QByteArray& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

// Without a sound server the question for an output is answered with a warning on every
// start; for this program that is an ordinary machine, and silence says enough.
bool hasAudioOutput() {
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool found = !QMediaDevices::defaultAudioOutput().isNull();
    qInstallMessageHandler(previous);
    return found;
}

}  // namespace

QByteArray QtSound::waveFile(Cue cue) {
    const std::vector<int16_t> samples = samplesOf(cue == Cue::Catch ? kCatchTone : kBeatTone);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    QByteArray out;
    out.append("RIFF");
    appendLittleEndian(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    appendLittleEndian(out, 16, 4);               // the format chunk's size
    appendLittleEndian(out, 1, 2);                // PCM
    appendLittleEndian(out, 1, 2);                // mono
    appendLittleEndian(out, kSampleRate, 4);      // frames a second
    appendLittleEndian(out, kSampleRate * 2, 4);  // bytes a second
    appendLittleEndian(out, 2, 2);                // bytes a frame
    appendLittleEndian(out, 16, 2);               // bits a sample
    out.append("data");
    appendLittleEndian(out, dataBytes, 4);
    for (const int16_t sample : samples) {
        appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

QtSound::QtSound() {
    // Asked once: a device plugged in later is not followed.
    if (folder_.isValid() && hasAudioOutput()) {
        catch_ = load(Cue::Catch, QStringLiteral("catch.wav"));
        beat_ = load(Cue::Beat, QStringLiteral("beat.wav"));
    }
    setSound(this);
}

QtSound::~QtSound() {
    if (&sound() == this) {
        setSound(nullptr);
    }
}

std::unique_ptr<QSoundEffect> QtSound::load(Cue cue, const QString& name) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(waveFile(cue)) < 0 || !file.flush()) {
        return nullptr;  // a sound that cannot be written stays silent
    }
    file.close();
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));
    return effect;
}

void QtSound::play(Cue cue) {
    QSoundEffect* effect = cue == Cue::Catch ? catch_.get() : beat_.get();
    if (effect != nullptr) {
        // Playing again restarts it: two catches in one frame are one click.
        effect->play();
    }
}

}  // namespace platform::qt
