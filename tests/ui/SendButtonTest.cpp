// The lobby's Send button: two local commands play a file, every other line
// goes to the chat line interpreter; nothing else interprets.
#include "data/ModINI.h"
#include "data/modTypes.h"
#include "platform/MediaControl.h"
#include "ui/MemoryLobby.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SendButton : public MemoryLobbyTest {
 protected:
  // Types the line at the access level and clicks Send.
  void send(const QString& line, std::uint8_t access) {
    modTypes::state().LocalPlayer.Access = access;
    lobby().txtMsg->setText(line);
    lobby().cmdSend->click();
  }
};

class RecordingWave final : public WaveSound {
 public:
  QStringList played;
  void Play(const QString& path) override { played << path; }
};

// Only a line with a FieldSep can name the file, which typing cannot make.
TEST_F(SendButton, SendPlaysTheLocalCommandsFileWithoutInterpreting) {
  ModINI::WriteINI(u"SOUND"_s, u"Sound"_s, u"1"_s, ModINI::ConfigFile());
  ModINI::WriteINI(u"MUSIC"_s, u"Music"_s, u"1"_s, ModINI::ConfigFile());
  app.writeFile(u"Music/boom.wav"_s, "RIFF");
  auto wave = std::make_unique<RecordingWave>();
  RecordingWave& sounds = *wave;
  app.program().platform().wave = std::move(wave);
  const QStringList& commands = app.program().platform().media->Commands();
  const QString boom = QDir::toNativeSeparators(app.file(u"Music/boom.wav"_s));

  const struct {
    QString line;
    QStringList sounds;  // the wave files played
    QStringList music;   // the music commands given
  } cases[] = {
      {u"/sound"_s, {}, {}},
      {u"/MIDI"_s, {}, {}},
      {u"/sound\0boom.wav"_s, {boom}, {}},
      {u"/SOUND\0boom.wav\0more"_s, {boom}, {}},
      {u"/MiDi\0theme.mid"_s,
       {},
       {u"close all"_s,
        u"open \""_s + QDir::toNativeSeparators(app.file(u"Music/theme.mid"_s)) +
            u"\" type sequencer alias background"_s,
        u"play background notify"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    sounds.played.clear();
    const qsizetype commandsBefore = commands.size();
    send(c.line, 4);
    EXPECT_EQ(lobby().txtMsg->text(), c.line);  // the box keeps its text
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(sounds.played, c.sounds);
    EXPECT_EQ(commands.mid(commandsBefore), c.music);
  }
}

TEST_F(SendButton, OnlyTheSendButtonInterprets) {
  EXPECT_FALSE(lobby().cmdSend->isDefault());
  EXPECT_FALSE(lobby().cmdSend->autoDefault());
  lobby().show();
  lobby().txtMsg->setText(u"hello"_s);
  lobby().txtMsg->setFocus();
  QTest::keyClick(lobby().txtMsg, Qt::Key_Return);
  QTest::keyClick(lobby().txtMsg, Qt::Key_Enter);
  EXPECT_TRUE(takeSent().isEmpty());
  EXPECT_EQ(lobby().txtMsg->text(), u"hello"_s);

  send(QString(), 0);  // an empty box: nothing happens
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(SendButton, InterpretsTheTypedLine) {
  send(u"hello"_s, 0);
  EXPECT_EQ(takeSent(), "saymsg\0hello\0\xED"_ba);
  EXPECT_TRUE(lobby().txtMsg->text().isEmpty());
}

TEST_F(SendButton, TheInputBoxKeepsTheFocusAfterSend) {
  lobby().show();
  lobby().cmdSend->setFocus();  // as a mouse click on it leaves it
  send(u"hello"_s, 0);
  EXPECT_EQ(lobby().focusWidget(), lobby().txtMsg);
}

}  // namespace
