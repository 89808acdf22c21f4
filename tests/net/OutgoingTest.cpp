/*
 * Compares the bytes the send functions put on the wire with the expected ones: a zero byte after
 * each field and 0xED at the end of the message. A test starts connected, with the peer's record
 * emptied. From there sent() runs one builder, waits for as many bytes as are expected and takes
 * what has come.
 */
#include "core/Ansi.h"
#include "core/Dates.h"
#include "net/modClientTCP.h"
#include "support/ClientMessageTable.h"
#include "support/LogicProgram.h"
#include "support/Wire.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

class Outgoing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test.connect());
    // Whatever the lobby's load step sent while it was being created.
    test.peer.waitUntilQuiet();
    // Left in place, those bytes would stand in front of the first message a test takes and spoil
    // its comparison.
    test.peer.takeReceived();
  }

  // expectedSize only tells how long to wait. The result of the wait is ignored, so a message that
  // is too short comes back as it is and the caller's comparison shows the difference.
  QByteArray sent(const std::function<void()>& build, qsizetype expectedSize) {
    build();
    test.peer.waitForReceived(expectedSize);
    return test.peer.takeReceived();
  }

  LogicProgram test;
};

TEST_F(Outgoing, EveryClientMessageGoesByteForByte) {
  for (const ClientMessage& message : ClientMessages()) {
    SCOPED_TRACE(message.what);
    const QByteArray expected = message.wireFor("abc");
    EXPECT_EQ(sent([&] { message.send(u"abc"_s); }, expected.size()), expected);
  }
}

// What each builder does to its fields: their order, what is trimmed and what
// is kept, the code page.
TEST_F(Outgoing, BuildersOrderTrimAndEncodeTheirFields) {
  // The new-account message carries the day's date just before its last field, so its expected
  // bytes are put together at run time.
  const QByteArray today = Ansi::Encode(Dates::TodayText());
  const struct {
    const char* what;
    std::function<void()> build;
    // Literals are split where a digit follows "\0": written in one piece, "\0255" would be read
    // as the octal escape \025 and a 5. The _ba suffix keeps the zero bytes, at which a plain C
    // string would end.
    QByteArray bytes;
  } cases[] = {
      {"say keeps spaces", [] { tcp::SendSay(u" a "_s); }, "saymsg\0 a \0\xED"_ba},
      {"player message: name first", [] { tcp::SendPlayerMsg(u"bob"_s, u"hi"_s); }, "playermsg\0bob\0hi\0\xED"_ba},
      {"set access 255", [] { tcp::SendSetAccess(u"bob"_s, 255); },
       "SETACCESS\0bob\0"
       "255\0\xED"_ba},
      {"motd keeps spaces", [] { tcp::SendSetMotd(u"Hello "_s); }, "SETMOTD\0Hello \0\xED"_ba},
      {"delete account trims", [] { tcp::SendDeleteAccount(u" bob "_s, u"  "_s); }, "delimaccounted\0bob\0\0\xED"_ba},
      {"login trims the name and password", [] { tcp::SendLogin(u"bob "_s, u" pw"_s); }, Wire::Login("bob", "pw")},
      {"new account: location before real name, all trimmed",
       [] { tcp::SendNewAccount(u"  bob "_s, u"pw"_s, u"Town"_s, u" Real "_s, u"w"_s, u""_s, u"0"_s, u" hi "_s); },
       "newfaccountied\0bob\0pw\0Town\0Real\0w\0\0"
       "0\0"_ba +
           today + "\0hi\0\xED"_ba},
      {"Windows-1252 text", [] { tcp::SendSay(u"caf\u00e9 \u20ac"_s); }, "saymsg\0caf\xE9 \x80\0\xED"_ba},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sent(c.build, c.bytes.size()), c.bytes);
  }
}

TEST_F(Outgoing, NothingIsSentOrShownWhileClosed) {
  tcp::LobbySocket().Close();
  ASSERT_FALSE(tcp::IsConnected());
  // Each builder must give up quietly on a closed socket: no bytes at the peer, and no message box
  // either.
  for (const ClientMessage& message : ClientMessages()) message.send(u"lost"_s);
  test.peer.waitUntilQuiet();
  EXPECT_TRUE(test.peer.takeReceived().isEmpty());
  EXPECT_TRUE(test.dialogs->boxes.isEmpty());
}

}  // namespace
