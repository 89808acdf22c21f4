// Secure connections against plain ones, in the same run.
// BM_ChatFloodOver/0 plain, /1 TLS: 100,000 coloured chat lines from a
// loopback peer (on a thread of its own, so its encryption is not counted
// against the client) into the real client's shown lobby, timed from the
// first byte sent until a message sent after them has been handled.
// BM_LoginOver/0 plain, /1 TLS: the login window's Login against the real
// server (in this process) until loginok has named the lobby, connection
// and handshake included; 20 logins, each on a new connection.

#include "BenchProgram.h"
#include "ChatFlood.h"
#include "ChatLogProbe.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "platform/ServerTrust.h"
#include "platform/TcpSocket.h"
#include "server/Server.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"
#include "support/TestCertificates.h"
#include "support/WaitUntil.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 100000;
constexpr int kLogins = 20;

// A server stand-in on its own thread: plain, or TLS with `identity`; sends
// what it is given to the newest client.
class FloodPeer {
  // Overriding incomingConnection lets the raw descriptor become either socket type. It is called
  // in the listener's thread, so the sockets made here belong to that thread and may be written to
  // or deleted only there.
  class Listener final : public QTcpServer {
   public:
    // Set before the listener moves to its thread and only read afterwards; empty means plain
    // connections.
    std::optional<TestCertificates::Identity> identity;
    // Replaced at each new connection; an earlier socket stays a child of the listener until the
    // listener is destroyed.
    QTcpSocket* client = nullptr;

   protected:
    void incomingConnection(qintptr descriptor) override {
      if (!identity) {
        client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        return;
      }
      auto* tls = new QSslSocket(this);
      client = tls;
      // The descriptor, certificate and key must all be in place before startServerEncryption
      // begins the handshake. Bytes written before the handshake ends are held by QSslSocket and
      // go out encrypted after it.
      tls->setSocketDescriptor(descriptor);
      tls->setLocalCertificate(identity->certificate);
      tls->setPrivateKey(identity->key);
      tls->startServerEncryption();
    }
  };

 public:
  explicit FloodPeer(std::optional<TestCertificates::Identity> identity) {
    listener_.identity = std::move(identity);
    listener_.moveToThread(&thread_);
    thread_.start();
    // Blocks until the listener is listening in its own thread, so port() already gives the port
    // the system chose for 0 when the constructor returns. The thread must be running by now, or
    // this call would wait forever.
    QMetaObject::invokeMethod(
        &listener_, [this] { listener_.listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
  }
  ~FloodPeer() {
    // The listener and its socket are closed in the thread that owns them, and before quit(): once
    // the event loop has ended, a blocking call to it would never return. Sends queued earlier run
    // first.
    QMetaObject::invokeMethod(
        &listener_,
        [this] {
          listener_.close();
          delete listener_.client;
          listener_.client = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  int port() const { return listener_.serverPort(); }
  // Returns before anything is written: the call is queued to the listener's thread with its own
  // copy of `bytes`, and calls run in the order they were made. Bytes sent while no client is
  // connected are dropped.
  void send(const QByteArray& bytes) {
    QMetaObject::invokeMethod(&listener_, [this, bytes] {
      if (listener_.client) listener_.client->write(bytes);
    });
  }

 private:
  QThread thread_;
  Listener listener_;
};

// No box may open in a benchmark (the server's welcome is one): each is
// answered at once, and what they said explains a failure.
class NoBoxes final : public Dialogs {
 public:
  QStringList texts;

 protected:
  int show(const QString& text, Buttons, const QString&) override {
    texts.append(text);
    return kNo;
  }
};

// On failure the benchmark is already marked as skipped, so the caller only has to return.
std::optional<TestCertificates> Certificates(const QTemporaryDir& folder, benchmark::State& state) {
  std::optional<TestCertificates> made = MakeTestCertificates(folder.path());
  if (!made) state.SkipWithError("the openssl command could not make a certificate");
  return made;
}

void BM_ChatFloodOver(benchmark::State& state) {
  const bool tls = state.range(0) == 1;
  const QTemporaryDir certificateFolder;
  const std::optional<TestCertificates> certificates = Certificates(certificateFolder, state);
  if (!certificates) return;
  Preferences::Write(Preferences::Flag::SecureConnection, tls);
  // The fingerprint belongs to the same self-signed identity the peer presents in the TLS run.
  Preferences::SetServerCertificate(ServerTrust::Fingerprint(certificates->selfSigned.certificate));
  const QByteArray flood = ChatLines(0, kLines);
  for (auto _ : state) {
    FloodPeer peer(tls ? std::optional(certificates->selfSigned) : std::nullopt);
    const QTemporaryDir folder;
    // Declared after the peer, so the client is destroyed first and the peer outlives its
    // connection.
    auto program = NewBenchProgram(folder, [] { return std::make_unique<TcpSocket>(); }, {u"127.0.0.1"_s, peer.port()});
    modClientTCP::LoadServerAddress();
    if (!modClientTCP::ConnectToServer()) return state.SkipWithError("no loopback connection");
    ui::frmMain& lobby = program->windows().frmMain();
    lobby.show();
    // The condition never holds, so this waits its full time before the flood starts.
    waitUntil([] { return false; }, 300);
    const std::optional<double> flooded = TimedFlood(peer, lobby, flood, kLines);
    if (!flooded) return state.SkipWithError("the flood was not handled whole");
    const double seconds = *flooded;
    // With UseManualTime only this value counts; connecting and showing the lobby stay out. A
    // flood of 2 s gives 100000 / 2 = 50,000 lines per second.
    state.SetIterationTime(seconds);
    state.counters["lines_per_s"] = kLines / seconds;
    state.SetLabel(tls ? modClientTCP::LobbySocket().LastSecureAttempt().protocol.toStdString() : "plain");
  }
}
BENCHMARK(BM_ChatFloodOver)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoginOver(benchmark::State& state) {
  const bool tls = state.range(0) == 1;
  const QTemporaryDir data;
  QString error;
  if (!lobbyd::EnsureSelfSignedCertificate(data.path(), &error)) return state.SkipWithError(qPrintable(error));
  const lobbyd::CertificateFiles files = lobbyd::CertificateFilesIn(data.path());
  lobbyd::ServerConfig config;
  config.databasePath = data.filePath(u"lobby.sqlite"_s);
  // Each login includes a password check, so the times hold for this minimum cost only.
  config.hashCost = lobbyd::HashCost::minimum();
  config.onlineListDelayMs = 0;
  config.logSink = [](const QString&) {};
  // The credentials are loaded for both runs; only the client's preference below makes a run plain
  // or secure.
  config.tls = lobbyd::LoadTlsCredentials(files.certificate, files.key, &error);
  lobbyd::Server server(config);
  if (!server.start(QHostAddress::LocalHost, 0, &error)) return state.SkipWithError(qPrintable(error));
  QByteArray hash;
  server.hasher().hash(u"pw"_s, &server, [&hash](const QByteArray& h) { hash = h; });
  // The hash arrives through a callback, and the account cannot be created without it.
  waitUntil([&] { return !hash.isEmpty(); });
  server.accounts().create(u"ann"_s, hash, {}, QDate(2026, 12, 1));
  Preferences::Write(Preferences::Flag::SecureConnection, tls);
  Preferences::SetServerCertificate(lobbyd::Sha256Fingerprint(config.tls->localCertificate()));

  const QTemporaryDir folder;
  auto program = NewBenchProgram(folder, [] { return std::make_unique<TcpSocket>(); }, {u"127.0.0.1"_s, server.port()});
  auto boxes = std::make_unique<NoBoxes>();
  // Taken before the move: ownership passes to the platform, but the object stays where it is, so
  // its texts can still be read.
  const NoBoxes& said = *boxes;
  program->platform().dialogs = std::move(boxes);
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kLogins; ++i) {
      ui::frmLogin& login = program->windows().frmLogin();
      login.txtName->setText(u"ann"_s);
      login.txtPass->setText(u"pw"_s);
      QElapsedTimer timer;
      timer.start();
      modClientTCP::AccountAction(modClientTCP::kLogin);
      const bool in = waitUntil([&] { return program->windows().frmMain().windowTitle().contains(u"[ann]"_s); });
      // Read before the result is checked; filling in the fields and logging out are not timed.
      total += double(timer.nsecsElapsed()) / 1e9;
      if (!in) return state.SkipWithError(qPrintable(u"a login was not confirmed: "_s + said.texts.join(u" / "_s)));
      modClientTCP::CloseAll();
      // Without this the old title would still contain [ann], and the next login would count as
      // done at once.
      program->windows().frmMain().setWindowTitle({});
      // The next login starts only when the server no longer counts this player as online.
      if (!waitUntil([&] { return server.lobby().onlineCount() == 0; })) return state.SkipWithError("no logout");
    }
    // The iteration's time is the sum of all logins: 0.5 s in total is reported as 500 ms, and as
    // 25 in ms_per_login.
    state.SetIterationTime(total);
    state.counters["ms_per_login"] = total * 1000 / kLogins;
  }
}
BENCHMARK(BM_LoginOver)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
