/*
 * Sends sound requests to SdlWaveSound and checks whether anything plays after the last one, and
 * that a request to stop leaves the device closed.
 */
#include "platform/SdlAudio.h"
#include "platform/SdlWaveSound.h"
#include "platform/ShippedMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct SoundCase {
  const char* name;
  QStringList paths;  // given to Play in turn; a bare name lies in the shipped Music folder
  bool plays;
};
// Names the row in test listings.
void PrintTo(const SoundCase& row, std::ostream* out) { *out << row.name; }

class Sounds : public testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, TheLastRequestDecides) {
  SdlWaveSound wave(std::make_shared<SdlAudio>());
  // An empty path is the request to stop, so it is passed on as it is and not turned into a path
  // in the Music folder.
  for (const QString& path : GetParam().paths) wave.Play(path.isEmpty() ? path : ShippedMusic(path));
  EXPECT_EQ(wave.Playing(), GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(SdlWaveSound, Sounds,
                         testing::Values(SoundCase{"WaveFile", {u"join.wav"_s}, true},
                                         SoundCase{"NewSoundReplacesOld", {u"join.wav"_s, u"leave.wav"_s}, true},
                                         SoundCase{"EmptyPathStops", {u"join.wav"_s, QString()}, false},
                                         SoundCase{"MissingFilePlaysNothing", {u"join.wav"_s, u"none.wav"_s}, false},
                                         SoundCase{"NotAWaveFile", {u"generate.py"_s}, false}),
                         [](const testing::TestParamInfo<SoundCase>& row) { return row.param.name; });

// The audio object is kept here as well as in the player, so the test can ask it whether the
// device was opened.
TEST(SdlWaveSound, StoppingNeverOpensTheDevice) {
  const auto audio = std::make_shared<SdlAudio>();
  SdlWaveSound wave(audio);
  wave.Play(QString());
  EXPECT_FALSE(audio->IsOpen());
}

}  // namespace
