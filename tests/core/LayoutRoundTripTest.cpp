/*
 * Checks the message layouts in both directions. The first test runs a shared table of rows
 * through encoding, comparison with the expected bytes and decoding, and notes which kinds it met.
 * The second feeds hand-written bytes to the decoders through received, to pin down what each
 * field becomes when it is missing, malformed or out of range.
 */
#include "core/Ansi.h"
#include "core/protocol/ClientMessages.h"
#include "core/protocol/HistoryMessages.h"
#include "core/protocol/RestartMessages.h"
#include "core/protocol/RoomMessages.h"
#include "core/protocol/ServerMessages.h"
#include "support/LayoutTable.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every layout goes out as its bytes and reads back as what went out; every
// keyword either end sends has its row.
TEST(MessageLayouts, EncodeToTheirBytesAndDecodeBackEqual) {
  QSet<protocol::Kind> covered;
  for (const LayoutRow& row : LayoutRows()) {
    SCOPED_TRACE(row.what);
    const QString framed = row.encode();
    // A row without expected bytes skips only this comparison; it is still decoded and counted as
    // covered.
    if (!row.wire.isEmpty()) {
      EXPECT_EQ(Ansi::Encode(framed), row.wire);
    }
    const protocol::Message received = AsReceived(framed);
    EXPECT_TRUE(row.readsBack(received));
    covered.insert(received.kind());
  }
  // Starts just past Unknown, so a kind added to the enum without a row in the table fails here,
  // with its word in the message.
  for (int i = int(protocol::Kind::Unknown) + 1; i < protocol::kKindCount; ++i)
    EXPECT_TRUE(covered.contains(protocol::Kind(i))) << protocol::Word(protocol::Kind(i)).toString().toStdString();
}

}  // namespace

namespace {

using namespace Qt::StringLiterals;
using protocol::Feature;
namespace client = protocol::client;
namespace server = protocol::server;

// Takes the bytes without the closing packet end. Callers split their literals after "\0" where a
// digit follows, since "\04" would be read as a single octal escape.
protocol::Message received(const QByteArray& framedWithoutEnd) {
  return protocol::Message::decode(Ansi::Decode(framedWithoutEnd));
}

// What a peer may leave out or get wrong reads as each field's reading says:
// missing texts empty, failed strict readings empty, counts never past the
// fields present.
TEST(MessageLayouts, ReadMissingAndBadFieldsAsTheirReadingsSay) {
  EXPECT_EQ(server::LoginOk::decode(received("loginok\0"
                                             "4"_ba)),
            (server::LoginOk{4, u""_s, std::nullopt, std::nullopt, std::nullopt, {}}));
  // The first number is too large and reads as 0, while 256 and x fail their strict readings and
  // give no value. Names lose their outer spaces. In the feature list the unknown word is dropped,
  // case is ignored and a repeat counts once.
  EXPECT_EQ(server::LoginOk::decode(received("loginok\0"
                                             "99999999999\0 Ann \0"
                                             "256\0 K \0x\0 zoom PlayerDelta  playerdelta"_ba)),
            (server::LoginOk{0, u"Ann"_s, std::nullopt, u"K"_s, std::nullopt, {Feature::PlayerDelta}}));
  // The loose number reading passes over spaces and stops at the first other character, so " 1 7x"
  // gives 17. With no digit at all, or no field, it gives 0.
  EXPECT_EQ(server::MaxInfo::decode(received("maxinfo\0  S  \0"
                                             " 1 7x\0abc"_ba)),
            (server::MaxInfo{u"S"_s, 17, 0, 0}));
  EXPECT_EQ(server::ChatLine::decode(received("BroadcastMsg\0hi\0"
                                              "40000"_ba)),
            (server::ChatLine{protocol::ChatKind::Broadcast, u"hi"_s, std::nullopt}));
  // Strict and loose readings meet in one message: -1 gives no value, 2.5 is cut to 2, and 255 is
  // taken as it is.
  EXPECT_EQ(server::RoomData::decode(received("roomdata\0n\0t\0T\0g\0-1\0"
                                              "2.5\0"
                                              "255"_ba)),
            (server::RoomData{u"n"_s, u"t"_s, u"T"_s, u"g"_s, std::nullopt, 2, 255, u""_s}));
  EXPECT_EQ(server::PlayerJoined::decode(received("playerjoined\0 bob \0two"_ba)),
            (server::PlayerJoined{u"bob"_s, std::nullopt}));
  EXPECT_EQ(server::PlayersJoined::decode(received("playersjoined\0bob\0"
                                                   "2\0cy\0"_ba)),
            (server::PlayersJoined{{{u"bob"_s, 2}, {u"cy"_s, std::nullopt}}}));
  // The count promises five names but the fields end after two, and the empty field behind the
  // last separator is not taken for a name. In the next check a count of 1 stops before b.
  EXPECT_EQ(server::RoomJoined::decode(received("roomjoined\0r\0"
                                                "5\0a\0b\0"_ba)),
            (server::RoomJoined{u"r"_s, {u"a"_s, u"b"_s}}));
  EXPECT_EQ(server::RoomJoined::decode(received("roomjoined\0r\0"
                                                "1\0a\0b\0"_ba)),
            (server::RoomJoined{u"r"_s, {u"a"_s}}));
  EXPECT_EQ(server::HistoryMsg::decode(received("historymsg\0\0x\0"
                                                "12.5\0l\0"
                                                "3"_ba)),
            (server::HistoryMsg{u""_s, std::nullopt, 12, u"l"_s, 3}));
  const server::PlayerStatsPacket stats =
      server::PlayerStatsPacket::decode(received("playerstatspacket\0bob\0"
                                                 "12x\0\0\0\0\0\0never\0\0\0"
                                                 "1.0"_ba));
  // A statistic keeps its text beside its number, so "12x" can still be shown although it has no
  // value.
  EXPECT_EQ(stats.points.text, u"12x"_s);
  EXPECT_EQ(stats.points.value, std::nullopt);
  EXPECT_EQ(stats.registered.value, std::nullopt);
  EXPECT_EQ(stats.guildLevel.value, 1.0);
  // The unreadable number of a and the missing one of b both read as 0, and neither drops the
  // entry. The third entry counted has no fields, so it is left out.
  EXPECT_EQ(server::OnlineList::decode(received("onlinelist\0"
                                                "3\0 a \0x\0b"_ba)),
            (server::OnlineList{{{u"a"_s, 0}, {u"b"_s, 0}}}));
  // Only the number makes a flag true here; the word "yes" reads as false.
  EXPECT_EQ(server::BuddyList::decode(received("buddylist\0"
                                               "9\0a\0"
                                               "1.0\0b\0yes"_ba)),
            (server::BuddyList{{{u"a"_s, true}, {u"b"_s, false}}}));
  // This count is one more than the names it lets through: 2 yields Chess alone. When it cannot be
  // read, as in the next check, every name present is taken.
  EXPECT_EQ(server::GamesList::decode(received("gameslist\0"
                                               "2\0Chess\0Go"_ba)),
            (server::GamesList{{u"Chess"_s}}));
  EXPECT_EQ(server::GamesList::decode(received("gameslist\0x\0Chess\0Go"_ba)),
            (server::GamesList{{u"Chess"_s, u"Go"_s}}));
  // "yes" fails the strict reading, whereas "12abc" is read loosely up to its first letter.
  EXPECT_EQ(client::Prompt::decode(received("prompt\0yes\0"
                                            "12abc"_ba)),
            (client::Prompt{std::nullopt, 12}));
  EXPECT_EQ(server::Restarting::decode(received("restarting\0soon"_ba)), (server::Restarting{std::nullopt, u""_s}));
  // The server reads the client's login: the name trimmed, the password as sent.
  const client::Login login =
      client::Login::decode(received("logination\0 ann \0 pw \0"
                                     "1\0"
                                     "0\0"
                                     "0\0a\0b\0c\0"
                                     "1\0tok"_ba));
  EXPECT_EQ(login.name, u"ann"_s);
  EXPECT_EQ(login.password, u" pw "_s);
  EXPECT_EQ(login.resumeToken, u"tok"_s);
  EXPECT_FALSE(login.fromOurClient());
  // The encoded login ends with the packet end, which chopped(1) takes off because received
  // expects bytes without it.
  EXPECT_TRUE(client::Login::decode(received(Ansi::Encode(client::Login::ours(u"a"_s, u"b"_s).encode()).chopped(1)))
                  .fromOurClient());
  // The bare name is what runs ahead of the login's keyword, as typed.
  EXPECT_EQ(client::BareName::decode(received("annlogination\0x"_ba)), client::BareName{u"ann"_s});
  // The keyword is found whatever its case, and the name keeps its spaces. With nothing before the
  // keyword, or with the keyword only in a later field, the name is empty.
  EXPECT_EQ(client::BareName::decode(received(" Ann LogInation"_ba)), client::BareName{u" Ann "_s});
  EXPECT_EQ(client::BareName::decode(received("logination\0ann"_ba)), client::BareName{});
  EXPECT_EQ(client::BareName::decode(received("say\0annlogination"_ba)), client::BareName{});
  EXPECT_EQ(client::Features::decode(received("FEATURES\0colours\0PLAYERDELTA\0playerdelta\0"_ba)).named(),
            QList<Feature>{Feature::PlayerDelta});
}

}  // namespace
