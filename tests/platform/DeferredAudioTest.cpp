/*
 * Checks that the pair from DeferredAudioParts makes the real audio parts only once a command
 * needs a device, and passes commands on from then on. A table of steps is played into such a
 * pair, while the maker built by Recording counts its calls in a Made and leaves there what the
 * real parts received. Further tests use a maker that returns null parts, files that do not load,
 * and a module that plays a track to its end.
 */
#include "platform/DeferredAudio.h"
#include "platform/TrackEnd.h"
#include "support/CaseLabel.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kClose = u"close all"_s;
const QString kPlay = u"play background notify"_s;
QString openCommand(const QString& path) { return u"open \""_s + path + u"\" type sequencer alias background"_s; }

class RecordingWave final : public WaveSound {
 public:
  explicit RecordingWave(QStringList& played) : played_(played) {}
  void Play(const QString& path) override { played_ << path; }

 private:
  QStringList& played_;
};

// What the real parts were made for and what reached them.
struct Made {
  int times = 0;
  const MediaControl* media = nullptr;
  QStringList played;
};

// The maker keeps a reference to made, so made has to outlive the maker and the parts.
AudioMaker Recording(Made& made) {
  return [&made] {
    ++made.times;
    auto media = std::make_unique<SilentMediaControl>();
    // Taken before the move below empties the pointer. The parts own the object, so this view is
    // good only while they live.
    made.media = media.get();
    return AudioParts{std::move(media), std::make_unique<RecordingWave>(made.played)};
  };
}

// One step: a media command, or a sound effect when it starts with "wave ".
struct DeferCase {
  const char* label;
  QStringList steps;
  QStringList reachedMedia;  // empty with reachedWave: nothing was made
  QStringList reachedWave;
};

class Deferral : public testing::TestWithParam<DeferCase> {};

TEST_P(Deferral, MakesTheRealPartsAtTheFirstCommandThatNeedsADevice) {
  Made made;
  auto [media, wave] = DeferredAudioParts(Recording(made));
  for (const QString& step : GetParam().steps) {
    if (step.startsWith(u"wave "))
      wave->Play(step.mid(5));
    else
      media->SendCommand(step);
  }
  // Two empty lists mean the maker must not have run, so made.media is still null and counts as no
  // commands.
  const bool expectMade = !GetParam().reachedMedia.isEmpty() || !GetParam().reachedWave.isEmpty();
  EXPECT_EQ(made.times, expectMade ? 1 : 0);
  EXPECT_EQ(made.media ? made.media->Commands() : QStringList(), GetParam().reachedMedia);
  EXPECT_EQ(made.played, GetParam().reachedWave);
}

// Early stops are dropped, not replayed: the close before the open in FirstTune never arrives. In
// EverythingAfterwards join.wav has already made the parts, so the close and the empty path do
// arrive.
INSTANTIATE_TEST_SUITE_P(
    DeferredAudio, Deferral,
    testing::Values(
        // Music and sound off: the teardowns' stops and the music-off close.
        DeferCase{"StopsAlone", {kClose, u"wave "_s, kClose}, {}, {}},
        DeferCase{"FirstTune", {kClose, openCommand(u"/m/a.mid"_s), kPlay}, {openCommand(u"/m/a.mid"_s), kPlay}, {}},
        DeferCase{"FirstEffect", {u"wave "_s, u"wave /m/join.wav"_s}, {}, {u"/m/join.wav"_s}},
        DeferCase{"EverythingAfterwards",
                  {u"wave /m/join.wav"_s, kClose, u"wave "_s, kPlay},
                  {kClose, kPlay},
                  {u"/m/join.wav"_s, QString()}},
        DeferCase{"UnknownCommandMakes", {u"status background"_s}, {u"status background"_s}, {}}),
    CaseLabel());

TEST(DeferredAudio, AMakerThatFailsLeavesSilenceAndIsNotAskedAgain) {
  int asked = 0;
  auto [media, wave] = DeferredAudioParts([&asked] {
    ++asked;
    return AudioParts{};
  });
  // Three requests through both handles share one attempt at making the parts.
  media->SendCommand(openCommand(u"/m/a.mid"_s));
  media->SendCommand(kPlay);
  wave->Play(u"/m/join.wav"_s);
  EXPECT_EQ(asked, 1);
}

TEST(DeferredAudio, NoModuleThatLoadsMeansSilence) {
  // The last parentheses run the maker that AudioFromModule returned.
  const AudioParts parts = AudioFromModule({u"/nonexistent/vintrel-audio.so"_s, QStringLiteral(NOT_A_MODULE)})();
  EXPECT_EQ(parts.media, nullptr);
  EXPECT_EQ(parts.wave, nullptr);
}

// The module's parts play, and the end of a track reaches the window as the
// program's own event type.
TEST(DeferredAudio, TheModulePlaysAndReportsTheEndAsTheProgramsEvent) {
  QTemporaryDir dir;
  const QString track = WriteShortTrack(dir);
  ASSERT_FALSE(track.isEmpty());

  AudioParts parts = AudioFromModule({QStringLiteral(AUDIO_MODULE)})();
  ASSERT_NE(parts.media, nullptr);
  ASSERT_NE(parts.wave, nullptr);
  NoticeCounter window;
  parts.media->SendCommand(openCommand(track));
  parts.media->SendCommand(kPlay, &window);
  EXPECT_TRUE(waitUntil([&] { return window.notices > 0; }, 30000));
}

}  // namespace
