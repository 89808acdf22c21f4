// The login over a secure connection against loopback TLS peers: the
// trust boxes, what reaches the server, and what the user is told.
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "platform/ServerTrust.h"
#include "platform/UserSettings.h"
#include "support/CaseLabel.h"
#include "support/TestCertificates.h"
#include "support/TestProgram.h"
#include "support/TlsPeer.h"
#include "support/Wire.h"
#include "ui/ChatLog.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmPreferences.h"
#include "ui/frmSendGetData.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace modClientTCP;

using namespace Qt::StringLiterals;

namespace {

ui::Windows& windows() { return Program::Instance().windows(); }

// Long and distinctive, so that finding it in recorded bytes means it was really sent; a
// two-letter password could turn up in a TLS hello by chance.
const QString kPassword = QStringLiteral("correct-horse-battery");

class SecureLogin : public testing::Test {
 protected:
  void SetUp() override {
    certificates_ = MakeTestCertificates(folder_.path());
    ASSERT_TRUE(certificates_) << "the openssl command could not make the test certificates";
    Preferences::Write(Preferences::Flag::SecureConnection, true);
    // Clears the pinned certificate, so a test starts with no server trusted unless it pins one
    // itself.
    Preferences::SetServerCertificate({});
  }
  // Relies on the assertion in SetUp: when no certificates could be made the test body is skipped,
  // and the empty optional is not dereferenced.
  const TestCertificates& certificates() const { return *certificates_; }
  QString fingerprintOf(const TestCertificates::Identity& identity) const {
    return ServerTrust::Fingerprint(identity.certificate);
  }
  // The login window's Login, aimed at `port`.
  void logIn(int port) {
    // The port has to be in place before AccountAction connects.
    test.program().platform().server.port = port;
    windows().frmLogin().txtName->setText(QStringLiteral("alice"));
    windows().frmLogin().txtPass->setText(kPassword);
    // Runs the login up to its end, boxes included, which is why the tests can count boxes as soon
    // as logIn returns.
    AccountAction(kLogin);
  }
  QString status() { return windows().frmSendGetData().lblStatus->text(); }

  TestProgram test;

 private:
  QTemporaryDir folder_;
  std::optional<TestCertificates> certificates_;
};

// A fingerprint as the boxes show it: sixteen pairs a line.
QString twoLines(const QString& fingerprint) { return fingerprint.left(47) + u'\n' + fingerprint.mid(48); }

// The explicit length is needed because the text holds NULs, at which the plain constructor would
// stop: 15 bytes of name and keyword, a NUL, 5 of name and a NUL make 22. kPassword must stay
// above this line, since these constants are initialised in order of definition.
const QByteArray kLoginStart = QByteArray("alicelogination\0alice\0", 22) + kPassword.toLatin1() + '\0';

TEST_F(SecureLogin, AnUnknownCertificateIsTrustedOnceAskedAndPinned) {
  TlsPeer server(certificates().selfSigned);
  test.dialogs->answers = {Dialogs::kYes};
  QString statusWhileAsked;
  test.dialogs->onOpen = [&](const ScriptedDialogs::Box&) { statusWhileAsked = status(); };
  logIn(server.port());

  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  const ScriptedDialogs::Box& box = test.dialogs->boxes[0];
  EXPECT_EQ(box.buttons, Dialogs::Buttons::TrustCancel);
  EXPECT_EQ(box.title, QStringLiteral("Vintrel"));
  EXPECT_TRUE(box.text.contains(twoLines(fingerprintOf(certificates().selfSigned)))) << box.text.toStdString();
  EXPECT_TRUE(box.text.endsWith(QStringLiteral("Trust this server?")));
  EXPECT_EQ(statusWhileAsked, QStringLiteral("Connecting securely..."));
  EXPECT_EQ(Preferences::ServerCertificate(), fingerprintOf(certificates().selfSigned));

  ASSERT_TRUE(server.waitForReceived(kLoginStart.size()));
  EXPECT_TRUE(server.received().startsWith(kLoginStart));
  EXPECT_EQ(server.handshakes(), 1);
  EXPECT_EQ(status(), QStringLiteral("Connected, sending login information..."));

  // The answer comes over TLS too, and the log's first line says how.
  server.send(Wire::Message({"loginok", "1"}));
  ASSERT_TRUE(waitUntil([] { return !modText::ChatText(*windows().frmMain().txtChat).isEmpty(); }));
  EXPECT_EQ(modText::ChatText(*windows().frmMain().txtChat).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).first(),
            QStringLiteral("Secure connection (TLS 1.3)"));

  // The message of the day that follows replaces the log: the line comes
  // again after it, once.
  server.send(Wire::Message({"news", "Be kind."}));
  ASSERT_TRUE(
      waitUntil([] { return modText::ChatText(*windows().frmMain().txtChat).contains(QStringLiteral("Be kind.")); }));
  const QStringList lines = modText::ChatText(*windows().frmMain().txtChat).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.last(), QStringLiteral("Secure connection (TLS 1.3)"));
  EXPECT_EQ(lines.count(QStringLiteral("Secure connection (TLS 1.3)")), 1);
  server.send(Wire::Message({"news", "Later news."}));
  ASSERT_TRUE(waitUntil(
      [] { return modText::ChatText(*windows().frmMain().txtChat).contains(QStringLiteral("Later news.")); }));
  EXPECT_FALSE(modText::ChatText(*windows().frmMain().txtChat).contains(QStringLiteral("Secure connection")));

  // Pinned: the next login asks nothing.
  CloseAll();
  logIn(server.port());
  EXPECT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(server.handshakes(), 2);
}

TEST_F(SecureLogin, CancelLeavesNothingPinnedAndNothingSent) {
  TlsPeer server(certificates().selfSigned);
  test.dialogs->answers = {Dialogs::kNo};
  logIn(server.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 1);  // no "server is down" after it
  EXPECT_EQ(test.dialogs->boxes[0].buttons, Dialogs::Buttons::TrustCancel);
  EXPECT_EQ(Preferences::ServerCertificate(), QString());
  EXPECT_FALSE(IsConnected());
  EXPECT_TRUE(windows().frmLogin().isVisible());
  // Waits out the full time, so that a late handshake or late data would be recorded before the
  // checks that expect none.
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(server.handshakes(), 0);
  EXPECT_TRUE(server.received().isEmpty());
}

// Cancel, the default, keeps the pin and sends nothing; Forget drops it and
// asks at once about the new certificate, which Trust then pins.
TEST_F(SecureLogin, AChangedCertificateIsRefusedShowingBothFingerprintsUnlessForgotten) {
  TlsPeer server(certificates().selfSigned);
  const QString trusted = fingerprintOf(certificates().otherSelfSigned);
  const QString seen = fingerprintOf(certificates().selfSigned);
  Preferences::SetServerCertificate(trusted);
  logIn(server.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  const ScriptedDialogs::Box& box = test.dialogs->boxes[0];
  EXPECT_EQ(box.buttons, Dialogs::Buttons::ForgetCancel);
  EXPECT_TRUE(box.text.contains(u"Trusted:\n" + twoLines(trusted))) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(u"The server's now:\n" + twoLines(seen))) << box.text.toStdString();
  EXPECT_EQ(Preferences::ServerCertificate(), trusted);
  EXPECT_TRUE(windows().frmLogin().isVisible());
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(server.handshakes(), 0);
  EXPECT_TRUE(server.received().isEmpty());

  test.dialogs->answers = {Dialogs::kYes, Dialogs::kYes};
  logIn(server.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 3);
  EXPECT_EQ(test.dialogs->boxes[1].buttons, Dialogs::Buttons::ForgetCancel);
  EXPECT_EQ(test.dialogs->boxes[2].buttons, Dialogs::Buttons::TrustCancel);
  EXPECT_TRUE(test.dialogs->boxes[2].text.contains(twoLines(seen)));
  EXPECT_EQ(Preferences::ServerCertificate(), seen);
  ASSERT_TRUE(server.waitForReceived(kLoginStart.size()));
  EXPECT_TRUE(server.received().startsWith(kLoginStart));
}

// A pin that is no fingerprint (a prefix, a digit short, a list) refuses
// the server, even the very certificate it names, and says where it is;
// Forget asks about the server's certificate at once.
TEST_F(SecureLogin, AnUnreadablePinRefusesEveryCertificateAndSaysWhereItIs) {
  TlsPeer server(certificates().selfSigned);
  const QString seen = fingerprintOf(certificates().selfSigned);
  for (const QString& pin : QStringList{u"sha256:"_s + seen, QString(seen).chopped(1), seen + u", "_s + seen}) {
    SCOPED_TRACE(pin.toStdString());
    test.dialogs->boxes.clear();
    test.dialogs->answers = {};
    Preferences::SetServerCertificate(pin);
    logIn(server.port());
    ASSERT_EQ(test.dialogs->boxes.size(), 1);
    const ScriptedDialogs::Box& box = test.dialogs->boxes[0];
    EXPECT_EQ(box.buttons, Dialogs::Buttons::ForgetCancel);
    EXPECT_TRUE(box.text.contains(u"is not readable"_s)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(UserSettings::FilePath()))) << box.text.toStdString();
    EXPECT_EQ(Preferences::ServerCertificate(), pin);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(server.handshakes(), 0);
    EXPECT_TRUE(server.received().isEmpty());
  }
  test.dialogs->answers = {Dialogs::kYes, Dialogs::kYes};
  logIn(server.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 3);
  EXPECT_EQ(test.dialogs->boxes[2].buttons, Dialogs::Buttons::TrustCancel);
  EXPECT_EQ(Preferences::ServerCertificate(), seen);
  ASSERT_TRUE(server.waitForReceived(kLoginStart.size()));
}

// A server that answered, not securely, is not one that is down: one box
// that says what to do, the login window back, and Preferences in front of
// it when asked for. Nothing goes out in the clear.
struct NotSecureCase {
  const char* label;
  QByteArray answer;  // what the plain server says to the TLS hello; empty: nothing
  int boxAnswer;
  bool preferencesShown;
};
void PrintTo(const NotSecureCase& row, std::ostream* out) { *out << row.label; }

class NotSecure : public SecureLogin, public testing::WithParamInterface<NotSecureCase> {};

TEST_P(NotSecure, TheBoxSaysWhatToDoAndThePreferencesAreAtHand) {
  const NotSecureCase& row = GetParam();
  if (!row.answer.isEmpty()) test.peer.answer = LoopbackPeer::Answer{{}, row.answer};
  test.dialogs->answers = {row.boxAnswer};
  logIn(test.peer.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  const ScriptedDialogs::Box& box = test.dialogs->boxes[0];
  EXPECT_EQ(box.buttons, Dialogs::Buttons::PreferencesOk);
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("The server did not answer a secure connection.\n\n")));
  EXPECT_TRUE(box.text.contains(QStringLiteral("untick \"Secure connection (TLS)\" in Preferences")));
  EXPECT_FALSE(IsConnected());
  EXPECT_TRUE(windows().frmLogin().isVisible());
  ui::frmPreferences* preferences = windows().Find<ui::frmPreferences>();
  EXPECT_EQ(preferences && preferences->isVisible(), row.preferencesShown);
  EXPECT_EQ(test.end->calls, 0);

  test.peer.waitUntilQuiet();
  const QByteArray heard = test.peer.received();
  ASSERT_FALSE(heard.isEmpty());
  EXPECT_EQ(heard.at(0), '\x16');  // a TLS ClientHello, and nothing after it
  EXPECT_FALSE(heard.contains("alice"));
  EXPECT_FALSE(heard.contains(kPassword.toLatin1()));
  EXPECT_FALSE(heard.contains("logination"));
}

// Our server's answer to a handshake it has no time for: a fatal
// internal_error alert before any handshake, which is the server being busy,
// not a server without TLS.
TEST_F(SecureLogin, AnAlertInsteadOfAHandshakeSaysTheServerIsBusy) {
  test.peer.answer = LoopbackPeer::Answer{{}, QByteArray("\x15\x03\x03\x00\x02\x02\x50", 7), true};
  logIn(test.peer.port());
  ASSERT_EQ(test.dialogs->boxes.size(), 1);
  EXPECT_EQ(test.dialogs->boxes[0].text, QStringLiteral("The server is busy. Please try again in a moment."));
  EXPECT_EQ(test.dialogs->boxes[0].buttons, Dialogs::Buttons::Ok);
  EXPECT_FALSE(IsConnected());
  EXPECT_TRUE(windows().frmLogin().isVisible());
  test.peer.waitUntilQuiet();
  EXPECT_FALSE(test.peer.received().contains("logination"));
}

INSTANTIATE_TEST_SUITE_P(
    Server, NotSecure,
    testing::Values(NotSecureCase{"SilentAskedForPreferences", {}, Dialogs::kYes, true},
                    NotSecureCase{"PlainBytesAskedForPreferences", Wire::Message({"maxinfo", "Plain lobby", "100"}),
                                  Dialogs::kYes, true},
                    NotSecureCase{"PlainBytesOk", Wire::Message({"maxinfo", "Plain lobby", "100"}), Dialogs::kNo,
                                  false}),
    CaseLabel());

}  // namespace
