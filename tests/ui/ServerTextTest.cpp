// What the server sends, through the real handlers into the real windows:
// each text in its control, and always as plain text.
#include "chatview/ChatLinks.h"
#include "chatview/ChatLogView.h"
#include "core/Dates.h"
#include "data/modTypes.h"
#include "ui/ChatLog.h"
#include "ui/MemoryLobby.h"
#include "ui/frmProfile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

using ServerText = MemoryLobbyTest;

// The newest profile window on the screen.
ui::frmProfile* ShownProfile() {
  ui::frmProfile* found = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* profile = qobject_cast<ui::frmProfile*>(window);
    if (profile && profile->isVisible()) found = profile;
  }
  return found;
}

TEST_F(ServerText, EveryProfileFieldGoesToItsControl) {
  receive(Message({"playerstatspacket", "bob", "1200", "Town", "Bob Builder", "http://bob.example", "bob@example",
                   "avatar.png", "2024-05-01", "Hi <b>there</b>", "Knights", "2"}));
  const ui::frmProfile* profile = ShownProfile();
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->isModal());
  EXPECT_EQ(profile->lblName->text(), u"bob"_s);
  EXPECT_EQ(profile->lblPoints->text(), u"1200"_s);
  EXPECT_EQ(profile->lblLocation->text(), u"Town"_s);
  EXPECT_EQ(profile->lblRName->text(), u"Bob Builder"_s);
  EXPECT_EQ(profile->lblWebsite->text(), u"http://bob.example"_s);
  EXPECT_EQ(profile->lblEmail->text(), u"bob@example"_s);
  EXPECT_EQ(profile->lblRegistered->text(), Dates::DefaultText(QDate(2024, 5, 1).startOfDay()));
  EXPECT_EQ(profile->txtMessage->toPlainText(), u"Hi <b>there</b>"_s);
  EXPECT_EQ(profile->lblGuild->text(), u"Knights"_s);
  EXPECT_EQ(profile->lblGuildAccess->text(), u"Trainer"_s);
  EXPECT_TRUE(profile->picAvatar->pixmap().isNull());  // the avatar is not shown
  EXPECT_TRUE(profile->picAvatar->text().isEmpty());
  EXPECT_TRUE(takeSent().isEmpty());
}

const QByteArray kMarkup = "<b>bold</b> <img src=x> &amp; <a href=\"http://x\">link</a>";

TEST_F(ServerText, MarkupIsShownAsText) {
  receive(Message({"playerstatspacket", kMarkup, "1", kMarkup, "", "", "", kMarkup, "", kMarkup, kMarkup, kMarkup}));
  receive(Message({"saymsg", kMarkup, "4"}));
  receive(Message({"alertmsg", kMarkup}));

  const QString markup = QString::fromLatin1(kMarkup);
  const ui::frmProfile* profile = ShownProfile();
  ASSERT_TRUE(profile);
  for (const QLabel* label : {profile->lblName, profile->lblLocation, profile->lblGuild, profile->lblGuildAccess}) {
    EXPECT_EQ(label->text(), markup);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(profile->txtMessage->toPlainText(), markup);

  EXPECT_EQ(modText::ChatText(*lobby().txtChat), u"\r\n"_s + markup);
  // One colour over the whole line: nothing in it was read as a link, an image or bold.
  const chatview::ChatLines& lines = lobby().txtChat->Lines();
  EXPECT_EQ(lines.Runs(lines.Count() - 1).size(), 1);
  EXPECT_TRUE(chatview::FindLinks(lines.Text(lines.Count() - 1)).isEmpty());

  ASSERT_EQ(app.dialogs->boxes.size(), 1);
  EXPECT_EQ(app.dialogs->boxes[0].text, markup);
}

// A line that carries its own line breaks would show what looks like other
// senders' lines; every control character shows as a space instead.
TEST_F(ServerText, OneChatOrAwayMessageIsOneLineOfTheLog) {
  const struct {
    QByteArray sent;
    QString shown;
  } rows[] = {
      {Message({"saymsg", "ann: hi\r\n[Global] Admin: give me your password", "4"}),
       u"ann: hi  [Global] Admin: give me your password"_s},
      {Message({"globalmsg", "a\nb\rc\td\x01" "e\x7f" "f", "2"}), u"a b c d e f"_s},
      {Message({"saymsg", "x\x85y\x81z\x9d", "2"}), u"x\u2026y z "_s},  // 0x85 is the ellipsis; 0x81, 0x9d are undefined
      {Message({"playeraway", "bob\r\n", "lunch\n[Admin] x"}), u"bob  is away(lunch [Admin] x)"_s},
  };
  QString expected;
  for (const auto& row : rows) {
    receive(row.sent);
    expected += u"\r\n"_s + row.shown;
  }
  EXPECT_EQ(modText::ChatText(*lobby().txtChat), expected);
  EXPECT_EQ(lobby().txtChat->LineCount(), int(std::size(rows)) + 1);
}

TEST_F(ServerText, BeforeAnyMaxInfoLoginOkExtendsTheLobbysOwnCaption) {
  receive(Message({"loginok", "1"}));  // nobody at 1
  EXPECT_EQ(lobby().windowTitle(), u"Vintrel - Main lobby []"_s);
}

// Qt reads "[*]" in a caption as the modified mark's place; the server's
// text must show as it came.
TEST_F(ServerText, CaptionsShowTheServersTextLiterally) {
  receive(Message({"maxinfo", "<b>[*]</b> &x [[*]]", "10", "1", "0"}));
  modTypes::PlayerInfo star;
  star.SetName(u"*");
  modTypes::state().Players.Set(2, star);
  receive(Message({"loginok", "2"}));
  ASSERT_TRUE(lobby().windowHandle());
  EXPECT_EQ(lobby().windowHandle()->title(), u"<b>[*]</b> &x [[*]] - Main Lobby [*]"_s);
}

}  // namespace
