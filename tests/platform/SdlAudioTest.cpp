/*
 * Plays music and a sound through one shared SdlAudio while the environment takes away either the
 * sound device or the SoundFont, and checks what still plays.
 */
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/SdlWaveSound.h"
#include "platform/ShippedMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Without a sound device nothing plays and nothing fails; without a SoundFont
// only the music is silent.
struct NoAudioCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> environment;
  // Also the expected state of the device: it is open exactly when the sound plays.
  bool soundPlays;
};
// Names the row in test listings.
void PrintTo(const NoAudioCase& row, std::ostream* out) { *out << row.name; }

class NoAudio : public testing::TestWithParam<NoAudioCase> {};

TEST_P(NoAudio, StaysSilentAndGoesOn) {
  // The variables are set before SdlAudio is created, so nothing in it can have seen the old
  // values.
  for (const auto& [name, value] : GetParam().environment) qputenv(name, value);
  const auto audio = std::make_shared<SdlAudio>();
  SdlMediaControl media(audio);
  SdlWaveSound wave(audio);
  // The second round repeats everything after the first has failed, so a failure that spoils later
  // requests, or breaks on closing music that never opened, would show up here.
  for (int round = 0; round < 2; ++round) {
    media.SendCommand(u"close all"_s);
    media.SendCommand(u"open \""_s + ShippedMusic(u"lobby.mid"_s) + u"\" type sequencer alias background"_s);
    media.SendCommand(u"play background notify"_s);
    wave.Play(ShippedMusic(u"join.wav"_s));
  }
  EXPECT_FALSE(media.Playing());
  EXPECT_EQ(wave.Playing(), GetParam().soundPlays);
  EXPECT_EQ(audio->IsOpen(), GetParam().soundPlays);
}

INSTANTIATE_TEST_SUITE_P(
    SdlAudio, NoAudio,
    testing::Values(NoAudioCase{"NoDevice", {{"SDL_AUDIODRIVER", "no-such-device"}}, false},
                    NoAudioCase{
                        "NoSoundFont", {{"SDL_FORCE_SOUNDFONTS", "1"}, {"SDL_SOUNDFONTS", "/nonexistent.sf2"}}, true}),
    [](const testing::TestParamInfo<NoAudioCase>& row) { return row.param.name; });

}  // namespace
