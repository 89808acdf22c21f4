/*
 * Turns the lobby's signals into lines of text and compares them with what a message or a change
 * of the connection should set off. Both fixtures attach Record() in their constructors, so the
 * list is filling before a test body runs. One fixture feeds messages straight in through
 * receive() and can compare at once; the other has a peer at the far end and must wait for the
 * event loop before it looks at the list.
 */
#include "data/modTypes.h"
#include "lobby/LobbyEvents.h"
#include "net/LobbyConnection.h"
#include "support/RecordedLobby.h"
#include "net/modClientTCP.h"

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

// Every event of the lobby as one line of text, in the order they came.
void Record(lobby::LobbyEvents& events, QStringList& lines) {
  using lobby::LobbyEvents;
  QObject::connect(&events, &LobbyEvents::ChatLineReceived, [&](lobby::ChatKind kind, const QString& text, int colour) {
    lines << u"chat %1 %2 %3"_s.arg(int(kind)).arg(text).arg(colour);
  });
  QObject::connect(&events, &LobbyEvents::PlayerListReplaced,
                   [&](const QStringList& names) { lines << u"players "_s + names.join(u'|'); });
  QObject::connect(&events, &LobbyEvents::PlayersCameAndWent,
                   [&](const QStringList& joined, const QStringList& left, bool whole) {
                     // An empty side leaves its place blank, so a whole list with nobody gone
                     // reads "went  whole" with two spaces. Passing the three texts in one arg()
                     // call fills the places in a single pass, so a "%1" inside a name stays as it
                     // is.
                     lines << u"came %1 went %2%3"_s.arg(joined.join(u'|'), left.join(u'|'), whole ? u" whole"_s : u""_s);
                   });
  QObject::connect(&events, &LobbyEvents::RoomAdded, [&](const QString& title, int position) {
    lines << u"room %1 at %2"_s.arg(title.trimmed()).arg(position);
  });
  QObject::connect(&events, &LobbyEvents::LoginConfirmed,
                   [&](std::int32_t index) { lines << u"login "_s + QString::number(index); });
  QObject::connect(&events, &LobbyEvents::LoginRefused, [&] { lines << u"refused"_s; });
  QObject::connect(&events, &LobbyEvents::ConnectionLost, [&] { lines << u"lost"_s; });
  QObject::connect(&events, &LobbyEvents::AwayNotice,
                   [&](const QString& player, const QString& reason) { lines << u"away "_s + player + u' ' + reason; });
}

// Bears the same name as the class whose signals it records, which is why the tests below write
// lobby::LobbyEvents in full.
class LobbyEvents : public RecordedLobbyTest {
 protected:
  // app.events is the sender; the bare events is this fixture's own list.
  LobbyEvents() { Record(app.events, events); }
  QStringList events;
};

TEST_F(LobbyEvents, EachIsAnnouncedWhereItsMessageIsHandled) {
  using lobby::ChatKind;
  // The cases run in order on one program and build on each other. The onlinelist case lists ann,
  // so "ANN" leaving is told as "ann", in the list's spelling. Room Far asks for position 99 but
  // lands at 1, because Hall already holds 0. A colour that is no number, such as "x", is told as
  // -1.
  const struct {
    QByteArray message;
    // Empty where the message must set off none of the recorded signals.
    QStringList announced;
  } cases[] = {
      {Message({"saymsg", "hi", "4"}), {u"chat %1 hi 4"_s.arg(int(ChatKind::Say))}},
      {Message({"BROADCASTMSG", "to all", "2"}), {u"chat %1 to all 2"_s.arg(int(ChatKind::Broadcast))}},
      {Message({"globalmsg", "g", "x"}), {u"chat %1 g -1"_s.arg(int(ChatKind::Global))}},
      {Message({"playermsg", "psst", "0"}), {u"chat %1 psst 0"_s.arg(int(ChatKind::Private))}},
      {Message({"mapmsg", "map", "9"}), {u"chat %1 map 9"_s.arg(int(ChatKind::Map))}},
      {Message({"adminmsg", "admin", "12"}), {u"chat %1 admin 12"_s.arg(int(ChatKind::Admin))}},
      {Message({"onlinelist", "2", " ann ", "x", "bob", "y"}), {u"players ann|bob"_s, u"came ann|bob went  whole"_s}},
      {Message({"playerjoined", "cy", "5"}), {u"came cy went "_s}},
      {Message({"playerleft", "ANN"}), {u"came  went ann"_s}},
      {Message({"roomdata", "", "", "Hall", "", "", "0", "", ""}), {u"room Hall at 0"_s}},
      {Message({"roomdata", "", "", "Far", "", "", "99", "", ""}), {u"room Far at 1"_s}},
      {Message({"loginok", "3"}), {u"login 3"_s}},
      {Message({"alertmsg", "Wrong password"}), {u"refused"_s}},
      {Message({"playeraway", "Bob", "lunch"}), {u"away Bob lunch"_s}},
      {Message({"maxinfo", "S", "10", "1", "0"}), {}},
      {Message({"news", "motd"}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    events.clear();
    receive(c.message);
    EXPECT_EQ(events, c.announced);
  }
}

TEST_F(LobbyEvents, AChatLineIsAnnouncedOnceTheLogShowsIt) {
  QString shownThen;
  // The lambda runs inside the emit, so it keeps the log as it stood at that moment. Were the
  // signal sent before the line is written, "hello" would be absent here even though the log is
  // right afterwards.
  QObject::connect(&app.events, &lobby::LobbyEvents::ChatLineReceived, [&] { shownThen = views().chatText; });
  receive(Message({"saymsg", "hello", "4"}));
  EXPECT_EQ(shownThen, u"\r\nhello"_s);
}

// Over a real socket: the server going away is announced once; the
// program's own closes are not.
class ConnectionEvents : public testing::Test {
 protected:
  ConnectionEvents() { Record(app.events, events); }
  LogicProgram app;
  QStringList events;
};

TEST_F(ConnectionEvents, TheServerGoingAwayIsAConnectionLostOnce) {
  ASSERT_TRUE(app.connect());
  app.peer.disconnectClient();
  ASSERT_TRUE(waitUntil([] { return !tcp::IsConnected(); }));
  // The condition never holds, so this waits out the 50 ms, in which a second announcement would
  // still reach the list.
  waitUntil([] { return false; }, 50);
  EXPECT_EQ(events, QStringList{u"lost"_s});
}

TEST_F(ConnectionEvents, AServerThatNeverEndsItsMessageIsAConnectionLost) {
  ASSERT_TRUE(app.connect());
  // One byte more than 4 MiB, with no 0xED among them. The client gives up the connection by
  // itself here, yet this counts as lost, unlike a close the program asks for.
  app.peer.send(QByteArray(4 * 1024 * 1024 + 1, 'x'));
  ASSERT_TRUE(waitUntil([] { return !tcp::IsConnected(); }, 20000));
  EXPECT_EQ(events, QStringList{u"lost"_s});
}

TEST_F(ConnectionEvents, TheProgramsOwnClosesAreNoLostConnection) {
  ASSERT_TRUE(app.connect());
  tcp::CloseAll();
  ASSERT_FALSE(tcp::IsConnected());
  ASSERT_TRUE(tcp::ConnectToServer());  // closes first, then connects anew
  // The count of 2 shows that the peer has taken the new connection, so the Close() below ends a
  // live one. CloseAll() ended the first, and neither may be told as lost.
  ASSERT_TRUE(waitUntil([&] { return app.peer.connectionCount() == 2 && app.peer.hasClient(); }));
  tcp::Connection().Close();
  waitUntil([] { return false; }, 50);
  EXPECT_TRUE(events.isEmpty());
}

}  // namespace
