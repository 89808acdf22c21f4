// The lines the lobby kept, in the lobby's log: on arrival, and the gap
// after the program logged in again by itself.
#include "chatview/ChatLogView.h"
#include "platform/Preferences.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"

#include <QDateTime>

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
  socket->state = Socket::kClosed;
  emit socket->StateChanged();
  app.alarm->Ring();
  socket->state = Socket::kConnected;
  emit socket->StateChanged();
  takeSent();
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

}  // namespace
