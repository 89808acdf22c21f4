/*
 * Tests which commands modSound sends to the media and wave players, and which tune it then holds
 * as current. Most cases are table rows: run() plays a row's script step by step, expand() turns
 * its short expected commands into full ones, and the test compares both with what the recording
 * players noted. The last tests use a player that watches for the lobby window, to pin down when
 * PlayMusic brings it into being.
 */
#include "SoundTesting.h"
#include "audio/modSound.h"
#include "support/TestProgram.h"
#include "ui/frmMain.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Plays nothing and keeps the paths it was given, in order, so a test can compare them afterwards.
class RecordingWave final : public WaveSound {
 public:
  QStringList played;
  void Play(const QString& path) override { played << path; }
};

// Needs a running TestProgram, since the program folder comes from it. That is why the table rows
// hold bare file names and the full paths are built inside the test.
QString musicPath(const QString& name) {
  return QDir::toNativeSeparators(Program::Instance().platform().programFolder + u"/Music/"_s + name);
}

TEST(PlayMusic, SendsCloseOpenAndPlayForTheme) {
  TestProgram test;
  // The lobby comes first because its own load step may play music; with the players installed
  // afterwards, the lists hold only what the test itself causes.
  CreateLobbyThenInstall(std::make_unique<SilentMediaControl>(), std::make_unique<RecordingWave>());
  SetConfig(u"MUSIC"_s, u"Music"_s, u"1"_s);

  modSound::PlayMusic(u"theme.mid"_s);

  const QString p = QDir::toNativeSeparators(test.folder());
  const QString sep = QDir::separator();
  EXPECT_EQ(test.program().platform().media->Commands(),
            (QStringList{u"close all"_s,
                         u"open \""_s + p + sep + u"Music"_s + sep + u"theme.mid\" type sequencer alias background"_s,
                         u"play background notify"_s}));
  EXPECT_EQ(modSound::CurrentMusic(), u"theme.mid"_s);
}

// A row is a little script: "Music=1" (or any section key, SOUND's too) writes
// config.ini; "play x" is PlayMusic, "stop" StopMusic, "sound x"
// PlaySoundFile, "stopsound" StopSound; "add x" puts the file x in Music/.
// Expected commands are short: "open x" for the open command of x, "play"
// for the play command.
struct RuleCase {
  // Also becomes the last part of the test's name, so it must be unique within its suite and hold
  // only letters, digits and underscores.
  const char* name;
  QStringList script;
  QStringList commands;
  QString currentMusic;
  // Has a default so that the music rows can leave it out; they then expect the wave player to
  // hear nothing.
  QStringList sounds = {};  // file names given to the wave player; "" is a stop
};
// GoogleTest finds this by its name and prints the row's name in messages instead of the bytes of
// the struct.
void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }

// An equals sign anywhere makes the step a setting, so file names in the other steps must not
// contain one.
void run(TestProgram& test, const QString& step) {
  if (step.contains(u'=')) {
    const QString key = step.section(u'=', 0, 0);
    // Only the key Sound goes to the SOUND section; any other key, such as Loop, is written to
    // MUSIC.
    SetConfig(key == u"Sound"_s ? u"SOUND"_s : u"MUSIC"_s, key, step.section(u'=', 1));
    return;
  }
  const QString verb = step.section(u' ', 0, 0);
  // Empty when the step is a single word: "play" alone calls PlayMusic with an empty name.
  const QString arg = step.section(u' ', 1);
  if (verb == u"play"_s) {
    modSound::PlayMusic(arg);
  } else if (verb == u"stop"_s) {
    modSound::StopMusic();
  } else if (verb == u"sound"_s) {
    modSound::PlaySoundFile(arg);
  } else if (verb == u"stopsound"_s) {
    modSound::StopSound();
  } else if (verb == u"add"_s) {
    test.writeFile(u"Music/"_s + arg, "RIFF");
  } else {
    // FAIL returns from this function only; the steps after it still run, but the test is marked
    // as failed.
    FAIL() << "unknown step " << step.toStdString();
  }
}

// For example "open a.mid" loses its first five characters, and a.mid is put as a full path into
// the open command. Anything else, such as "close all", passes through unchanged.
QString expand(const QString& shortCommand) {
  if (shortCommand == u"play"_s) return u"play background notify"_s;
  if (shortCommand.startsWith(u"open "_s))
    return u"open \""_s + musicPath(shortCommand.mid(5)) + u"\" type sequencer alias background"_s;
  return shortCommand;
}

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, CommandsSoundsAndCurrentMusic) {
  TestProgram test;
  auto wave = std::make_unique<RecordingWave>();
  // Taken before the pointer is moved away: the object itself stays where it is, so the reference
  // still reaches it once the platform owns it.
  RecordingWave& sounds = *wave;
  CreateLobbyThenInstall(std::make_unique<SilentMediaControl>(), std::move(wave));
  for (const QString& step : GetParam().script) run(test, step);

  QStringList commands;
  for (const QString& c : GetParam().commands) commands << expand(c);
  QStringList played;
  // An empty name stands for a stop and stays empty; musicPath would turn it into the path of the
  // folder.
  for (const QString& s : GetParam().sounds) played << (s.isEmpty() ? s : musicPath(s));
  EXPECT_EQ(test.program().platform().media->Commands(), commands);
  EXPECT_EQ(modSound::CurrentMusic(), GetParam().currentMusic);
  EXPECT_EQ(sounds.played, played);
}

const QString c = u"close all"_s;
const QString p = u"play"_s;

// A name equal to the current one sends nothing, and the comparison heeds case. The name is kept
// even when the file is missing, so late.mid is opened again only after a stop or another tune. A
// stop sends its own close, and the next play sends another, hence the two in a row. With music
// off, PlayMusic still closes and clears the name.
INSTANTIATE_TEST_SUITE_P(
    CurrentMusic, Rules,
    testing::Values(RuleCase{"SameNameTwiceSendsNothingTheSecondTime",
                             {u"Music=1"_s, u"play a.mid"_s, u"play a.mid"_s},
                             {c, u"open a.mid"_s, p},
                             u"a.mid"_s},
                    RuleCase{"NamesDifferInCase",
                             {u"Music=1"_s, u"play a.mid"_s, u"play A.mid"_s},
                             {c, u"open a.mid"_s, p, c, u"open A.mid"_s, p},
                             u"A.mid"_s},
                    RuleCase{"EmptyNameBeforeAnyMusicSendsNothing", {u"Music=1"_s, u"play"_s}, {}, QString()},
                    RuleCase{"MusicOffStopsAndEmpties",
                             {u"Music=1"_s, u"play a.mid"_s, u"Music=0"_s, u"play b.mid"_s},
                             {c, u"open a.mid"_s, p, c},
                             QString()},
                    RuleCase{"MusicNotANumberIsOff", {u"Music=on"_s, u"play a.mid"_s}, {c}, QString()},
                    RuleCase{"MusicEmptyIsOff", {u"Music="_s, u"play a.mid"_s}, {c}, QString()},
                    RuleCase{"MissingFileKeepsItsNameThoughAddedLater",
                             {u"Music=1"_s, u"play late.mid"_s, u"add late.mid"_s, u"play late.mid"_s},
                             {c, u"open late.mid"_s, p},
                             u"late.mid"_s},
                    RuleCase{"StopMusicInBetweenPlaysItAgain",
                             {u"Music=1"_s, u"play late.mid"_s, u"add late.mid"_s, u"stop"_s, u"play late.mid"_s},
                             {c, u"open late.mid"_s, p, c, c, u"open late.mid"_s, p},
                             u"late.mid"_s},
                    RuleCase{"AnotherNameInBetweenPlaysItAgain",
                             {u"Music=1"_s, u"play late.mid"_s, u"add late.mid"_s, u"play b.mid"_s, u"play late.mid"_s},
                             {c, u"open late.mid"_s, p, c, u"open b.mid"_s, p, c, u"open late.mid"_s, p},
                             u"late.mid"_s},
                    RuleCase{"NameLeavingTheMusicFolderIsNotOpened",
                             {u"Music=1"_s, u"play ../config.ini"_s},
                             {c, p},
                             u"../config.ini"_s},
                    RuleCase{"LoopOnStillPlaysOnce",
                             {u"Music=1"_s, u"Loop=1"_s, u"play a.mid"_s},
                             {c, u"open a.mid"_s, p},
                             u"a.mid"_s}),
    [](const testing::TestParamInfo<RuleCase>& row) { return row.param.name; });

// The Sound setting holds back PlaySoundFile but not StopSound, which hands the player an empty
// name even when sound is off. In the row about leaving the folder, the add step creates
// ../ding.wav, so the silence there is not due to a missing file.
INSTANTIATE_TEST_SUITE_P(
    Sound, Rules,
    testing::Values(
        RuleCase{"OnPlaysTheFile", {u"Sound=1"_s, u"add ding.wav"_s, u"sound ding.wav"_s}, {}, {}, {u"ding.wav"_s}},
        RuleCase{"OffPlaysNothing", {u"Sound=0"_s, u"add ding.wav"_s, u"sound ding.wav"_s}, {}, {}, {}},
        RuleCase{"NotANumberIsOff", {u"Sound=yes"_s, u"add ding.wav"_s, u"sound ding.wav"_s}, {}, {}, {}},
        RuleCase{"MissingFilePlaysNothing", {u"Sound=1"_s, u"sound ding.wav"_s}, {}, {}, {}},
        RuleCase{"EmptyNamePlaysNothing", {u"Sound=1"_s, u"sound"_s}, {}, {}, {}},
        RuleCase{"StopSoundPlaysTheEmptyName", {u"Sound=0"_s, u"stopsound"_s}, {}, {}, {QString()}},
        RuleCase{"NameLeavingTheMusicFolderPlaysNothing",
                 {u"Sound=1"_s, u"add ../ding.wav"_s, u"sound ../ding.wav"_s, u"sound Sub/../../ding.wav"_s},
                 {},
                 {},
                 {}},
        RuleCase{"MusicSwitchDoesNotMatter",
                 {u"Music=0"_s, u"Sound=1"_s, u"add ding.wav"_s, u"sound ding.wav"_s},
                 {},
                 {},
                 {u"ding.wav"_s}}),
    [](const testing::TestParamInfo<RuleCase>& row) { return row.param.name; });

// Notes, for every command, whether the lobby window existed and whether the
// command names it as the window to notify.
class LobbyWatchingMedia final : public MediaControl {
 public:
  QStringList seen;

 protected:
  // Looks the lobby up with Find, which must not create it, or the watcher would change what it
  // measures. An entry reads, for example, "play, lobby, notifies the lobby"; a command without a
  // window to notify ends after the lobby part.
  void execute(const QString& command, QObject* notify) override {
    const ui::frmMain* lobby = Program::Instance().windows().Find<ui::frmMain>();
    QString entry = command.section(u' ', 0, 0) + (lobby ? u", lobby"_s : u", no lobby"_s);
    if (notify) entry += notify == lobby ? u", notifies the lobby"_s : u", notifies another"_s;
    seen << entry;
  }
};

TEST(PlayMusic, CreatesTheLobbyWindowAfterTheOpenAndBeforeThePlay) {
  TestProgram test;
  auto media = std::make_unique<LobbyWatchingMedia>();
  const LobbyWatchingMedia& watched = *media;
  // Installed directly, without making the lobby first as the other tests do, so that PlayMusic
  // itself has to bring it into being.
  test.program().platform().media = std::move(media);
  SetConfig(u"MUSIC"_s, u"Music"_s, u"1"_s);

  modSound::PlayMusic(u"theme.mid"_s);

  // The lobby's own load step may play its music nested in between.
  ASSERT_GE(watched.seen.size(), 3);
  EXPECT_EQ(watched.seen[0], u"close, no lobby"_s);
  EXPECT_EQ(watched.seen[1], u"open, no lobby"_s);
  // Checks the last entry rather than the third, because commands nested in the lobby's load step
  // may come before it.
  EXPECT_EQ(watched.seen.last(), u"play, lobby, notifies the lobby"_s);
}

TEST(PlayMusic, CreatesNoWindowWhenMusicIsOffOrTheNameIsCurrent) {
  // The third row has music on, but its empty name equals the current name of a program that has
  // played nothing yet.
  const struct {
    const char* music;
    QString name;
  } cases[] = {{"0", u"theme.mid"_s}, {"", u"theme.mid"_s}, {"1", QString()}};
  for (const auto& row : cases) {
    // A new program for each row, so a lobby found below can only come from this row's call.
    TestProgram test;
    SetConfig(u"MUSIC"_s, u"Music"_s, QString::fromLatin1(row.music));
    modSound::PlayMusic(row.name);
    EXPECT_EQ(test.program().windows().Find<ui::frmMain>(), nullptr) << row.music;
  }
}

}  // namespace
