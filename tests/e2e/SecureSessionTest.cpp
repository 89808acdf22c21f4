// The real client over TLS to the real server started as scripts/run starts
// it, through a relay that keeps every byte that crossed the wire.
#include "LobbySession.h"
#include "WireRecorder.h"
#include "platform/Preferences.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"Horse-Battery-Staple-42"_s;
const QString kLine = u"meet me at the harbour at nine"_s;

class SecureSession : public LobbySession {
 protected:
  SecureSession() : LobbySession(LobbyServerProcess::DefaultDataFolder{}) {}
  void SetUp() override {
    LobbySession::SetUp();
    client.program().platform().server.port = wire.port();
  }

  // Creates the account, logs in and says the line, which comes back.
  void createLogInAndChat() {
    createAccount(u"ann"_s, kPassword);
    ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"account created"_s); }, 20000)) << state();
    logIn(u"ann"_s, kPassword);
    ASSERT_TRUE(inLobbyAs(u"ann"_s)) << state();
    lobby()->txtMsg->setText(kLine);
    lobby()->cmdSend->click();
    ASSERT_TRUE(chatShows(u"ann: "_s + kLine)) << state();
  }
  bool onTheWire(const QString& text) const {
    return wire.sent().contains(text.toLatin1()) || wire.answered().contains(text.toLatin1());
  }

  WireRecorder wire{server.port()};
};

TEST_F(SecureSession, NeitherThePasswordNorAChatLineCrossesTheWireInTheClear) {
  // The server logs its fingerprint just after it says it listens, which is
  // all the start waited for.
  static const QRegularExpression fingerprint(u"TLS certificate SHA-256 fingerprint ([0-9A-F:]{95})"_s);
  QRegularExpressionMatch logged;
  ASSERT_TRUE(waitUntil([&] { return (logged = fingerprint.match(server.log())).hasMatch(); }, 10000))
      << server.log().toStdString();
  Preferences::Write(Preferences::Flag::SecureConnection, true);
  client.dialogs->answers = {Dialogs::kYes};  // trust the lobby's own certificate

  createLogInAndChat();
  ASSERT_FALSE(client.dialogs->boxes.isEmpty());
  EXPECT_EQ(client.dialogs->boxes[0].buttons, Dialogs::Buttons::TrustCancel);
  // The box shows it in two halves, one a line.
  EXPECT_TRUE(QString(client.dialogs->boxes[0].text).replace(u'\n', u':').contains(logged.captured(1))) << state();
  EXPECT_EQ(Preferences::ServerCertificate(), logged.captured(1));
  int trustBoxes = 0;
  for (const auto& box : client.dialogs->boxes) trustBoxes += box.buttons == Dialogs::Buttons::TrustCancel;
  EXPECT_EQ(trustBoxes, 1);  // pinned since: the login asked nothing
  EXPECT_TRUE(chatShows(u"Secure connection (TLS 1.3)"_s)) << lobby()->txtChat->toPlainText().toStdString();

  ASSERT_FALSE(wire.sent().isEmpty());
  EXPECT_EQ(wire.sent().at(0), '\x16');
  EXPECT_FALSE(onTheWire(kPassword));
  EXPECT_FALSE(onTheWire(kLine));
  EXPECT_FALSE(onTheWire(u"logination"_s));
}

// The same session in plain: the relay does see what TLS hides.
TEST_F(SecureSession, ThePlainConnectionCarriesBothInTheClear) {
  createLogInAndChat();
  EXPECT_TRUE(onTheWire(kPassword));
  EXPECT_TRUE(onTheWire(kLine));
  EXPECT_FALSE(lobby()->txtChat->toPlainText().contains(u"Secure connection"_s));
}

}  // namespace
