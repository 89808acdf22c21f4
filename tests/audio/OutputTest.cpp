// What the real devices put out, through SDL's disk driver: it writes the
// mixed audio (signed 16-bit little-endian, stereo, 44.1 kHz) to a file in
// real time, so a stretch of the file is a stretch of what a user would hear.

#include "SoundTesting.h"
#include "audio/modSound.h"
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/SdlWaveSound.h"
#include "platform/ShippedMusic.h"
#include "support/LoopbackPeer.h"
#include "support/TestProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kBytesPerSecond = 44100 * 2 * 2;
// Enough for what the mixer had already rendered when a stop came.
constexpr double kStopLatency = 0.25;

struct Level {
  double rms = 0;
  int peak = 0;
};

// A 440 Hz tone of three seconds, long enough to be cut off.
QByteArray toneWave() {
  constexpr int rate = 22050;
  constexpr int frames = rate * 3;
  QByteArray data(frames * 2, Qt::Uninitialized);
  for (int i = 0; i < frames; ++i) {
    const double value = 0.3 * std::sin(2 * std::numbers::pi * 440.0 * i / rate);
    qToLittleEndian(static_cast<std::int16_t>(std::lround(value * 32767)), data.data() + 2 * i);
  }
  QByteArray wave;
  const auto put = [&wave](auto value) {
    char bytes[sizeof value];
    qToLittleEndian(value, bytes);
    wave.append(bytes, sizeof value);
  };
  wave += "RIFF";
  put(quint32(36 + data.size()));
  wave += "WAVEfmt ";
  put(quint32{16});  // format chunk size
  put(quint16{1});   // PCM
  put(quint16{1});   // mono
  put(quint32{rate});
  put(quint32{rate * 2});  // bytes per second
  put(quint16{2});         // bytes per frame
  put(quint16{16});        // bits per sample
  wave += "data";
  put(quint32(data.size()));
  return wave + data;
}

class RealOutput : public testing::Test {
 protected:
  void SetUp() override {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output_));
    auto audio = std::make_shared<SdlAudio>();
    CreateLobbyThenInstall(std::make_unique<SdlMediaControl>(audio), std::make_unique<SdlWaveSound>(audio));
    for (const QString& name : {u"start.mid"_s, u"status.mid"_s, u"lobby.mid"_s, u"join.wav"_s, u"leave.wav"_s}) {
      QFile shipped(ShippedMusic(name));
      ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name.toStdString();
      test_.writeFile(u"Music/"_s + name, shipped.readAll());
    }
    test_.writeFile(u"Music/tone.wav"_s, toneWave());
    SetConfig(u"MUSIC"_s, u"Music"_s, u"1"_s);
    SetConfig(u"SOUND"_s, u"Sound"_s, u"1"_s);
  }

  // Where the output stands now, in bytes.
  qint64 now() const { return QFileInfo(output_).size(); }

  // The level of `seconds` of output from `from` on, once it has been written.
  Level levelOf(qint64 from, double seconds) const {
    const qint64 length = static_cast<qint64>(seconds * kBytesPerSecond) & ~qint64{3};
    from &= ~qint64{3};
    EXPECT_TRUE(waitUntil([&] { return now() >= from + length; }, 20000));
    QFile file(output_);
    file.open(QIODevice::ReadOnly);
    file.seek(from);
    const QByteArray bytes = file.read(length);
    Level level;
    double sum = 0;
    const qsizetype samples = bytes.size() / 2;
    for (qsizetype i = 0; i < samples; ++i) {
      const int sample = qFromLittleEndian<std::int16_t>(bytes.constData() + 2 * i);
      sum += double(sample) * sample;
      level.peak = std::max(level.peak, std::abs(sample));
    }
    level.rms = samples ? std::sqrt(sum / double(samples)) : 0;
    return level;
  }
  static qint64 after(qint64 from, double seconds) { return from + static_cast<qint64>(seconds * kBytesPerSecond); }

  TestProgram test_;
  const QString output_ = test_.file(u"output.raw"_s);
};

// Clearly audible, yet far from what a quiet passage of our tunes reaches.
void ExpectSound(const Level& level) {
  EXPECT_GT(level.rms, 300.0);
  EXPECT_GT(level.peak, 1000);
}
void ExpectSilence(const Level& level) { EXPECT_LE(level.peak, 8) << "rms " << level.rms; }

class Tunes : public RealOutput, public testing::WithParamInterface<const char*> {};

TEST_P(Tunes, PlayUntilStopMusic) {
  modSound::PlayMusic(QString::fromLatin1(GetParam()));
  const qint64 started = now();
  ExpectSound(levelOf(started, 1.0));

  modSound::StopMusic();
  ExpectSilence(levelOf(after(now(), kStopLatency), 0.5));
}

INSTANTIATE_TEST_SUITE_P(ShippedMusic, Tunes, testing::Values("start.mid", "status.mid", "lobby.mid"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return QString::fromLatin1(row.param).section(u'.', 0, 0).toStdString();
                         });

TEST_F(RealOutput, PlaySoundFileReturnsWhileTheSoundPlaysAndStopSoundEndsIt) {
  modSound::PlaySoundFile(u"tone.wav"_s);
  ExpectSound(levelOf(now(), 0.5));

  modSound::StopSound();
  ExpectSilence(levelOf(after(now(), kStopLatency), 0.5));  // the tone had two seconds to go
}

class Effects : public RealOutput, public testing::WithParamInterface<const char*> {};

TEST_P(Effects, CutTheSoundPlayingOffAndEndOnTheirOwn) {
  modSound::PlaySoundFile(u"tone.wav"_s);
  ExpectSound(levelOf(now(), 0.3));

  modSound::PlaySoundFile(QString::fromLatin1(GetParam()));
  const qint64 cut = now();
  ExpectSound(levelOf(cut, 0.4));
  ExpectSilence(levelOf(after(cut, 0.6 + kStopLatency), 0.5));  // the effect lasts 0.6 s, the tone 3 s
}

INSTANTIATE_TEST_SUITE_P(ShippedMusic, Effects, testing::Values("join.wav", "leave.wav"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return QString::fromLatin1(row.param).section(u'.', 0, 0).toStdString();
                         });

}  // namespace
