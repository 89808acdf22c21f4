/*
 * Feeds server messages to the client and checks what each one changes: caption, limits, local
 * player, shown windows, boxes and the bytes sent back. A test passes a message to receive(), then
 * reads the module states, views(), the recorded boxes and takeSent(). Order counts inside a test:
 * maxinfo sets the server name that later captions and box titles use, and box answers and hooks
 * are set up before the message that opens the box.
 */
#include "chat/modGameLogic.h"
#include "data/modTypes.h"
#include "net/modClientTCP.h"
#include "support/RecordedLobby.h"

#include <QTimer>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

using SessionMessages = RecordedLobbyTest;
using lobby::Window;

TEST_F(SessionMessages, MaxInfoNamesTheServerAndSetsItsLimits) {
  // Names lose outer spaces but keep tabs. Numbers are read from the front and halves go to the
  // even neighbour: "2.5" gives 2, "3.5" gives 4, "-7x" gives -7. "2147483648" is one past the
  // 32-bit range and gives 0, as do "abc" and a missing field.
  const struct {
    QByteArray message;
    QString name;
    std::int32_t players, rooms, extra;
  } cases[] = {
      {Message({"maxinfo", "  Lobby  ", "500", "20", "3"}), u"Lobby"_s, 500, 20, 3},
      {Message({"maxinfo", "\tTabs stay\t", "2.5", "3.5", "-7x"}), u"\tTabs stay\t"_s, 2, 4, -7},
      {Message({"maxinfo", "Big", "2147483647", "2147483648", "abc"}), u"Big"_s, 2147483647, 0, 0},
      {Message({"maxinfo"}), QString(), 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Gives maxinfo an entry to drop, so that the filled count of 0 below means something.
    modTypes::state().Players.Set(1, {});
    receive(c.message);
    EXPECT_EQ(tcp::state().ServerName, c.name);
    EXPECT_EQ(modTypes::state().Players.MaxPlayers(), c.players);
    EXPECT_EQ(modTypes::state().Players.FilledCount(), 0);  // re-created empty
    EXPECT_EQ(tcp::state().MaxRooms, c.rooms);
    EXPECT_EQ(tcp::state().MaxInfoExtra, c.extra);
    EXPECT_EQ(views().caption, c.name + u" - Main Lobby"_s);
    EXPECT_EQ(app.platform().dialogs->ApplicationTitle(), c.name);
  }
}

TEST_F(SessionMessages, LoginOkAppendsThePlayerToTheCaptionAndShowsTheLobby) {
  views().Show(Window::Login);
  views().caption = u"own caption"_s;
  receive(Message({"loginok", "1"}));  // before any maxinfo: the lobby's own caption, nobody at 1
  EXPECT_EQ(views().caption, u"own caption []"_s);

  receive(Message({"maxinfo", " S ", "10", "1", "0"}));
  modTypes::PlayerInfo bob;
  bob.SetName(u"  bob");
  modTypes::state().Players.Set(3, bob);
  receive(Message({"loginok", "3"}));
  EXPECT_EQ(views().caption, u"S - Main Lobby [bob]"_s);
  // The command matches in any case. The name is appended to the caption as it stands, so a second
  // loginok without a maxinfo between them shows [bob] twice.
  receive(Message({"LoginOK", "3"}));
  EXPECT_EQ(views().caption, u"S - Main Lobby [bob] [bob]"_s);
  EXPECT_EQ(modTypes::state().LocalPlayerIndex, 3);
  EXPECT_TRUE(shown(Window::Lobby));
  EXPECT_TRUE(shown(Window::Status));  // stays shown while the game data comes
  EXPECT_FALSE(shown(Window::Login));
  EXPECT_EQ(views().statusText, u"Receiving game data..."_s);

  receive(Message({"maxinfo", "S", "10", "1", "0"}));  // a later maxinfo drops the name
  EXPECT_EQ(views().caption, u"S - Main Lobby"_s);
  // The index falls to 0 and does not stay at the 3 of the login before.
  receive(Message({"loginok", "99999999999"}));  // beyond the 32-bit range: nobody
  EXPECT_EQ(modTypes::state().LocalPlayerIndex, 0);
  EXPECT_TRUE(app.dialogs->boxes.isEmpty());
}

TEST_F(SessionMessages, AnAlertSendsTheUserBackToTheLoginWindowAndKeepsTheConnection) {
  receive(Message({"maxinfo", "Lobby", "10", "1", "0"}));
  views().Show(Window::Lobby);
  views().Show(Window::Status);
  // Unlike a server name or a prompt, the alert text keeps its outer spaces.
  receive(Message({"alertmsg", "  You were kicked  "}));
  EXPECT_FALSE(shown(Window::Lobby));
  EXPECT_FALSE(shown(Window::Status));
  EXPECT_TRUE(shown(Window::Login));
  ASSERT_EQ(app.dialogs->boxes.size(), 1);
  EXPECT_EQ(app.dialogs->boxes[0].text, u"  You were kicked  "_s);
  EXPECT_EQ(app.dialogs->boxes[0].buttons, Dialogs::Buttons::Ok);
  EXPECT_EQ(app.dialogs->boxes[0].title, u"Lobby"_s);
  EXPECT_TRUE(tcp::IsConnected());
  EXPECT_TRUE(takeSent().isEmpty());
}

// A server that turns the client away says why and closes at once, before
// the connection wait has seen it connected: its alert is the answer the
// user reads, and the login is not reported as a server that is down.
TEST_F(SessionMessages, AnAlertThatCameWithTheCloseIsTheConnectionsAnswer) {
  tcp::Connection().Close();
  // Keeps the connection attempt pending, so that AccountAction has to wait and the timer below
  // can fire inside that wait. The timer is set first because AccountAction returns only when the
  // attempt is over.
  socket->connectAtOnce = false;
  QTimer::singleShot(10, [this] {
    receive(Message({"alertmsg", "The server is busy. Please try again in a moment."}));
    // The error comes after the alert, so the wait ends in failure with the reason already shown;
    // a second box would break the count of 1 below.
    socket->state = Socket::kError;
  });
  views().login = {u"alice"_s, u"pw"_s};
  tcp::AccountAction(tcp::kLogin);
  ASSERT_EQ(app.dialogs->boxes.size(), 1);
  EXPECT_EQ(app.dialogs->boxes[0].text, u"The server is busy. Please try again in a moment."_s);
  EXPECT_TRUE(tcp::ConnectFailureTold());
  EXPECT_TRUE(shown(Window::Login));
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(SessionMessages, APlainNoticeOpensTheWindowOfItsCodeFirst) {
  enum class Opens { Nothing, Account, DeleteAccount, Login };
  // The code is read as a number from the front, halves to even: " 2abc" and "2.5" both give 2 and
  // open DeleteAccount, while "3.5" gives 4, which opens nothing.
  const struct {
    QByteArrayView code;
    Opens opens;
  } cases[] = {
      {"1", Opens::Account},
      {"2", Opens::DeleteAccount},
      {"3", Opens::Login},
      {"5", Opens::Nothing},
      {"0", Opens::Nothing},
      {"x", Opens::Nothing},
      {" 2abc", Opens::DeleteAccount},
      {"2.5", Opens::DeleteAccount},
      {"3.5", Opens::Nothing},
      {"", Opens::Nothing},
  };
  receive(Message({"maxinfo", "Lobby", "10", "1", "0"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.data());
    // Clears what the row before left open, or its window would be taken for this row's.
    for (Window window : {Window::NewAccount, Window::DeleteAccount, Window::Login}) views().Hide(window);
    views().Show(Window::Status);
    Opens openWhileBoxShown = Opens::Nothing;
    // Starts as true so that the check below fails if no box opens at all.
    bool statusWhileBoxShown = true;
    // Looks at the windows at the moment the box opens; a check after receive() could not tell
    // whether the window came before the box or after it.
    app.dialogs->onOpen = [&](const ScriptedDialogs::Box&) {
      statusWhileBoxShown = shown(Window::Status);
      if (shown(Window::NewAccount)) openWhileBoxShown = Opens::Account;
      if (shown(Window::DeleteAccount)) openWhileBoxShown = Opens::DeleteAccount;
      if (shown(Window::Login)) openWhileBoxShown = Opens::Login;
    };
    app.dialogs->boxes.clear();
    receive(Message({"plainmsg", "Notice <b>", c.code}));
    EXPECT_EQ(openWhileBoxShown, c.opens);
    EXPECT_FALSE(statusWhileBoxShown);
    ASSERT_EQ(app.dialogs->boxes.size(), 1);
    EXPECT_EQ(app.dialogs->boxes[0].text, u"Notice <b>"_s);
    EXPECT_EQ(app.dialogs->boxes[0].title, u"Lobby"_s);
  }
}

TEST_F(SessionMessages, APromptIsAnsweredWithTheAnswerAndTheNumber) {
  // Yes goes back as 6 and No as 7, followed by the number from field 2. Text after the number is
  // dropped ("12abc" gives 12), no number gives 0 and "-0" gives 0, but "2.5" goes back unrounded,
  // unlike the numbers of maxinfo and plainmsg.
  const struct {
    int answer;
    QByteArray message;
    // The literals are split after each \0 because a digit right behind it would be read as part
    // of the octal escape: "\06" is one byte, not a null and a 6.
    QByteArray reply;
  } cases[] = {
      {Dialogs::kYes, Message({"prompt", "  Play again?  ", "17"}),
       "prompt\0"
       "6\0"
       "17\0\xED"_ba},
      {Dialogs::kNo, Message({"prompt", "Play again?", "abc"}),
       "prompt\0"
       "7\0"
       "0\0\xED"_ba},
      {Dialogs::kNo, Message({"prompt", "Play again?", "12abc"}),
       "prompt\0"
       "7\0"
       "12\0\xED"_ba},
      {Dialogs::kYes, Message({"prompt", "Play again?", " -3"}),
       "prompt\0"
       "6\0"
       "-3\0\xED"_ba},
      {Dialogs::kYes, Message({"prompt", "Play again?", "2.5"}),
       "prompt\0"
       "6\0"
       "2.5\0\xED"_ba},
      {Dialogs::kYes, Message({"prompt", "Play again?", "-0"}),
       "prompt\0"
       "6\0"
       "0\0\xED"_ba},
      {Dialogs::kNo, Message({"PROMPT", "Play again?"}),
       "prompt\0"
       "7\0"
       "0\0\xED"_ba},  // no field 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    app.dialogs->boxes.clear();
    app.dialogs->answers = {c.answer};
    receive(c.message);
    EXPECT_EQ(takeSent(), c.reply);
    ASSERT_EQ(app.dialogs->boxes.size(), 1);
    EXPECT_EQ(app.dialogs->boxes[0].text, u"Play again?"_s);
    EXPECT_EQ(app.dialogs->boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(app.dialogs->boxes[0].title, u"Vintrel1.0"_s);  // the application title before any maxinfo
  }
  receive(Message({"maxinfo", " Lobby ", "1", "1", "1"}));
  app.dialogs->answers = {Dialogs::kYes};
  receive(Message({"prompt", "Sure?", "1"}));
  EXPECT_EQ(app.dialogs->boxes.last().title, u"Lobby"_s);
}

TEST_F(SessionMessages, InGameOnlySetsTheFlag) {
  EXPECT_FALSE(tcp::state().InGame);
  // Taken before the message, so that comparing the whole list afterwards shows that nothing but
  // the flag has moved.
  QStringList expected = observable();
  receive(Message({"ingame", "whatever"}));
  EXPECT_TRUE(tcp::state().InGame);
  expected.replaceInStrings(u"in game 0"_s, u"in game 1"_s);
  EXPECT_EQ(observable(), expected);
}

// The local player is named as the login named it; a server may add the
// account's spelling, staff level, guild and guild rank, and what it leaves
// out stays as it was.
TEST_F(SessionMessages, LoginOkFillsTheLocalPlayerFromTheLoginAndTheExtraFields) {
  // The fields after the index are name, staff level, guild and guild rank. In the last row "x" is
  // no number and 300 does not fit a byte, so both levels stay at 0, and the empty name leaves the
  // login's own "ann".
  const struct {
    const char* what;
    QByteArray message;
    QString caption, name, guild;
    std::uint8_t access, rank;
  } cases[] = {
      {"only the index", Message({"loginok", "2"}), u"S - Main Lobby [ann]"_s, u"ann"_s, {}, 0, 0},
      {"the server's spelling", Message({"loginok", "2", " Ann "}), u"S - Main Lobby [Ann]"_s, u"Ann"_s, {}, 0, 0},
      {"staff level, guild and rank", Message({"loginok", "2", "Ann", "4", " Owls ", "3"}), u"S - Main Lobby [Ann]"_s,
       u"Ann"_s, u"Owls"_s, 4, 3},
      {"a level that is no byte keeps the old one",
       Message({"loginok", "2", "", "x", "", "300"}),
       u"S - Main Lobby [ann]"_s,
       u"ann"_s,
       {},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new maxinfo rebuilds the caption; without it the names of the rows would pile up in
    // brackets.
    receive(Message({"maxinfo", "S", "10", "1", "0"}));
    // Wipes the guild and levels of the row before, so that a value that is kept is a known empty
    // or 0.
    modTypes::state().LocalPlayer = {};
    tcp::state().LoginName = u"ann"_s;  // as the login sent it, trimmed
    receive(c.message);
    EXPECT_EQ(views().caption, c.caption);
    EXPECT_EQ(modGameLogic::PlayerName(2), c.name);
    EXPECT_EQ(modTypes::state().LocalPlayer.Name.trimmed(), c.name);
    EXPECT_EQ(modTypes::PlayerAccess(), c.access);
    EXPECT_EQ(modTypes::PlayerGuild(), c.guild);
    EXPECT_EQ(modTypes::PlayerGuildAccess(), c.rank);
  }
}

}  // namespace
