// Start-up: where the lobby and login windows come into being, what plays,
// what goes to the server, the splash timer, and a start with no server.
#include "app/Startup.h"
#include "ui/frmStart.h"
#include "audio/modSound.h"
#include "data/ModINI.h"
#include "platform/DeferredAudio.h"
#include "platform/Preferences.h"
#include "support/CaseLabel.h"
#include "support/TestCertificates.h"
#include "support/TestProgram.h"
#include "support/TlsPeer.h"
#include "support/Wire.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmPreferences.h"
#include "ui/frmSendGetData.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ui::Windows& windows() { return Program::Instance().windows(); }

QString splashStatus() {
  const ui::frmStart* splash = windows().Find<ui::frmStart>();
  return splash ? splash->lblStatus->text() : QString();
}

// Which of the lobby, login and status windows came into being, in order,
// and the splash's progress text at that moment. A window is seen at the
// first event it receives, which comes from its own constructor.
class CreationLog : public QObject {
 public:
  CreationLog() { qApp->installEventFilter(this); }
  ~CreationLog() override { qApp->removeEventFilter(this); }
  QStringList entries;

 protected:
  bool eventFilter(QObject* watched, QEvent*) override {
    if (seen_.contains(watched)) return false;
    const QString name = QString::fromLatin1(watched->metaObject()->className());
    if (name == u"ui::frmMain" || name == u"ui::frmLogin" || name == u"ui::frmSendGetData") {
      seen_.insert(watched);
      entries << name.mid(4) + u" @ " + splashStatus();
    }
    return false;
  }

 private:
  QSet<QObject*> seen_;
};

void rememberLogin(const TestProgram& test, const QString& name, const QString& password) {
  test.setConfigValue("Remember", "Remember", QStringLiteral("1"));
  test.setConfigValue("Remember", "Name", name);
  ModINI::WriteRememberedPassword(password, test.file(QStringLiteral("config.ini")));
  test.setConfigValue("Remember", "AutoLogin", QStringLiteral("1"));
}

const QString kPlaying = QStringLiteral("Playing start midi...");
const QString kConnecting = QStringLiteral("Connecting to server...");

struct StartCase {
  const char* label;
  const char* music;
  const char* start;
  bool autoLogin;
  QString lobbyCreatedDuring;
  QString finalTune;
};
void PrintTo(const StartCase& row, std::ostream* out) { *out << row.label; }

class StartUpOrder : public testing::TestWithParam<StartCase> {};

TEST_P(StartUpOrder, CreatesLobbyThenLoginAtTheirPointsOfTheLoadStep) {
  const StartCase& row = GetParam();
  TestProgram test;
  test.setConfigValue("MUSIC", "Music", QString::fromLatin1(row.music));
  test.setConfigValue("MUSIC", "Start", QString::fromLatin1(row.start));
  if (row.autoLogin) rememberLogin(test, QStringLiteral("ann"), QStringLiteral("pw"));
  // The real audio, as the program defers it: made only for a tune that plays.
  int audioMade = 0;
  const MediaControl* realMedia = nullptr;
  Platform& platform = test.program().platform();
  std::tie(platform.media, platform.wave) = DeferredAudioParts([&] {
    ++audioMade;
    auto media = std::make_unique<SilentMediaControl>();
    realMedia = media.get();
    return AudioParts{std::move(media), std::make_unique<SilentWaveSound>()};
  });
  CreationLog log;
  StartProgram();

  QStringList expected = {u"frmMain @ " + row.lobbyCreatedDuring, u"frmLogin @ " + row.lobbyCreatedDuring};
  if (row.autoLogin) expected << u"frmSendGetData @ " + row.lobbyCreatedDuring;
  EXPECT_EQ(log.entries, expected);

  // With music on, the lobby tune took the start tune's place before the
  // start tune's play command, which then plays the lobby tune.
  EXPECT_EQ(modSound::CurrentMusic(), row.finalTune);
  const QStringList& commands = test.program().platform().media->Commands();
  const QStringList opened = commands.filter(QStringLiteral("open "));
  if (row.finalTune.isEmpty()) {
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u'\n').toStdString();
  } else {
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_TRUE(opened.last().contains(row.finalTune)) << opened.last().toStdString();
    EXPECT_EQ(commands.last(), QStringLiteral("play background notify"));
  }
  EXPECT_EQ(audioMade, row.finalTune.isEmpty() ? 0 : 1);
  if (realMedia) {
    EXPECT_EQ(realMedia->Commands(), commands.mid(commands.indexOf(opened.first())));
  }

  const ui::frmStart* splash = windows().Find<ui::frmStart>();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->lblStatus->text(), QStringLiteral("Loading forms..."));
  EXPECT_FALSE(windows().Find<ui::frmLogin>()->isVisible());
  EXPECT_EQ(windows().Find<ui::frmMain>()->isVisible(), row.autoLogin);
  EXPECT_TRUE(test.dialogs->boxes.isEmpty());
  EXPECT_EQ(test.peer.connectionCount(), 1);

  // The nested run of the lobby's load step sends one request, the outer
  // run, finding the connection open, the other.
  const QByteArray bytes =
      row.autoLogin ? "ann" + Wire::Login("ann", "pw") + Wire::kOnlineList + Wire::kOnlineList : QByteArray();
  ASSERT_TRUE(test.peer.waitForReceived(bytes.size()));
  test.peer.waitForReceived(bytes.size() + 1, 200);  // nothing more may come
  EXPECT_EQ(test.peer.received(), bytes);

  // The first tick replaces the splash by the login window, unless the
  // auto-login has put the lobby on screen already.
  windows().Find<ui::frmStart>()->Timer1_Timer();
  EXPECT_FALSE(splash->isVisible());
  EXPECT_EQ(windows().Find<ui::frmLogin>()->isVisible(), !row.autoLogin);
  EXPECT_EQ(windows().Find<ui::frmMain>()->isVisible(), row.autoLogin);
}

INSTANTIATE_TEST_SUITE_P(
    Music, StartUpOrder,
    testing::Values(StartCase{"MusicOnStartTune", "1", "start.mid", false, kPlaying, QStringLiteral("lobby.mid")},
                    StartCase{"MusicOnStartTuneAutoLogin", "1", "start.mid", true, kPlaying,
                              QStringLiteral("lobby.mid")},
                    StartCase{"MusicOff", "0", "start.mid", false, kConnecting, QString()},
                    StartCase{"MusicOffAutoLogin", "0", "start.mid", true, kConnecting, QString()},
                    StartCase{"EmptyStartTune", "1", "", false, kConnecting, QStringLiteral("lobby.mid")},
                    StartCase{"EmptyStartTuneAutoLogin", "1", "", true, kConnecting, QStringLiteral("lobby.mid")}),
    CaseLabel());

const QString kNoConnection =
    QStringLiteral("The server seems to be down, or you do not have a connection.\r\nPlease try again later.");

struct NoServerCase {
  const char* label;
  bool autoLogin;
  QStringList boxes;  // text | title
};
void PrintTo(const NoServerCase& row, std::ostream* out) { *out << row.label; }

class NoServer : public testing::TestWithParam<NoServerCase> {};

TEST_P(NoServer, SaysSoAndEndsWithoutTeardown) {
  TestProgram test({.realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  if (GetParam().autoLogin) rememberLogin(test, QStringLiteral("ann"), QStringLiteral("pw"));
  bool splashEverShown = false;
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) {
    if (const ui::frmStart* splash = windows().Find<ui::frmStart>()) splashEverShown |= splash->isVisible();
  };
  StartProgram();

  QStringList boxes;
  for (const ScriptedDialogs::Box& box : test.dialogs->boxes) boxes << box.text + u" | " + box.title;
  EXPECT_EQ(boxes, GetParam().boxes);
  EXPECT_EQ(test.end->calls, 1);
  EXPECT_FALSE(splashEverShown);
  EXPECT_EQ(windows().Find<ui::frmStart>(), nullptr);
  // No teardown: the lobby and login windows were never unloaded, and the
  // login window that the failed auto-login showed is still shown.
  ASSERT_NE(windows().Find<ui::frmMain>(), nullptr);
  ASSERT_NE(windows().Find<ui::frmLogin>(), nullptr);
  EXPECT_EQ(windows().Find<ui::frmLogin>()->isVisible(), GetParam().autoLogin);
}

INSTANTIATE_TEST_SUITE_P(
    Start, NoServer,
    testing::Values(NoServerCase{"Plain", false, {kNoConnection + u" | Vintrel1.0"}},
                    NoServerCase{
                        "AutoLogin",
                        true,
                        {QStringLiteral("Sorry, the server seems to be down.  Please try to reconnect in a few "
                                        "minutes. | Vintrel"),
                         kNoConnection + u" | Vintrel1.0"}}),
    CaseLabel());

// A server that answers, only not securely, is not down: after its one box
// the login window shows, Preferences too when asked for, and the program
// goes on. An auto-login that met it already does not bring a second box.
struct NotSecureStartCase {
  const char* label;
  bool autoLogin;
  int boxAnswer;
  bool preferencesShown;
};
void PrintTo(const NotSecureStartCase& row, std::ostream* out) { *out << row.label; }

class NotSecureStart : public testing::TestWithParam<NotSecureStartCase> {};

TEST_P(NotSecureStart, ShowsTheLoginWindowAndGoesOn) {
  const NotSecureStartCase& row = GetParam();
  TestProgram test;
  Preferences::Write(Preferences::Flag::SecureConnection, true);
  test.peer.answer = LoopbackPeer::Answer{{}, Wire::Message({"maxinfo", "Plain lobby", "100"})};
  if (row.autoLogin) rememberLogin(test, QStringLiteral("ann"), QStringLiteral("pw"));
  test.dialogs->answers = {row.boxAnswer};
  StartProgram();

  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].buttons, Dialogs::Buttons::PreferencesOk);
  EXPECT_TRUE(test.dialogs->boxes[0].text.startsWith(QStringLiteral("The server did not answer a secure connection.")));
  EXPECT_EQ(test.end->calls, 0);
  EXPECT_EQ(windows().Find<ui::frmStart>(), nullptr);
  ASSERT_NE(windows().Find<ui::frmLogin>(), nullptr);
  EXPECT_TRUE(windows().Find<ui::frmLogin>()->isVisible());
  ui::frmPreferences* preferences = windows().Find<ui::frmPreferences>();
  EXPECT_EQ(preferences && preferences->isVisible(), row.preferencesShown);
  EXPECT_FALSE(windows().frmMain().isVisible());
  EXPECT_FALSE(test.peer.received().contains("ann"));

  // Untick it there, log in: the plain server hears the login.
  if (!preferences) return;
  preferences->findChild<QCheckBox*>(QStringLiteral("chkSecureConnection"))->click();
  EXPECT_FALSE(Preferences::Read(Preferences::Flag::SecureConnection));
  test.peer.answer.reset();
  test.peer.takeReceived();
  windows().frmLogin().txtName->setText(QStringLiteral("ann"));
  windows().frmLogin().txtPass->setText(QStringLiteral("pw"));
  windows().frmLogin().cmdLogin->click();
  EXPECT_TRUE(test.peer.waitForReceived(3));
  EXPECT_TRUE(test.peer.received().startsWith("annlogination"));
  EXPECT_EQ(test.dialogs->boxes.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Start, NotSecureStart,
    testing::Values(NotSecureStartCase{"AskedForPreferences", false, Dialogs::kYes, true},
                    NotSecureStartCase{"Ok", false, Dialogs::kNo, false},
                    NotSecureStartCase{"AutoLoginAskedForPreferences", true, Dialogs::kYes, true}),
    CaseLabel());

// A certificate the user does not trust is no server that is down either.
TEST(NotSecureStart, AnUntrustedCertificateLeavesTheLoginWindowAndTheProgramRunning) {
  QTemporaryDir folder;
  const std::optional<TestCertificates> certificates = MakeTestCertificates(folder.path());
  ASSERT_TRUE(certificates) << "the openssl command could not make the test certificates";
  TestProgram test;
  Preferences::Write(Preferences::Flag::SecureConnection, true);
  TlsPeer server(certificates->selfSigned);
  test.program().platform().server.port = server.port();
  test.dialogs->answers = {Dialogs::kNo};  // Cancel
  StartProgram();
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].buttons, Dialogs::Buttons::TrustCancel);
  EXPECT_EQ(test.end->calls, 0);
  EXPECT_EQ(windows().Find<ui::frmStart>(), nullptr);
  EXPECT_TRUE(windows().frmLogin().isVisible());
  EXPECT_EQ(windows().Find<ui::frmPreferences>(), nullptr);
  EXPECT_TRUE(server.received().isEmpty());
}

TEST(Splash, FirstTickFindingItVisibleShowsTheLoginWindow) {
  TestProgram test({.writeConfig = false});
  // The missing settings file's box opens inside the load step: a tick that
  // falls due then finds the splash hidden and does nothing.
  bool loginCreatedByEarlyTick = true;
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) {
    windows().Find<ui::frmStart>()->Timer1_Timer();
    loginCreatedByEarlyTick = windows().Find<ui::frmLogin>() != nullptr;
  };
  StartProgram();
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text,
            QStringLiteral("You are missing config.ini, please contact an Admin to replace this file."));
  EXPECT_EQ(test.dialogs->boxes[0].title, QStringLiteral("Vintrel1.0"));
  EXPECT_FALSE(loginCreatedByEarlyTick);

  ui::frmStart& splash = *windows().Find<ui::frmStart>();
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.Timer1->interval(), 5000);
  EXPECT_TRUE(splash.Timer1->isActive());

  splash.Timer1_Timer();
  EXPECT_FALSE(splash.isVisible());
  ui::frmLogin& login = *windows().Find<ui::frmLogin>();
  EXPECT_TRUE(login.isVisible());

  login.hide();
  splash.Timer1_Timer();  // the splash is gone: later ticks do nothing
  EXPECT_FALSE(login.isVisible());
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(splash.Timer1->isActive());
}

// Only what a killed write leaves goes; the user's own files beside it stay.
TEST(StartUp, RemovesWhatAKilledWriteLeftBehind) {
  TestProgram test({.realTicks = false, .serverListening = false});
  test.ticks->step = 500;
  const struct {
    const char* name;
    bool removed;
  } cases[] = {{"config.ini.Ab12Cd.saving", true},
               {"News.ini.x9Y8z7.saving", true},
               {"VintrelChat.txt.QwErTy.saving", true},
               {"config.ini.backup", false},
               {"notes.txt.Ab12Cd.saving", false}};
  for (const auto& c : cases) test.writeFile(QString::fromLatin1(c.name), "partial");
  StartProgram();
  for (const auto& c : cases) EXPECT_EQ(QFile::exists(test.file(QString::fromLatin1(c.name))), !c.removed) << c.name;
  EXPECT_TRUE(QFile::exists(test.file(QStringLiteral("config.ini"))));
}

}  // namespace
