// Newcomers turned away before a login hear why in the language they
// speak: plain bytes to a plain client, the alert inside TLS to one that
// opened a handshake, also behind a balancer's PROXY header.
#include "LobbyFixture.h"
#include "TlsClient.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using Reason = lobbyd::RefusalCounts::Reason;

namespace {

const QByteArray kProxyHeader = "PROXY TCP4 198.51.100.4 10.0.0.1 5555 16246\r\n"_ba;

enum class Speaks { Plain, Tls, TlsBehindBalancer };

struct RefusalCase {
  std::string name;
  Reason reason;
  Speaks speaks;
};
void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

QByteArray alertFor(Reason reason) {
  switch (reason) {
    case Reason::Full:
      return wire({"alertmsg", "The lobby is full. Please try again later."});
    case Reason::Address:
      return wire(
          {"alertmsg", "Too many connections from your address are waiting to log in. Please try again later."});
    default:
      return wire({"alertmsg", "The server is busy. Please try again in a moment."});
  }
}

// One silent guest takes the only place the case's limit leaves.
void leaveNoRoom(lobbyd::ServerConfig& config, Reason reason) {
  if (reason == Reason::Full) config.maxConnections = 1;
  if (reason == Reason::Address) config.maxGuestsPerAddress = 1;
  if (reason == Reason::Busy) config.maxGuests = 1;
}

class Refused : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    config.tls = testCredentials(folder_.path());
    if (behindBalancer()) config.proxyFrom.add(u"127.0.0.1"_s);
    leaveNoRoom(config, reason());
    adjust(config);
  }
  virtual Reason reason() const { return Reason::Busy; }
  virtual bool behindBalancer() const { return false; }
  virtual void adjust(lobbyd::ServerConfig&) {}
  // A silent guest from the address the newcomers come from.
  std::unique_ptr<TestClient> holdThePlace() {
    auto guest = connect();
    if (behindBalancer()) guest->send(kProxyHeader);
    EXPECT_TRUE(pumpUntil([this] { return server().lobby().guestCount() == 1; }));
    return guest;
  }
  quint64 refusedFor(Reason r) { return server().metrics().refused.counts[std::size_t(r)]; }

 private:
  QTemporaryDir folder_;
};

class EachRefusal : public Refused, public testing::WithParamInterface<RefusalCase> {
  Reason reason() const override { return GetParam().reason; }
  bool behindBalancer() const override { return GetParam().speaks == Speaks::TlsBehindBalancer; }
};

TEST_P(EachRefusal, IsToldInTheLanguageOfTheConnection) {
  const RefusalCase& row = GetParam();
  const auto guest = holdThePlace();
  if (row.speaks == Speaks::Plain) {
    auto plain = connect();
    plain->send(loginBytesFor("alice", "pw"));
    EXPECT_EQ(plain->next(), alertFor(row.reason));
    EXPECT_TRUE(plain->waitClosed());
  } else {
    TlsClient secure(server().port(), {}, row.speaks == Speaks::TlsBehindBalancer ? kProxyHeader : QByteArray());
    ASSERT_TRUE(secure.encrypted()) << secure.socket().errorString().toStdString();
    // What a real client sends at once, and the server does not read.
    secure.send(loginBytesFor("alice", "pw"));
    EXPECT_EQ(secure.nextWith("alertmsg"), alertFor(row.reason));
    EXPECT_TRUE(secure.waitClosed());
  }
  EXPECT_EQ(refusedFor(row.reason), 1u);
  EXPECT_TRUE(pumpUntil([this] { return server().refusalsUnderWay() == 0; }));
}

std::vector<RefusalCase> everyRefusal() {
  std::vector<RefusalCase> rows;
  for (const auto& [reason, reasonName] :
       {std::pair{Reason::Full, "Full"}, {Reason::Address, "Address"}, {Reason::Busy, "Busy"}})
    for (const auto& [speaks, speaksName] : {std::pair{Speaks::Plain, "Plain"},
                                             {Speaks::Tls, "Tls"},
                                             {Speaks::TlsBehindBalancer, "TlsBehindBalancer"}})
      rows.push_back({std::string(reasonName) + speaksName, reason, speaks});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, EachRefusal, testing::ValuesIn(everyRefusal()), ParamName<RefusalCase>);

class ShortRefusalWait : public Refused {
  void adjust(lobbyd::ServerConfig& config) override { config.limits.refusalMs = 400; }
};

// A TLS client opens at once: one silent all along is plain and hears the
// alert in plain bytes after the wait; a handshake begun and not finished
// by then is closed without a word in the clear.
TEST_F(ShortRefusalWait, TheWaitForTheLanguageIsBounded) {
  const auto guest = holdThePlace();
  QElapsedTimer waited;
  waited.start();
  auto silent = connect();
  auto stalled = connect();
  stalled->send("\x16\x03\x01"_ba);
  EXPECT_EQ(silent->next(), alertFor(Reason::Busy));
  EXPECT_GE(waited.elapsed(), 350);
  EXPECT_TRUE(silent->waitClosed());
  EXPECT_TRUE(stalled->waitClosed());
  EXPECT_TRUE(stalled->next(0).isEmpty());
  EXPECT_TRUE(pumpUntil([this] { return server().refusalsUnderWay() == 0; }));
}

class FewRefusalsAtOnce : public Refused {
  void adjust(lobbyd::ServerConfig& config) override { config.refusalsAtOnce = 2; }
  // The hello comes with the header: it is there when the refusal is decided.
  bool behindBalancer() const override { return true; }
};

// While as many refusals wait as allowed, the next TLS client is told with
// a TLS alert and no handshake; a plain one as always.
TEST_F(FewRefusalsAtOnce, PastTheBoundNoHandshakeIsRunForARefusal) {
  const auto guest = holdThePlace();
  std::vector<std::unique_ptr<TestClient>> stalled;
  for (int i = 0; i < 2; ++i) {
    stalled.push_back(connect());
    stalled.back()->send(kProxyHeader + "\x16\x03\x01"_ba);
  }
  ASSERT_TRUE(pumpUntil([this] { return refusedFor(Reason::Busy) == 2; }));

  TlsClient past(server().port(), {}, kProxyHeader);
  EXPECT_FALSE(past.encrypted());
  EXPECT_EQ(past.fatalAlert(), QSsl::AlertType::InternalError) << past.socket().errorString().toStdString();
  auto plain = connect();
  plain->send(kProxyHeader + loginBytesFor("alice", "pw"));
  EXPECT_EQ(plain->next(), alertFor(Reason::Busy));

  stalled.clear();  // their places free again
  ASSERT_TRUE(pumpUntil([this] { return server().refusalsUnderWay() == 0; }));
  TlsClient later(server().port(), {}, kProxyHeader);
  ASSERT_TRUE(later.encrypted()) << later.socket().errorString().toStdString();
  EXPECT_EQ(later.nextWith("alertmsg"), alertFor(Reason::Busy));
}

}  // namespace
