// The socket's secure connection against loopback TLS peers: whom it
// trusts, and that nothing goes out before it does.
#include "platform/ServerTrust.h"
#include "platform/TcpSocket.h"
#include "support/LoopbackPeer.h"
#include "support/TestCertificates.h"
#include "support/TlsPeer.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Outcome = Socket::SecureAttempt::Outcome;

// Gives each test its own certificates and a socket that trusts only the test authority, so the
// certificates installed on the machine cannot change a result.
class SecureSocket : public testing::Test {
 protected:
  void SetUp() override {
    certificates_ = MakeTestCertificates(folder_.path());
    // A fatal failure in SetUp keeps the test body from running, so the accessors below do not
    // dereference an empty optional or pointer.
    ASSERT_TRUE(certificates_) << "the openssl command could not make the test certificates";
    // Trusting the test authority only, not the system's.
    socket_ = std::make_unique<TcpSocket>(nullptr, QList<QSslCertificate>{certificates_->authority});
  }
  const TestCertificates& certificates() const { return *certificates_; }
  TcpSocket& socket() { return *socket_; }

  // Waits until the attempt has come to something other than a wait.
  void settle() {
    // None and Handshaking count as still waiting, unless the socket state already says connected
    // or failed. The result of the wait is dropped, so after a timeout it is the caller's own
    // checks that fail.
    waitUntil([this] {
      const Outcome o = socket().LastSecureAttempt().outcome;
      return socket().State() == Socket::kConnected || socket().State() == Socket::kError ||
             (o != Outcome::None && o != Outcome::Handshaking);
    });
  }

 private:
  QTemporaryDir folder_;
  std::optional<TestCertificates> certificates_;
  std::unique_ptr<TcpSocket> socket_;
};

enum class Server { SignedByAuthority, SelfSigned };
// What the user has stored for the server: nothing, its fingerprint in one of three spellings, or
// the fingerprint of a different certificate.
enum class Pin { None, TheServers, AnotherOne, TheServersWrittenLoosely, TheServersWithAPrefix };

struct TrustCase {
  const char* name;
  Server server;
  Pin pin;
  Outcome outcome;
};

// The fixture is already a testing::Test, so only the parameter interface is added here.
class Trust : public SecureSocket, public testing::WithParamInterface<TrustCase> {};

TEST_P(Trust, DecidesBeforeAnythingIsSent) {
  const TrustCase& c = GetParam();
  const TestCertificates::Identity& identity =
      c.server == Server::SignedByAuthority ? certificates().signedByAuthority : certificates().selfSigned;
  TlsPeer peer(identity);
  const QString fingerprint = ServerTrust::Fingerprint(identity.certificate);
  QString pinned;
  if (c.pin == Pin::TheServers) pinned = fingerprint;
  // Turns a start such as AB:00 into ab00, which must still count as the same fingerprint.
  if (c.pin == Pin::TheServersWrittenLoosely) pinned = QString(fingerprint).remove(u':').toLower();
  if (c.pin == Pin::TheServersWithAPrefix) pinned = u"sha256:"_s + fingerprint;
  if (c.pin == Pin::AnotherOne) pinned = ServerTrust::Fingerprint(certificates().otherSelfSigned.certificate);

  socket().ConnectSecurely(QStringLiteral("localhost"), peer.port(), pinned);
  settle();
  const Socket::SecureAttempt attempt = socket().LastSecureAttempt();
  EXPECT_EQ(attempt.outcome, c.outcome);
  // The fingerprint is reported for refused servers as well as for trusted ones.
  EXPECT_EQ(attempt.fingerprint, fingerprint);
  // Sent whatever the outcome was: a trusted peer must get it, and after a refusal it must not
  // leave the socket.
  socket().SendData(QStringLiteral("secret\xED"));
  if (c.outcome == Outcome::Secure) {
    EXPECT_EQ(socket().State(), Socket::kConnected);
    EXPECT_EQ(attempt.protocol, QStringLiteral("TLS 1.3"));
    // Six letters and the single byte ED make seven.
    EXPECT_TRUE(peer.waitForReceived(7));
    EXPECT_EQ(peer.received(), QByteArray("secret\xED"));
  } else {
    EXPECT_NE(socket().State(), Socket::kConnected);
    // The condition never holds, so this simply lets time pass in which a stray handshake or stray
    // data could still reach the peer.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(peer.handshakes(), 0);
    EXPECT_TRUE(peer.received().isEmpty());
  }
}

// A certificate signed by the authority is accepted even when the pin names another one; the pin
// decides only for the self-signed server. A pin that cannot be read is refused even though the
// right digits are in it, and is not treated as if there were no pin.
INSTANTIATE_TEST_SUITE_P(
    Table, Trust,
    testing::Values(
        TrustCase{"CaVerified", Server::SignedByAuthority, Pin::None, Outcome::Secure},
        TrustCase{"CaVerifiedWhateverIsPinned", Server::SignedByAuthority, Pin::AnotherOne, Outcome::Secure},
        TrustCase{"Pinned", Server::SelfSigned, Pin::TheServers, Outcome::Secure},
        TrustCase{"PinnedWithoutColonsInLowerCase", Server::SelfSigned, Pin::TheServersWrittenLoosely, Outcome::Secure},
        TrustCase{"Unknown", Server::SelfSigned, Pin::None, Outcome::UnknownCertificate},
        TrustCase{"Changed", Server::SelfSigned, Pin::AnotherOne, Outcome::ChangedCertificate},
        TrustCase{"UnreadablePinEvenOfTheServersOwn", Server::SelfSigned, Pin::TheServersWithAPrefix,
                  Outcome::UnreadablePin}),
    [](const testing::TestParamInfo<TrustCase>& p) { return std::string(p.param.name); });

TEST_F(SecureSocket, APlainServerHearsOnlyTheHandshakeAndAnAnswerInPlainIsNoTls) {
  LoopbackPeer plain;
  socket().ConnectSecurely(QStringLiteral("localhost"), plain.port(), {});
  ASSERT_TRUE(plain.waitForReceived(1));
  // The plain server has taken the first bytes but not answered, so the attempt has to stay open
  // without counting as connected.
  EXPECT_EQ(socket().LastSecureAttempt().outcome, Outcome::Handshaking);
  EXPECT_EQ(socket().State(), Socket::kConnecting);
  // Offered in the middle of the handshake, where it must not slip out unencrypted.
  socket().SendData(QStringLiteral("alice"));
  plain.waitUntilQuiet();
  EXPECT_EQ(plain.received().at(0), '\x16');  // a TLS handshake record
  EXPECT_FALSE(plain.received().contains("alice"));

  plain.send(QByteArray("alertmsg\0Who are you?\xED", 23));
  settle();
  // An answer that is not TLS has to end the attempt with an outcome of its own, apart from the
  // certificate refusals.
  EXPECT_EQ(socket().LastSecureAttempt().outcome, Outcome::NotTls);
  EXPECT_NE(socket().State(), Socket::kConnected);
}

// Uses one socket for both connections, so anything left over from the secure one would show in
// the plain one.
TEST_F(SecureSocket, APlainConnectionAfterASecureOneIsPlainByteForByte) {
  TlsPeer secure(certificates().signedByAuthority);
  socket().ConnectSecurely(QStringLiteral("localhost"), secure.port(), {});
  settle();
  ASSERT_EQ(socket().State(), Socket::kConnected);
  socket().Close();
  EXPECT_EQ(socket().State(), Socket::kClosed);

  LoopbackPeer plain;
  socket().Connect(QStringLiteral("127.0.0.1"), plain.port());
  ASSERT_TRUE(waitUntil([this] { return socket().State() == Socket::kConnected; }));
  // A plain connect must also clear the outcome of the earlier secure attempt.
  EXPECT_EQ(socket().LastSecureAttempt().outcome, Outcome::None);
  socket().SendData(QStringLiteral("alice"));
  socket().SendData(QString::fromLatin1("saymsg\0caf\xE9\0\xED", 12));
  // Five bytes of alice and twelve of the second message make 17. Each character goes out as one
  // byte, the NULs and E9 included, with nothing added between the two messages.
  ASSERT_TRUE(plain.waitForReceived(17));
  EXPECT_EQ(plain.received(), QByteArray("alicesaymsg\0caf\xE9\0\xED", 17));
}

TEST(ServerTrust, ReadsAPinAsUsersWriteIt) {
  // AB, thirty pairs of zeros and CD give 32 pairs, the 64 hex digits of a SHA-256 fingerprint.
  const QString canonical = QStringLiteral("AB:") + QStringLiteral("00:").repeated(30) + QStringLiteral("CD");
  const struct {
    QString written, read;
  } rows[] = {
      {canonical, canonical},
      {QString(canonical).remove(u':').toLower(), canonical},
      {QString(canonical).replace(u':', u' '), canonical},
      {QStringLiteral(" ") + canonical + QStringLiteral(" "), canonical},
      {QString(canonical).chopped(1), {}},                    // 63 digits
      {canonical + QStringLiteral("0"), {}},                  // 65
      {QString(canonical).replace(u'C', u'G'), {}},           // not hex
      {QString(canonical).replace(u'C', QChar(0x0660)), {}},  // a digit, but not an ASCII one
      {{}, {}},
  };
  // Colons, spaces and lower case are all brought to the canonical form; anything that is not
  // exactly 64 ASCII hex digits reads as an empty string.
  for (const auto& row : rows) EXPECT_EQ(ServerTrust::Normalized(row.written), row.read) << row.written.toStdString();
  EXPECT_EQ(ServerTrust::Judge(canonical, {}), ServerTrust::Verdict::Ask);
  // A pin that is there but no fingerprint refuses, whatever the server shows.
  for (const QString& unreadable :
       QStringList{QStringLiteral("not a fingerprint"), QString(canonical).chopped(1), u"sha256:"_s + canonical,
        canonical + u","_s + canonical})
    EXPECT_EQ(ServerTrust::Judge(canonical, unreadable), ServerTrust::Verdict::Unreadable) << unreadable.toStdString();
  // Blanks alone count as no pin, so the user is asked, whereas other unreadable text refuses.
  EXPECT_EQ(ServerTrust::Judge(canonical, QStringLiteral("   ")), ServerTrust::Verdict::Ask);
  EXPECT_EQ(ServerTrust::Judge(canonical, canonical.toLower()), ServerTrust::Verdict::Trust);
  // Changing A to B makes the first pair BB: still a well-formed fingerprint, but another one, so
  // the verdict is Refuse and not Unreadable.
  EXPECT_EQ(ServerTrust::Judge(canonical, QString(canonical).replace(u'A', u'B')), ServerTrust::Verdict::Refuse);
}

}  // namespace
