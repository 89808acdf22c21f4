/*
 * Drives SdlMediaControl with the command strings the program sends and checks when music plays
 * and who hears of its end. The table sends whole command sequences and looks at Playing() after
 * the last one. The other tests play a short track to its end and count the notices that reach a
 * NoticeCounter. Order matters throughout: an open takes the alias, play needs a successful open
 * before it, and only a close frees the alias for another file.
 */
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/ShippedMusic.h"
#include "platform/TrackEnd.h"
#include "support/LoopbackPeer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

QString openCommand(const QString& path) { return u"open \""_s + path + u"\" type sequencer alias background"_s; }

struct CommandCase {
  const char* name;
  QStringList commands;  // {midi}, {wave} and {missing} stand for paths
  bool plays;
};
// Names the row in test listings.
void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }

class Commands : public testing::TestWithParam<CommandCase> {};

TEST_P(Commands, OnlyTheExactCommandsPlayAPlayableMidiFile) {
  SdlMediaControl media(std::make_shared<SdlAudio>());
  NoticeCounter window;
  for (QString command : GetParam().commands) {
    // The parameter is shared and constant, so the placeholders are filled in on a copy. Commands
    // without a placeholder pass unchanged.
    command.replace(u"{midi}"_s, ShippedMusic(u"lobby.mid"_s))
        .replace(u"{wave}"_s, ShippedMusic(u"join.wav"_s))
        .replace(u"{missing}"_s, ShippedMusic(u"missing.mid"_s));
    media.SendCommand(command, &window);
  }
  EXPECT_EQ(media.Playing(), GetParam().plays);
}

const QString kClose = u"close all"_s;
const QString kPlay = u"play background notify"_s;

// The match is exact, so another alias, type or letter case, or a missing notify, plays nothing.
// In AliasTakenUntilClosed the second open is ignored, and play still starts the first file, which
// is why a missing file there ends in true.
INSTANTIATE_TEST_SUITE_P(
    SdlMediaControl, Commands,
    testing::Values(CommandCase{"CloseOpenPlay", {kClose, openCommand(u"{midi}"_s), kPlay}, true},
                    CommandCase{"PlayWithoutOpen", {kClose, kPlay}, false},
                    CommandCase{"CloseAfterPlay", {openCommand(u"{midi}"_s), kPlay, kClose}, false},
                    CommandCase{"MissingFile", {openCommand(u"{missing}"_s), kPlay}, false},
                    CommandCase{"WaveFileIsNoSequence", {openCommand(u"{wave}"_s), kPlay}, false},
                    CommandCase{"OtherAlias", {u"open \"{midi}\" type sequencer alias other"_s, kPlay}, false},
                    CommandCase{"OtherType", {u"open \"{midi}\" type waveaudio alias background"_s, kPlay}, false},
                    CommandCase{"PlayWithoutNotify", {openCommand(u"{midi}"_s), u"play background"_s}, false},
                    CommandCase{"OtherCase", {openCommand(u"{midi}"_s), u"Play Background Notify"_s}, false},
                    CommandCase{
                        "AliasTakenUntilClosed", {openCommand(u"{midi}"_s), openCommand(u"{missing}"_s), kPlay}, true},
                    CommandCase{"Unknown", {u"open"_s, u"status background mode"_s, QString()}, false}),
    [](const testing::TestParamInfo<CommandCase>& row) { return row.param.name; });

TEST(SdlMediaControl, NotifiesOnlyTheWindowOfATrackThatPlayedToItsEnd) {
  QTemporaryDir dir;
  const QString track = WriteShortTrack(dir);
  SdlMediaControl media(std::make_shared<SdlAudio>());
  NoticeCounter closedEarly;
  NoticeCounter playedOut;

  media.SendCommand(openCommand(track));
  media.SendCommand(kPlay, &closedEarly);
  // Ends the first track before its time and frees the alias, without which the second open would
  // be ignored.
  media.SendCommand(kClose);
  media.SendCommand(openCommand(track));
  media.SendCommand(kPlay, &playedOut);
  ASSERT_TRUE(media.Playing());

  EXPECT_TRUE(waitUntil([&] { return playedOut.notices > 0; }, 30000));
  // Delivers what is still queued, so that a second notice or a late one for the closed track
  // would show in the counts below.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(playedOut.notices, 1);
  EXPECT_EQ(closedEarly.notices, 0);
  EXPECT_FALSE(media.Playing());
}

// The ended track's synthesizer is gone, but like the sequencer's, the alias
// stays taken until it is closed.
TEST(SdlMediaControl, AnEndedTrackHoldsTheAliasUntilClosed) {
  QTemporaryDir dir;
  SdlMediaControl media(std::make_shared<SdlAudio>());
  NoticeCounter window;
  media.SendCommand(openCommand(WriteShortTrack(dir)));
  media.SendCommand(kPlay, &window);
  ASSERT_TRUE(waitUntil([&] { return window.notices > 0; }, 30000));

  // The track has ended but still holds the alias, so this open is refused and the play after it
  // must not start anything.
  media.SendCommand(openCommand(ShippedMusic(u"lobby.mid"_s)));
  media.SendCommand(kPlay, &window);
  EXPECT_FALSE(media.Playing());
  media.SendCommand(kClose);
  media.SendCommand(openCommand(ShippedMusic(u"lobby.mid"_s)));
  media.SendCommand(kPlay, &window);
  EXPECT_TRUE(media.Playing());
  // The one notice is from the short track; neither the refused play nor the tune that has just
  // started may add to it.
  EXPECT_EQ(window.notices, 1);
}

TEST(SdlMediaControl, AWindowGoneBeforeTheEndIsLeftAlone) {
  QTemporaryDir dir;
  SdlMediaControl media(std::make_shared<SdlAudio>());
  auto window = std::make_unique<NoticeCounter>();
  media.SendCommand(openCommand(WriteShortTrack(dir)));
  media.SendCommand(kPlay, window.get());
  // Destroys the window while its track is still under way; the track must run out all the same,
  // and its end report must not touch the dead object.
  window.reset();

  EXPECT_TRUE(waitUntil([&] { return !media.Playing(); }, 30000));
  QCoreApplication::sendPostedEvents();  // the end report, with nobody to tell
}

}  // namespace
