#include "data/modTypes.h"
#include "net/MemoryLobby.h"
#include "net/modClientTCP.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"
#include "ui/frmSendGetData.h"

#include <QLabel>
#include <QWindow>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

using SessionMessages = MemoryLobbyTest;

TEST_F(SessionMessages, MaxInfoNamesTheServerAndSetsItsLimits) {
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
    modTypes::state().Players.Set(1, {});
    receive(c.message);
    EXPECT_EQ(tcp::state().ServerName, c.name);
    EXPECT_EQ(modTypes::state().Players.MaxPlayers(), c.players);
    EXPECT_EQ(modTypes::state().Players.FilledCount(), 0);  // re-created empty
    EXPECT_EQ(tcp::state().MaxRooms, c.rooms);
    EXPECT_EQ(tcp::state().MaxInfoExtra, c.extra);
    EXPECT_EQ(lobby().windowTitle(), c.name + u" - Main Lobby"_s);
    EXPECT_EQ(app.program().platform().dialogs->ApplicationTitle(), c.name);
  }
}

TEST_F(SessionMessages, LoginOkAppendsThePlayerToTheCaptionAndShowsTheLobby) {
  windows().frmLogin().show();
  receive(Message({"loginok", "1"}));  // before any maxinfo: the lobby's own caption, nobody at 1
  EXPECT_EQ(lobby().windowTitle(), u"Vintrel - Main lobby []"_s);

  receive(Message({"maxinfo", " S ", "10", "1", "0"}));
  modTypes::PlayerInfo bob;
  bob.SetName(u"  bob");
  modTypes::state().Players.Set(3, bob);
  receive(Message({"loginok", "3"}));
  EXPECT_EQ(lobby().windowTitle(), u"S - Main Lobby [bob]"_s);
  receive(Message({"LoginOK", "3"}));
  EXPECT_EQ(lobby().windowTitle(), u"S - Main Lobby [bob] [bob]"_s);
  EXPECT_EQ(modTypes::state().LocalPlayerIndex, 3);
  EXPECT_TRUE(shown<ui::frmMain>());
  EXPECT_TRUE(shown<ui::frmSendGetData>());  // stays shown while the game data comes
  EXPECT_FALSE(shown<ui::frmLogin>());
  EXPECT_EQ(windows().frmSendGetData().lblStatus->text(), u"Receiving game data..."_s);

  receive(Message({"maxinfo", "S", "10", "1", "0"}));  // a later maxinfo drops the name
  EXPECT_EQ(lobby().windowTitle(), u"S - Main Lobby"_s);
  receive(Message({"loginok", "99999999999"}));  // beyond the 32-bit range: nobody
  EXPECT_EQ(modTypes::state().LocalPlayerIndex, 0);
  EXPECT_TRUE(app.dialogs->boxes.isEmpty());
}

TEST_F(SessionMessages, AnAlertSendsTheUserBackToTheLoginWindowAndKeepsTheConnection) {
  receive(Message({"maxinfo", "Lobby", "10", "1", "0"}));
  lobby().show();
  windows().frmSendGetData().show();
  receive(Message({"alertmsg", "  You were kicked  "}));
  EXPECT_FALSE(shown<ui::frmMain>());
  EXPECT_FALSE(shown<ui::frmSendGetData>());
  EXPECT_TRUE(shown<ui::frmLogin>());
  ASSERT_EQ(app.dialogs->boxes.size(), 1);
  EXPECT_EQ(app.dialogs->boxes[0].text, u"  You were kicked  "_s);
  EXPECT_EQ(app.dialogs->boxes[0].buttons, Dialogs::Buttons::Ok);
  EXPECT_EQ(app.dialogs->boxes[0].title, u"Lobby"_s);
  EXPECT_TRUE(tcp::IsConnected());
  EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(SessionMessages, APlainNoticeOpensTheWindowOfItsCodeFirst) {
  enum class Opens { Nothing, Account, DeleteAccount, Login };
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
    for (QWidget* window :
         std::initializer_list<QWidget*>{&windows().frmAccount(), &windows().frmDeleteAccount(), &windows().frmLogin()})
      window->hide();
    windows().frmSendGetData().show();
    Opens openWhileBoxShown = Opens::Nothing;
    bool statusWhileBoxShown = true;
    QMetaObject::invokeMethod(
        &lobby(),
        [&] {
          statusWhileBoxShown = shown<ui::frmSendGetData>();
          if (shown<ui::frmAccount>()) openWhileBoxShown = Opens::Account;
          if (shown<ui::frmDeleteAccount>()) openWhileBoxShown = Opens::DeleteAccount;
          if (shown<ui::frmLogin>()) openWhileBoxShown = Opens::Login;
        },
        Qt::QueuedConnection);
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
  const struct {
    int answer;
    QByteArray message;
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
  QStringList expected = observable();
  receive(Message({"ingame", "whatever"}));
  EXPECT_TRUE(tcp::state().InGame);
  expected.replaceInStrings(u"in game 0"_s, u"in game 1"_s);
  EXPECT_EQ(observable(), expected);
}

// Qt reads "[*]" in a caption as the modified mark's place; the server's
// text must show as it came.
TEST_F(SessionMessages, CaptionsShowTheServersTextLiterally) {
  receive(Message({"maxinfo", "<b>[*]</b> &x [[*]]", "10", "1", "0"}));
  modTypes::PlayerInfo star;
  star.SetName(u"*");
  modTypes::state().Players.Set(2, star);
  receive(Message({"loginok", "2"}));
  ASSERT_TRUE(lobby().windowHandle());
  EXPECT_EQ(lobby().windowHandle()->title(), u"<b>[*]</b> &x [[*]] - Main Lobby [*]"_s);
}

}  // namespace
