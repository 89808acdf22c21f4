// The lines the lobby kept, in the lobby's log: on arrival, and the gap
// after the program logged in again by itself.
#include "chatview/ChatLogView.h"
#include "platform/Preferences.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/RoomTabs.h"

#include <QDateTime>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed moment, and the time of day the log shows for it here.
constexpr qint64 kSaidMs = 1'798'000'000'000;
QString shownTime(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime().toString(u"HH:mm"_s); }

QByteArray kept(int id, const char* line) {
  return Message({"historymsg", "", QByteArray::number(id), QByteArray::number(kSaidMs + id * 60'000), line, "15"});
}

class LobbyHistory : public MemoryLobbyTest {
 protected:
  void logIn() {
    receive(Message({"loginok", "1", "ann", "0", "", "0", "playerdelta history"}));
    EXPECT_EQ(takeSent(), Message({"FEATURES", "playerdelta", "history"}));
    receive(Message({"news", "Hello."}));
  }
  QString log() { return modText::ChatText(*lobby().txtChat); }
  // The connection goes; Reconnect's try connects and sends its login.
  void loseTheConnectionAndTryAgain() {
    socket->changeState(Socket::kClosed);
    app.alarm->Ring();
    socket->changeState(Socket::kConnected);
    takeSent();
  }
};

// After the message of the day, under one line, each with its own time
// whether or not time stamps are on.
TEST_F(LobbyHistory, ArrivalShowsTheLastLinesWithTheirTimesAfterTheMessageOfTheDay) {
  for (const bool stamps : {false, true}) {
    SCOPED_TRACE(stamps ? "time stamps on" : "time stamps off");
    Preferences::Write(Preferences::Flag::ShowTimes, stamps);
    logIn();
    receive(kept(3, "bob: hi") + kept(4, "* bob waves") + Message({"historyend", "", "4"}));
    const QString expected = u"Hello.\r\n////////MOTD////////\r\n"_s + (stamps ? u"??:?? "_s : QString()) +
                             u"Earlier messages:\r\n"_s + shownTime(kSaidMs + 3 * 60'000) + u" bob: hi\r\n"_s +
                             shownTime(kSaidMs + 4 * 60'000) + u" * bob waves"_s;
    const QString shown = log();
    ASSERT_TRUE(shown.contains(u"Earlier messages:"_s)) << shown.toStdString();
    const QString tail = shown.mid(shown.indexOf(u"Earlier messages:"_s));
    EXPECT_EQ(tail, expected.mid(expected.indexOf(u"Earlier messages:"_s))) << shown.toStdString();
  }
}

// Logging in again by itself keeps the log; only what was missed is added,
// under its own line, and never a line twice.
TEST_F(LobbyHistory, AfterLoggingInAgainByItselfTheGapIsFilledOnce) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  lobby().show();
  logIn();
  receive(kept(3, "bob: hi") + Message({"historyend", "", "3"}));
  receive(Message({"saymsg", "bob: still here", "15", "5"}));
  takeSent();
  loseTheConnectionAndTryAgain();
  const QString before = log();

  receive(Message({"loginok", "1", "ann", "0", "", "0", "playerdelta history"}));
  EXPECT_EQ(takeSent(), Message({"FEATURES", "playerdelta", "history"}));
  // The server's own block comes first: set aside, then the gap is asked.
  receive(kept(5, "bob: still here") + kept(6, "bob: one") + Message({"historyend", "", "6"}));
  EXPECT_EQ(takeSent(), Message({"HISTORY", "", "5"}));
  EXPECT_FALSE(log().contains(u"bob: one"_s));
  receive(kept(5, "bob: still here") + kept(6, "bob: one") + kept(7, "bob: two") + Message({"historyend", "", "7"}));
  const QString after = log();
  ASSERT_TRUE(after.startsWith(before.left(before.indexOf(u"bob: still here"_s)))) << after.toStdString();
  EXPECT_EQ(after.count(u"bob: still here"_s), 1);
  EXPECT_EQ(after.count(u"bob: one"_s), 1);
  EXPECT_EQ(after.count(u"Earlier messages:"_s), 1);
  EXPECT_TRUE(after.contains(u"While you were away:\r\n"_s + shownTime(kSaidMs + 6 * 60'000) + u" bob: one\r\n"_s +
                             shownTime(kSaidMs + 7 * 60'000) + u" bob: two"_s))
      << after.toStdString();
}

// A room's last lines show in its tab when it is joined; after the program
// logged in again by itself the room is joined again and only its gap asked.
TEST_F(LobbyHistory, ARoomsTabShowsItsLinesAndAfterARejoinOnlyItsGap) {
  Preferences::Write(Preferences::Flag::Reconnect, true);
  lobby().show();
  receive(Message({"roomdata", "main", "", "Main Lobby", "Chat", "0", "0", "100", ""}));
  receive(Message({"loginok", "1", "ann", "0", "", "0", "playerdelta rooms history"}));
  EXPECT_EQ(takeSent(), Message({"FEATURES", "playerdelta", "history", "rooms"}));
  receive(Message({"news", "Hello."}) + Message({"historyend", "", ""}));
  lobby().lstRooms->setCurrentRow(0);
  emit lobby().lstRooms->itemActivated(lobby().lstRooms->item(0));
  ASSERT_EQ(takeSent(), Message({"JOINROOM", "main"}));
  const auto inRoom = [](int id, const char* line) {
    return Message(
        {"historymsg", "main", QByteArray::number(id), QByteArray::number(kSaidMs + id * 60'000), line, "15"});
  };
  receive(Message({"roomjoined", "main", "2", "ann", "bob"}) + inRoom(8, "bob: e4") +
          Message({"historyend", "main", "8"}));
  const auto roomLog = [this] { return modText::ChatText(*lobby().roomTabs->LogOf(u"main"_s)); };
  EXPECT_TRUE(roomLog().endsWith(u"Earlier messages:\r\n"_s + shownTime(kSaidMs + 8 * 60'000) + u" bob: e4"_s))
      << roomLog().toStdString();
  EXPECT_FALSE(log().contains(u"bob: e4"_s));  // the lobby's own log has none of it
  receive(Message({"roommsg", "main", "bob: d5", "15", "9"}));

  loseTheConnectionAndTryAgain();
  receive(Message({"loginok", "1", "ann", "0", "", "0", "playerdelta rooms history"}));
  const QByteArray rejoin = takeSent();
  EXPECT_TRUE(rejoin.contains(Message({"JOINROOM", "main"}))) << rejoin.toStdString();
  receive(Message({"historyend", "", ""}));  // nothing kept in the lobby's own chat
  receive(Message({"roomjoined", "main", "2", "ann", "bob"}) + inRoom(9, "bob: d5") + inRoom(10, "bob: Nf3") +
          Message({"historyend", "main", "10"}));
  EXPECT_EQ(takeSent(), Message({"HISTORY", "main", "9"}));
  receive(inRoom(10, "bob: Nf3") + Message({"historyend", "main", "10"}));
  EXPECT_EQ(roomLog().count(u"bob: d5"_s), 1);
  EXPECT_TRUE(roomLog().endsWith(u"While you were away:\r\n"_s + shownTime(kSaidMs + 10 * 60'000) + u" bob: Nf3"_s))
      << roomLog().toStdString();
}

}  // namespace
