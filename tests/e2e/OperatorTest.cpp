// What an operator does to a running server executable: signals, files.
#include "LobbyServerProcess.h"
#include "RawPlayer.h"
#include "WaitUntil.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"

#include <QDir>
#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The fingerprint a client connecting now is shown.
QString servedFingerprint(int port) {
  // Each call makes a new TLS connection, as an open one would still hold the certificate of its
  // own handshake. Verification is off because the certificates are self-signed. On failure the
  // socket's error text is returned; it equals no fingerprint, so the caller's comparison fails
  // and prints the reason.
  QSslSocket socket;
  socket.setPeerVerifyMode(QSslSocket::VerifyNone);
  socket.connectToHostEncrypted(u"127.0.0.1"_s, quint16(port));
  if (!socket.waitForEncrypted(10000)) return socket.errorString();
  return lobbyd::Sha256Fingerprint(socket.peerCertificate());
}

// Holds two certificates with their keys in the folders a and b, and beside them cert.pem and
// key.pem, the paths given to the server. The paths stay the same for the whole run; only the
// contents are swapped.
class Pairs {
 public:
  Pairs() {
    QString error;
    for (const QString& name : {u"a"_s, u"b"_s})
      EXPECT_TRUE(lobbyd::EnsureSelfSignedCertificate(dir_.filePath(name), &error)) << error.toStdString();
  }
  lobbyd::CertificateFiles of(const QString& name) const { return lobbyd::CertificateFilesIn(dir_.filePath(name)); }
  QString fingerprint(const QString& name) const {
    return lobbyd::Sha256Fingerprint(QSslCertificate::fromPath(of(name).certificate).value(0));
  }
  // The files the server was told to serve.
  QString served(const char* which) const { return dir_.filePath(QString::fromLatin1(which)); }
  // Certificate and key are chosen separately so that a mismatch can be made: serve("a", "b") puts
  // a's certificate next to b's key.
  void serve(const QString& certificateOf, const QString& keyOf) const {
    for (const auto& [from, to] :
         {std::pair{of(certificateOf).certificate, served("cert.pem")}, std::pair{of(keyOf).key, served("key.pem")}}) {
      // QFile::copy does not overwrite an existing file, so the old one goes first. On the first
      // call there is nothing to remove, and that result is ignored.
      QFile::remove(to);
      EXPECT_TRUE(QFile::copy(from, to));
    }
  }

 private:
  QTemporaryDir dir_;
};

// Everyone hears one player's line: their sessions are whole.
bool everyoneHears(std::vector<std::unique_ptr<RawPlayer>>& players, const QString& line) {
  // The sender must be the player named p0: "after the new pair" is expected back as "p0: after
  // the new pair". Each player, the sender included, reads exactly one saymsg per call, so none is
  // left over to be mistaken for the next round's line.
  players.front()->send({u"saymsg"_s, line});
  for (auto& p : players) {
    const QStringList got = p->waitFor(u"saymsg");
    if (got.value(1) != u"p0: "_s + line) return false;
  }
  return true;
}

TEST(Operator, HangUpReloadsTheCertificateWhilePlayersStay) {
  const Pairs pairs;
  pairs.serve(u"a"_s, u"a"_s);
  const QTemporaryDir data;
  LobbyServerProcess server(QDir(data.path()).filePath(u"lobby.sqlite"_s),
                            {u"--tls-cert"_s, pairs.served("cert.pem"), u"--tls-key"_s, pairs.served("key.pem")});
  ASSERT_TRUE(server.started()) << server.log().toStdString();
  std::vector<std::unique_ptr<RawPlayer>> players;
  for (int i = 0; i < 3; ++i) {  // three accounts: the limit from one address
    const QString name = u"p%1"_s.arg(i);
    ASSERT_TRUE(RawPlayer(server.port()).createAccount(name, u"pw"_s));
    // The account was made over a temporary connection that closed with its statement; this one
    // stays open across the reloads. The pointer is needed because a QTcpSocket can be neither
    // copied nor moved.
    players.push_back(std::make_unique<RawPlayer>(server.port()));
    ASSERT_TRUE(players.back()->logIn(name, u"pw"_s)) << server.log().toStdString();
  }
  EXPECT_EQ(servedFingerprint(server.port()), pairs.fingerprint(u"a"_s));

  pairs.serve(u"b"_s, u"b"_s);
  server.signal(SIGHUP);
  const QString reloaded = u"TLS certificate reloaded; SHA-256 fingerprint "_s + pairs.fingerprint(u"b"_s);
  // The signal returns before the server has acted on it, so the fingerprint is asked for only
  // after the log names the new one.
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(reloaded); }, 10000)) << server.log().toStdString();
  EXPECT_EQ(servedFingerprint(server.port()), pairs.fingerprint(u"b"_s));
  EXPECT_TRUE(everyoneHears(players, u"after the new pair"_s));

  // A certificate with another's key: logged, and the pair before serves on.
  pairs.serve(u"a"_s, u"b"_s);
  server.signal(SIGHUP);
  ASSERT_TRUE(waitUntil([&] { return server.log().contains(u"the TLS certificate was not reloaded"_s); }, 10000))
      << server.log().toStdString();
  EXPECT_TRUE(server.log().contains(u"does not belong to the certificate"_s)) << server.log().toStdString();
  EXPECT_EQ(servedFingerprint(server.port()), pairs.fingerprint(u"b"_s));
  EXPECT_TRUE(everyoneHears(players, u"after the bad pair"_s));
  for (const auto& p : players) EXPECT_TRUE(p->connected());
  // connected() only knows this side's socket state, so the log must also show that no session
  // ended during the run.
  EXPECT_FALSE(server.log().contains(u"logout"_s)) << server.log().toStdString();
}

}  // namespace
