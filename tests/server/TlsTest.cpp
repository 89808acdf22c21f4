// TLS and plain clients on the server's one port, and the certificate the
// default setup makes for itself.
#include "LobbyFixture.h"
#include "TlsClient.h"
#include "server/app/Options.h"
#include "server/app/TlsSetup.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Compared byte for byte with what a plain client receives, so a change of wording in the server
// has to be made here too.
const QByteArray kNeedsTls =
    wire({"alertmsg", "This server needs a secure connection: turn on Secure connection under Options, Preferences."});

// A server with a certificate in a temporary folder, which takes plain clients as well. A derived
// fixture changes that by overriding requireTls, which configure asks.
class TlsLobby : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.tls = testCredentials(folder_.path());
    config.requireTls = requireTls();
  }
  virtual bool requireTls() const { return false; }
  // Counts the lines instead of just finding one, so a test can tell a message logged once from
  // one that is repeated.
  int linesWith(const QString& text) const {
    return int(std::count_if(logLines.begin(), logLines.end(), [&](const QString& l) { return l.contains(text); }));
  }
  // Read from the certificate file and not from the running server, so that it can be held against
  // what the server logs and shows to clients. Without a certificate in the file, value(0) gives a
  // null one.
  QString fingerprint() const {
    return lobbyd::Sha256Fingerprint(
        QSslCertificate::fromPath(lobbyd::CertificateFilesIn(folder_.path()).certificate).value(0));
  }

 private:
  QTemporaryDir folder_;
};

class TlsRequired : public TlsLobby {
  bool requireTls() const override { return true; }
};

TEST_F(TlsLobby, AClientHelloGetsTlsAndTheLoginWorksInside) {
  createAccount(u"alice"_s);
  TlsClient client(server().port());
  ASSERT_TRUE(client.encrypted()) << client.socket().errorString().toStdString();
  EXPECT_GE(client.socket().sessionProtocol(), QSsl::TlsV1_2);
  EXPECT_EQ(lobbyd::Sha256Fingerprint(client.socket().peerCertificate()), fingerprint());
  client.send(loginBytesFor("alice", "pw"));
  // The reply shows that the server has handled the login, so the lobby can be asked about alice
  // straight after.
  EXPECT_FALSE(client.nextWith("onlinelist").isEmpty());
  ASSERT_NE(server().lobby().findOnline(u"alice"_s), nullptr);
  EXPECT_TRUE(server().lobby().findOnline(u"alice"_s)->connection->encrypted());
}

// A client that offers only some suites: the server takes forward-secret
// AEAD ones only.
TEST_F(TlsLobby, OnlyForwardSecretAeadSuitesAreTaken) {
  // The first and second rows use the same protocol version and differ in the suites offered, so
  // the suites decide between refusal and success.
  const struct {
    const char* what;
    QSsl::SslProtocol protocol;
    bool aead;  // offers only forward-secret AEAD suites, or only the others
    bool encrypted;
  } cases[] = {
      {"TLS 1.2, CBC and static key exchanges", QSsl::TlsV1_2, false, false},
      {"TLS 1.2, forward-secret AEAD", QSsl::TlsV1_2, true, true},
      {"TLS 1.3", QSsl::TlsV1_3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TlsClient client(server().port(), [&](QSslConfiguration& configuration) {
      configuration.setProtocol(c.protocol);
      QList<QSslCipher> offered;
      // Goes through what the TLS library supports, not its default selection, so that suites left
      // out of the defaults can be offered too.
      for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers())
        if (cipher.protocol() == c.protocol && lobbyd::ForwardSecretAead(cipher) == c.aead) offered.append(cipher);
      // With no matching suite on this machine the row would prove nothing. The assertion leaves
      // just this lambda: the test has failed by then, but the loop goes on.
      ASSERT_FALSE(offered.isEmpty());
      configuration.setCiphers(offered);
    });
    EXPECT_EQ(client.encrypted(), c.encrypted);
    if (client.encrypted()) {
      EXPECT_TRUE(lobbyd::ForwardSecretAead(client.socket().sessionCipher()))
          << client.socket().sessionCipher().name().toStdString();
    }
  }
}

TEST_F(TlsLobby, TheFingerprintIsLoggedAtStart) {
  // An empty fingerprint would make the search below match on the words before it alone.
  ASSERT_FALSE(fingerprint().isEmpty());
  EXPECT_EQ(linesWith(u"TLS certificate SHA-256 fingerprint "_s + fingerprint()), 1);
  EXPECT_EQ(linesWith(u"TLS off"_s), 0);
}

// A server without TLS says so at its start, and why, before it listens.
class PlainLobby : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override { config.noTlsReason = u"--no-tls given"_s; }
};

TEST_F(PlainLobby, SaysAtStartThatItServesNoTlsAndWhy) {
  // Gives the position of the first matching line, so that the order of two lines can be compared,
  // or end() when there is none.
  const auto at = [this](const QString& text) {
    return std::find_if(logLines.begin(), logLines.end(), [&](const QString& l) { return l.contains(text); });
  };
  ASSERT_NE(at(u"TLS off (--no-tls given): plain connections only"_s), logLines.end());
  EXPECT_LT(at(u"TLS off"_s), at(u"listening on"_s));
  EXPECT_EQ(at(u"fingerprint"_s), logLines.end());
}

// Whatever does not open with a handshake record is the plain protocol,
// on the same port and as before.
struct FirstBytes {
  const char* name;
  QByteArray before;  // sent ahead of the login
};

// Runs on a server that has TLS but does not require it, so a plain login succeeds because of how
// its first bytes are read.
class PlainBeside : public TlsLobby, public testing::WithParamInterface<FirstBytes> {};

TEST_P(PlainBeside, IsThePlainProtocol) {
  createAccount(u"alice"_s);
  auto client = connect();
  client->send(GetParam().before + loginBytesFor("alice", "pw"));
  EXPECT_FALSE(client->nextWith("onlinelist").isEmpty());
  ASSERT_NE(server().lobby().findOnline(u"alice"_s), nullptr);
  EXPECT_FALSE(server().lobby().findOnline(u"alice"_s)->connection->encrypted());
}

// The end byte after the noise closes it off as a message of its own, so the login behind it
// starts cleanly. In the last row the handshake bytes come second, after an x, which shows that
// they count at the very start of a connection and not later.
INSTANTIATE_TEST_SUITE_P(Table, PlainBeside,
                         testing::Values(FirstBytes{"PlainLogin", {}},
                                         FirstBytes{"GarbageFirstByte", "\xFF\x01 noise\xED"_ba},
                                         FirstBytes{"HandshakeByteLater", "x\x16\x03\x01\xED"_ba}),
                         ParamName<FirstBytes>);

TEST_F(TlsLobby, AStalledHandshakeIsAGuestThatHasNotLoggedIn) {
  auto stalled = connect();
  stalled->send("\x16\x03\x01"_ba);  // the start of a record, and nothing more
  auto silent = connect();
  // Both connections must be known to the lobby before the clock is moved, or their time might not
  // have started yet.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().guestCount() == 2; }));
  // One millisecond short of the limit: 29,999 leaves both guests connected, and one more makes
  // 30,000 and closes them. Half a handshake thus buys no more time than silence does.
  advance(29'999);
  EXPECT_TRUE(stalled->next(200).isEmpty());
  EXPECT_TRUE(stalled->isConnected());
  advance(1);
  EXPECT_TRUE(stalled->waitClosed());
  EXPECT_TRUE(silent->waitClosed());
  EXPECT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 0; }));
}

TEST_F(TlsLobby, AFailedHandshakeIsLoggedOncePerAddressAndCutOff) {
  // A whole record by its own account: the length field says 8 and "garbage!" has 8 bytes. The
  // server can therefore reject it at once instead of waiting for the rest, as it does for a
  // stalled handshake.
  const QByteArray notAHello = "\x16\x03\x01\x00\x08garbage!"_ba;
  for (int i = 0; i < 3; ++i) {
    auto client = connect();
    client->send(notAHello);
    EXPECT_TRUE(client->waitClosed());
  }
  // A second address gets a line of its own, though the first one's repeats are being held back.
  auto other = connect(QHostAddress(u"127.0.0.3"_s));
  other->send(notAHello);
  EXPECT_TRUE(other->waitClosed());
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 0; }));
  EXPECT_EQ(linesWith(u"TLS handshake failed with 127.0.0.1:"_s), 1);
  EXPECT_EQ(linesWith(u"TLS handshake failed with 127.0.0.3:"_s), 1);
  advance(10'000);
  // Of the three failures from this address the first was logged when it happened, so the summary
  // after ten seconds counts 3 - 1 = 2.
  EXPECT_EQ(linesWith(u"TLS handshake failed from 127.0.0.1: and 2 more like this"_s), 1);
}

TEST_F(TlsRequired, APlainClientIsToldToTurnOnItsSecureConnectionAndClosed) {
  createAccount(u"alice"_s);
  auto plain = connect();
  plain->send(loginBytesFor("alice", "pw"));
  EXPECT_EQ(plain->next(), kNeedsTls);
  EXPECT_TRUE(plain->waitClosed());
  EXPECT_EQ(server().lobby().onlineCount(), 0);
  EXPECT_EQ(server().metrics().refused.counts[std::size_t(lobbyd::RefusalCounts::Reason::TlsRequired)], 1u);
  // The same account then logs in over TLS on the same server, so the refusal was about the
  // connection and left nothing behind that blocks alice.
  TlsClient secure(server().port());
  ASSERT_TRUE(secure.encrypted());
  secure.send(loginBytesFor("alice", "pw"));
  EXPECT_FALSE(secure.nextWith("loginok").isEmpty());
}

TEST(SelfSignedCertificate, IsMadeOnceWithAnOwnerOnlyKeyAndReused) {
  QTemporaryDir home;
  const QString folder = home.filePath(u"lobbyd"_s);  // not there yet
  QString error;
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder, &error)) << error.toStdString();
  const lobbyd::CertificateFiles files = lobbyd::CertificateFilesIn(folder);
  struct stat key {};
  ASSERT_EQ(::stat(QFile::encodeName(files.key).constData(), &key), 0);
  // The mask drops the file type bits that stat returns in the same field, leaving the permissions
  // to compare.
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  // Held in memory, so it can still be compared after the file has been replaced further down.
  const QSslCertificate first = QSslCertificate::fromPath(files.certificate).value(0);
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first.isSelfSigned());
  EXPECT_EQ(first.subjectInfo(QSslCertificate::CommonName), QStringList{u"localhost"_s});
  EXPECT_TRUE(lobbyd::LoadTlsCredentials(files.certificate, files.key, &error)) << error.toStdString();

  // The second call finds both files in place and must leave them alone: the fingerprint stays the
  // same.
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder, &error));
  EXPECT_EQ(lobbyd::Sha256Fingerprint(QSslCertificate::fromPath(files.certificate).value(0)),
            lobbyd::Sha256Fingerprint(first));
  // A certificate whose key went is made anew, never served without one.
  QFile::remove(files.key);
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder, &error));
  EXPECT_NE(lobbyd::Sha256Fingerprint(QSslCertificate::fromPath(files.certificate).value(0)),
            lobbyd::Sha256Fingerprint(first));
  EXPECT_TRUE(QFileInfo::exists(files.key));
}

TEST(TlsCredentials, RefuseWhatCannotServe) {
  QTemporaryDir home;
  QString error;
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(home.filePath(u"a"_s), &error));
  // Two separate pairs, so that a valid key can be offered with a valid certificate it does not
  // belong to.
  ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(home.filePath(u"b"_s), &error));
  const lobbyd::CertificateFiles a = lobbyd::CertificateFilesIn(home.filePath(u"a"_s));
  const lobbyd::CertificateFiles b = lobbyd::CertificateFilesIn(home.filePath(u"b"_s));
  const struct {
    QString certificate, key, error;
  } rows[] = {
      {a.certificate, b.key, u"the key in %1 does not belong to the certificate in %2"_s.arg(b.key, a.certificate)},
      {a.key, a.key, u"%1 holds no PEM certificate"_s.arg(a.key)},
      {a.certificate, a.certificate, u"%1 holds no unencrypted PEM private key"_s.arg(a.certificate)},
      {home.filePath(u"none.pem"_s), a.key,
       u"cannot read %1: No such file or directory"_s.arg(home.filePath(u"none.pem"_s))},
  };
  for (const auto& row : rows) {
    // Cleared so that the text of the row before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(lobbyd::LoadTlsCredentials(row.certificate, row.key, &error));
    EXPECT_EQ(error, row.error);
  }
}

// The options as main reads them: TLS is ready on the default data folder,
// and only there unless a certificate is given.
TEST(TlsSetup, FollowsTheOptions) {
  QTemporaryDir other;
  lobbyd::Options defaults;
  // The test program's main points the data folder at a temporary one, so the certificate made
  // beside this database does not land in the user's own.
  defaults.databasePath = lobbyd::DefaultDatabasePath();
  lobbyd::Options elsewhere = defaults;
  elsewhere.databasePath = other.filePath(u"lobby.sqlite"_s);
  lobbyd::Options off = defaults;
  off.noTls = true;
  lobbyd::Options required = defaults;
  required.requireTls = true;
  lobbyd::Options shared = defaults;
  // A database address instead of a file, so there is no folder beside it to keep a certificate
  // in.
  shared.databasePath = u"postgresql://lobby@db.example/vintrel"_s;
  const QString noCertificate = u"no --tls-cert given for a database other than the default one"_s;
  const struct {
    const char* name;
    lobbyd::Options options;
    bool tls, required;
    QString noTlsReason;
  } rows[] = {{"Default", defaults, true, false, {}},
              {"OtherDatabase", elsewhere, false, false, noCertificate},
              {"DatabaseUri", shared, false, false, noCertificate},
              {"NoTls", off, false, false, u"--no-tls given"_s},
              {"Required", required, true, true, {}}};
  for (const auto& row : rows) {
    lobbyd::ServerConfig config;
    QString error;
    // Going without TLS is a success too: SetUpTls returns true, leaves config.tls empty and gives
    // the reason in noTlsReason.
    ASSERT_TRUE(lobbyd::SetUpTls(row.options, config, &error)) << row.name << ": " << error.toStdString();
    EXPECT_EQ(config.tls.has_value(), row.tls) << row.name;
    EXPECT_EQ(config.requireTls, row.required) << row.name;
    EXPECT_EQ(config.noTlsReason, row.noTlsReason) << row.name;
  }
  const QString dataFolder = QFileInfo(lobbyd::DefaultDatabasePath()).absolutePath();
  EXPECT_TRUE(QFileInfo::exists(lobbyd::CertificateFilesIn(dataFolder).key));
  // The row with its database in this folder must not have left a key there.
  EXPECT_FALSE(QFileInfo::exists(lobbyd::CertificateFilesIn(other.path()).key));
}

}  // namespace

namespace {

// A balancer that passes TLS through: its PROXY header first, then the
// client's handshake.
class TlsBehindBalancer : public TlsLobby {
  void configure(lobbyd::ServerConfig& config) override {
    // The base call comes first to keep the certificate; the added address is the one the test
    // connects from, so its PROXY header is accepted.
    TlsLobby::configure(config);
    config.proxyFrom.add(u"127.0.0.1"_s);
  }
};

TEST_F(TlsBehindBalancer, TlsIsSniffedAfterTheHeader) {
  createAccount(u"alice"_s);
  QSslSocket socket;
  socket.setPeerVerifyMode(QSslSocket::VerifyNone);
  socket.connectToHost(u"127.0.0.1"_s, server().port());
  ASSERT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
  // Sent before encryption starts, so the server reads these bytes in the clear and meets the
  // handshake right behind them.
  socket.write("PROXY TCP4 198.51.100.4 10.0.0.1 5555 16246\r\n");
  socket.startClientEncryption();
  ASSERT_TRUE(pumpUntil([&] { return socket.isEncrypted(); })) << socket.errorString().toStdString();
  socket.write(loginBytesFor("alice", "pw"));
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().findOnline(u"alice"_s) != nullptr; }));
  const lobbyd::Session* player = server().lobby().findOnline(u"alice"_s);
  EXPECT_TRUE(player->connection->encrypted());
  // The address comes from the header; the socket itself connected from 127.0.0.1.
  EXPECT_EQ(player->address, u"198.51.100.4"_s);
}

}  // namespace
