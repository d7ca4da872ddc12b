#include "platform/qt/QtSound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QtEndian>
#include <cstdlib>

namespace {

QStringList gMessages;

void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& message) {
    gMessages.append(QString::fromUtf8(context.category) + QStringLiteral(": ") + message);
}

// The sound built here: a RIFF header that says what follows, then a tone that starts
// at once and dies away to silence.
TEST(QtSound, WritesEachCueAsAShortPcmWave) {
    const QByteArray click = platform::qt::QtSound::waveFile(platform::Cue::Catch);
    const QByteArray tick = platform::qt::QtSound::waveFile(platform::Cue::Beat);
    EXPECT_NE(click, tick);
    for (const QByteArray& wave : {click, tick}) {
        ASSERT_GT(wave.size(), 44);
        const auto* bytes = reinterpret_cast<const uchar*>(wave.constData());
        EXPECT_EQ(wave.left(4), "RIFF");
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes + 4), static_cast<quint32>(wave.size() - 8));
        EXPECT_EQ(wave.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 20), 1u);  // PCM
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 22), 1u);  // mono
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes + 24), 44100u);
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 34), 16u);
        EXPECT_EQ(wave.mid(36, 4), "data");
        const quint32 dataBytes = qFromLittleEndian<quint32>(bytes + 40);
        ASSERT_EQ(dataBytes, static_cast<quint32>(wave.size() - 44));
        const int samples = static_cast<int>(dataBytes / 2);
        // Between 5 and 50 ms: a cue, not a note.
        EXPECT_GE(samples, 44100 / 200);
        EXPECT_LE(samples, 44100 / 20);
        auto sample = [&](int i) { return qFromLittleEndian<qint16>(bytes + 44 + 2 * i); };
        int loudest = 0;
        int loudestAt = 0;
        for (int i = 0; i < samples; ++i) {
            if (std::abs(sample(i)) > loudest) {
                loudest = std::abs(sample(i));
                loudestAt = i;
            }
        }
        EXPECT_GT(loudest, 8000);
        EXPECT_LT(loudestAt, samples / 4) << "the sound starts at its loudest";
        EXPECT_LT(std::abs(sample(samples - 1)), 100) << "and ends in silence";
    }
}

// With or without an audio device (none here, on CI or offscreen), the sound installs,
// plays and goes without an error or a message.
TEST(QtSound, PlaysQuietlyWithoutADevice) {
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        platform::qt::QtSound sound;
        EXPECT_EQ(&platform::sound(), &sound);
        RecordProperty("audible", sound.isAudible() ? "yes" : "no");
        for (int i = 0; i < 5; ++i) {
            platform::sound().play(platform::Cue::Catch);
            platform::sound().play(platform::Cue::Beat);
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_EQ(dynamic_cast<platform::qt::QtSound*>(&platform::sound()), nullptr) << "gone with it";
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join(QStringLiteral("\n")).toStdString();
}

}  // namespace
