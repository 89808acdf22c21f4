// The PROXY header a balancer puts before its client's bytes: the parser
// on its own, then a server that trusts one balancer address.
#include "LobbyFixture.h"
#include "server/net/ProxyHeader.h"
#include "server/net/ProxyTrust.h"

#include <QtEndian>

using namespace Qt::StringLiterals;
using lobbyd::ProxyHeader;

namespace {

using Outcome = ProxyHeader::Outcome;

// The length is given because the fifth byte is zero: built from the text alone, the array would
// end after four of its 12 bytes.
const QByteArray kSignature("\r\n\r\n\0\r\nQUIT\n", 12);

// A v2 header as HAProxy writes it: signature, version/command,
// family/transport, length, then `block`.
QByteArray v2(quint8 versionCommand, quint8 familyTransport, const QByteArray& block) {
  QByteArray h = kSignature;
  h += char(versionCommand);
  h += char(familyTransport);
  // High byte first: a block of 12 bytes is written 0x00 0x0C, one of 216 bytes 0x00 0xD8. Two
  // bytes reach 65535, so no block may be longer.
  h += char(block.size() >> 8);
  h += char(block.size() & 0xFF);
  return h + block;
}

// Source 203.0.113.7:40000, destination 10.0.0.1:16246, then `tlvs`.
QByteArray inetBlock(const QByteArray& tlvs = {}) {
  // Ports are big-endian: 0x9C40 is 40000, 0x3F76 is 16246. The suffix takes the joined literal
  // with its length, so the zero bytes inside stay: 12 bytes before any tlvs.
  return "\xCB\x00\x71\x07"
         "\x0A\x00\x00\x01"
         "\x9C\x40"
         "\x3F\x76"_ba +
         tlvs;
}

QByteArray inet6Block() {
  // Two addresses of 16 bytes and two ports of 2 make 36. Bytes 16 to 31 are the destination, here
  // ::1, whose port stays zero.
  QByteArray b(36, '\0');
  b[0] = char(0x20);
  b[1] = char(0x01);
  b[2] = char(0x0D);
  b[3] = char(0xB8);
  b[15] = char(0x05);  // 2001:db8::5
  b[31] = char(0x01);
  b[32] = char(0x01);  // port 443
  b[33] = char(0xBB);
  return b;
}

// 45 bytes with the line end. The truncated cases cut it inside an address: first(30) in the
// destination, first(20) after 203.0.113.
const QByteArray kV1 = "PROXY TCP4 203.0.113.7 10.0.0.1 40000 16246\r\n"_ba;

// One input and what the parser must make of it. Rows that are not Complete leave the later fields
// at their defaults, as the test stops at the outcome for them.
struct HeaderCase {
  const char* name;
  QByteArray bytes;
  Outcome outcome;
  qsizetype length = 0;
  QString source = {};  // empty: none named
  quint16 port = 0;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the row's name rather
// than a dump of its bytes.
void PrintTo(const HeaderCase& row, std::ostream* os) { *os << row.name; }

class ProxyHeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(ProxyHeaderTable, Parses) {
  const HeaderCase& c = GetParam();
  // What follows the header is the client's: never part of it.
  const ProxyHeader h = lobbyd::ParseProxyHeader(c.bytes);
  EXPECT_EQ(h.outcome, c.outcome);
  if (c.outcome != Outcome::Complete) return;
  EXPECT_EQ(h.length, c.length);
  // A header that names no source gives a null string, which equals the empty one in the row.
  EXPECT_EQ(h.source ? h.source->toString() : QString(), c.source);
  EXPECT_EQ(h.sourcePort, c.port);
}

// The suffix keeps the zeros inside, and \x00 ends before the l, which is no hex digit. Behind a
// header these bytes must not change its length; alone they begin neither form and are Invalid.
const QByteArray kLogin = "alice\x00logination\x00"_ba;

// A v2 length is 16 fixed bytes plus the block: 28 for IPv4, 33 with 5 bytes of TLV more, 52 for
// IPv6. The LOCAL, unspecified and Unix rows name no source, yet their block still counts: 19 is
// 16 plus 3. Too few bytes are Incomplete while they could still become a header, such as 7 of the
// signature; 131 bytes of v1 without a line end are past 107 and so Invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, ProxyHeaderTable,
    testing::Values(
        HeaderCase{"V1Tcp4", kV1 + kLogin, Outcome::Complete, kV1.size(), u"203.0.113.7"_s, 40000},
        HeaderCase{"V1Tcp6",
                   "PROXY TCP6 2001:db8::5 2001:db8::1 443 16246\r\n\x16\x03"_ba,
                   Outcome::Complete,
                   46,
                   u"2001:db8::5"_s,
                   443},
        HeaderCase{"V1Unknown", "PROXY UNKNOWN\r\nx"_ba, Outcome::Complete, 15},
        HeaderCase{"V1UnknownWithAddresses", "PROXY UNKNOWN ::1 ::1 1 2\r\n"_ba, Outcome::Complete, 27},
        HeaderCase{"V1Truncated", kV1.first(30), Outcome::Incomplete},
        HeaderCase{"V1JustTheWord", "PRO"_ba, Outcome::Incomplete},
        HeaderCase{"V1NoLineEndIn107Bytes", "PROXY TCP4 " + QByteArray(120, '1'), Outcome::Invalid},
        HeaderCase{"V1UnknownFamily", "PROXY TCP5 203.0.113.7 10.0.0.1 40000 16246\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1FamilyAndAddressDisagree", "PROXY TCP4 2001:db8::5 10.0.0.1 1 2\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1ShortQuad", "PROXY TCP4 203.0.113 10.0.0.1 40000 16246\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1PortTooBig", "PROXY TCP4 203.0.113.7 10.0.0.1 65536 16246\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1MissingPort", "PROXY TCP4 203.0.113.7 10.0.0.1 40000\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1DoubleSpace", "PROXY TCP4  203.0.113.7 10.0.0.1 40000 16246\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V1LowerCase", "proxy TCP4 203.0.113.7 10.0.0.1 40000 16246\r\n"_ba, Outcome::Invalid},
        HeaderCase{"V2Inet", v2(0x21, 0x11, inetBlock()) + kLogin, Outcome::Complete, 28, u"203.0.113.7"_s, 40000},
        HeaderCase{"V2InetWithTlvs",
                   v2(0x21, 0x11, inetBlock("\x04\x00\x02id"_ba)),
                   Outcome::Complete,
                   33,
                   u"203.0.113.7"_s,
                   40000},
        HeaderCase{"V2Inet6", v2(0x21, 0x21, inet6Block()), Outcome::Complete, 52, u"2001:db8::5"_s, 443},
        HeaderCase{"V2LocalCheck", v2(0x20, 0x00, {}) + kLogin, Outcome::Complete, 16},
        HeaderCase{"V2LocalIgnoresItsBlock", v2(0x20, 0x11, inetBlock()), Outcome::Complete, 28},
        HeaderCase{"V2UnspecifiedFamily", v2(0x21, 0x00, "abc"_ba), Outcome::Complete, 19},
        HeaderCase{"V2UnixFamily", v2(0x21, 0x31, QByteArray(216, 'u')), Outcome::Complete, 232},
        HeaderCase{"V2UnknownFamily", v2(0x21, 0x41, inetBlock()), Outcome::Invalid},
        HeaderCase{"V2UnknownTransport", v2(0x21, 0x13, inetBlock()), Outcome::Invalid},
        HeaderCase{"V2UnknownCommand", v2(0x22, 0x11, inetBlock()), Outcome::Invalid},
        HeaderCase{"V2Version1", v2(0x11, 0x11, inetBlock()), Outcome::Invalid},
        HeaderCase{"V2BlockTooShortForItsFamily", v2(0x21, 0x11, "\x01\x02\x03\x04"_ba), Outcome::Invalid},
        HeaderCase{"V2Inet6BlockTooShort", v2(0x21, 0x21, inetBlock()), Outcome::Invalid},
        HeaderCase{"V2TruncatedSignature", kSignature.first(7), Outcome::Incomplete},
        HeaderCase{"V2TruncatedFixedPart", v2(0x21, 0x11, inetBlock()).first(14), Outcome::Incomplete},
        HeaderCase{"V2TruncatedBlock", v2(0x21, 0x11, inetBlock()).first(27), Outcome::Incomplete},
        HeaderCase{"WrongSignature", "\r\n\r\n\0\r\nQUIX\n\x21\x11\x00\x0C"_ba + inetBlock(), Outcome::Invalid},
        HeaderCase{"PlainLogin", kLogin, Outcome::Invalid},
        HeaderCase{"TlsHello", "\x16\x03\x01\x02\x00"_ba, Outcome::Invalid},
        HeaderCase{"Nothing", {}, Outcome::Incomplete}),
    ParamName<HeaderCase>);

struct TrustCase {
  const char* name;
  QStringList balancers;
  QString peer;
  bool trusted;
};

void PrintTo(const TrustCase& row, std::ostream* os) { *os << row.name; }

class ProxyTrustTable : public testing::TestWithParam<TrustCase> {};

TEST_P(ProxyTrustTable, TrustsOnlyWhatIsNamed) {
  lobbyd::ProxyTrust trust;
  for (const QString& b : GetParam().balancers) ASSERT_TRUE(trust.add(b)) << b.toStdString();
  EXPECT_EQ(trust.trusts(QHostAddress(GetParam().peer)), GetParam().trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProxyTrustTable,
    testing::Values(TrustCase{"NoneByDefault", {}, u"127.0.0.1"_s, false},
                    TrustCase{"OneAddress", {u"10.0.0.5"_s}, u"10.0.0.5"_s, true},
                    TrustCase{"AnotherAddress", {u"10.0.0.5"_s}, u"10.0.0.6"_s, false},
                    TrustCase{"Network", {u"10.1.0.0/16"_s}, u"10.1.200.3"_s, true},
                    TrustCase{"OutsideTheNetwork", {u"10.1.0.0/16"_s}, u"10.2.0.1"_s, false},
                    TrustCase{"SecondOfTwo", {u"10.0.0.5"_s, u"192.0.2.0/24"_s}, u"192.0.2.9"_s, true},
                    TrustCase{"MappedIPv4", {u"127.0.0.1"_s}, u"::ffff:127.0.0.1"_s, true},
                    TrustCase{"IPv6Network", {u"2001:db8::/32"_s}, u"2001:db8:1::2"_s, true},
                    TrustCase{"IPv4RuleIsNotIPv6", {u"0.0.0.0/0"_s}, u"::1"_s, false}),
    ParamName<TrustCase>);

// A prefix goes up to 32 for IPv4 and 128 for IPv6, so 33 and 129 are one too many. A refused text
// must also leave no rule behind.
TEST(ProxyTrust, RefusesWhatIsNotAnAddressOrNetwork) {
  for (const QString& bad : {u""_s, u"lobby"_s, u"10.0.0.1/33"_s, u"::1/129"_s, u"10.0.0.1/"_s, u"10.0.0.1/x"_s,
                             u"10.0.0.1/-1"_s, u"/8"_s}) {
    lobbyd::ProxyTrust trust;
    EXPECT_FALSE(trust.add(bad)) << bad.toStdString();
    EXPECT_TRUE(trust.empty());
  }
}

// The server behind a balancer on 127.0.0.1.
class BehindBalancer : public LobbyTest {
 protected:
  void configure(lobbyd::ServerConfig& config) override {
    ASSERT_TRUE(config.proxyFrom.add(balancer()));
    config.maxGuestsPerAddress = 2;
    // Kept short because the BalancerRefused rows that send too little have to wait it out.
    config.proxyHeaderTimeoutMs = 300;
  }
  virtual QString balancer() const { return u"127.0.0.1"_s; }
  bool logged(const QString& text) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const QString& l) { return l.contains(text); });
  }
};

// Any of the ways a balancer may write it, in one piece or in several.
TEST_F(BehindBalancer, TheClientNamedIsTheClientsAddress) {
  createAccount(u"alice"_s);
  const QByteArray headers[] = {kV1, v2(0x21, 0x11, inetBlock())};
  for (const QByteArray& header : headers) {
    for (const bool inPieces : {false, true}) {
      auto client = connect();
      const QByteArray bytes = header + loginBytesFor("alice", "pw");
      if (inPieces) {
        // Pieces of 5 bytes cut across the parts: the sixth piece of the 28-byte v2 header holds
        // its last 3 bytes and the first 2 of the login. Handling events between sends lets the
        // server read before the rest is there.
        for (qsizetype i = 0; i < bytes.size(); i += 5) {
          client->send(bytes.mid(i, 5));
          QCoreApplication::processEvents();
        }
      } else {
        client->send(bytes);
      }
      EXPECT_FALSE(client->nextWith("onlinelist").isEmpty());
      const lobbyd::Session* player = server().lobby().findOnline(u"alice"_s);
      ASSERT_NE(player, nullptr);
      EXPECT_EQ(player->address, u"203.0.113.7"_s);
      EXPECT_EQ(player->connection->peer(), u"203.0.113.7:40000"_s);
      client->close();
      // The server must have dropped this connection before the next round logs alice in again.
      ASSERT_TRUE(pumpUntil([this] { return server().lobby().connectionCount() == 0; }));
    }
  }
  EXPECT_TRUE(logged(u"login alice (#1) from 203.0.113.7:40000"_s));
}

QByteArray naming(quint8 lastByte) {
  QByteArray block = inetBlock();
  block[3] = char(lastByte);
  return v2(0x21, 0x11, block);
}

// Two guests at most per address: the third from one client is refused
// while another client behind the same balancer still gets in.
TEST_F(BehindBalancer, PerAddressLimitsCountTheNamedClient) {
  auto a = connect();
  auto b = connect();
  a->send(naming(7));
  b->send(naming(7));
  // Both guests must be counted before the third connects, or it might still find a place free.
  ASSERT_TRUE(pumpUntil([this] { return server().lobby().guestsFrom(u"203.0.113.7"_s) == 2; }));
  auto c = connect();
  c->send(naming(7));
  EXPECT_EQ(c->next(), wire({"alertmsg", "Too many connections from your address are waiting to log in. Please "
                                         "try again later."}));
  auto d = connect();
  d->send(naming(8));
  EXPECT_TRUE(pumpUntil([this] { return server().lobby().guestsFrom(u"203.0.113.8"_s) == 1; }));
  EXPECT_TRUE(d->isConnected());
  EXPECT_EQ(server().lobby().guestsFrom(u"127.0.0.1"_s), 0);
}

// The balancer's own health check names nobody: the connection is its own.
TEST_F(BehindBalancer, ALocalHeaderLeavesTheBalancersAddress) {
  auto check = connect();
  check->send(v2(0x20, 0x00, {}));
  EXPECT_TRUE(pumpUntil([this] { return server().lobby().guestsFrom(u"127.0.0.1"_s) == 1; }));
}

struct Refusal {
  const char* name;
  QByteArray bytes;  // then the balancer waits
};

void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }

// BehindBalancer is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class BalancerRefused : public BehindBalancer, public testing::WithParamInterface<Refusal> {};

TEST_P(BalancerRefused, IsClosedUnread) {
  // With the account there, the login in the NoHeader row could succeed if it were read; the count
  // of zero logins shows it was not.
  createAccount(u"alice"_s);
  auto client = connect();
  client->send(GetParam().bytes);
  EXPECT_TRUE(client->waitClosed());
  EXPECT_EQ(server().lobby().connectionCount(), 0);
  EXPECT_EQ(server().logins().ok, 0);
  // No header was taken, so the log names the socket's own address. Its port changes from run to
  // run and is left out.
  EXPECT_TRUE(logged(u"closed 127.0.0.1:"_s));
}

// The first three rows are refused for what they hold. The last two are only too short, and are
// closed when the 300 ms for the header are over.
INSTANTIATE_TEST_SUITE_P(Table, BalancerRefused,
                         testing::Values(Refusal{"NoHeader", LobbyTest::loginBytesFor("alice", "pw")},
                                         Refusal{"WrongSignature", "PROXY TCP9 1 2 3 4\r\n"_ba},
                                         Refusal{"UnknownFamily", v2(0x21, 0x41, inetBlock())},
                                         Refusal{"TruncatedThenSilent", kV1.first(20)},
                                         Refusal{"Silent", {}}),
                         ParamName<Refusal>);

// A balancer elsewhere: a connection from here is its own client, and a
// header it sends is just bytes that are not the Vintrel client's.
class BalancerElsewhere : public BehindBalancer {
  QString balancer() const override { return u"192.0.2.0/24"_s; }
};

TEST_F(BalancerElsewhere, AHeaderFromAnyOtherAddressIsNotTaken) {
  createAccount(u"alice"_s);
  auto client = connect();
  client->send(kV1 + loginBytesFor("alice", "pw"));
  // The PROXY line is read as the start of a login, so the good login behind it does not count
  // either.
  EXPECT_TRUE(client->nextWith("alertmsg").startsWith("alertmsg\0This server needs the Vintrel client"_ba));
  EXPECT_EQ(server().lobby().findOnline(u"alice"_s), nullptr);
  auto plain = connect();
  plain->send(loginBytesFor("alice", "pw"));
  EXPECT_FALSE(plain->nextWith("onlinelist").isEmpty());
  EXPECT_EQ(server().lobby().findOnline(u"alice"_s)->address, u"127.0.0.1"_s);
}

}  // namespace
