/*
 * Checks what assistive technology can learn from the password boxes of three windows, and what it
 * can still do to them. One part asks Qt's accessible interface of each box directly, masked and,
 * where a check box allows it, unmasked. Another writes through that interface. The last passes
 * hand-made text events to ui::EventToTell and checks whether each is kept, replaced by one in
 * mask characters, or dropped.
 */
#include "LobbyFixture.h"
#include "ui/LineBoxAccessible.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmLogin.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

struct Box {
  const char* window;
  QLineEdit* box;
  QCheckBox* show;  // null where the window has no "Show"
};

class PasswordAccessibleTest : public LobbyTest {
 protected:
  // Asking for each window here gives the tests live boxes. The login row has a null check box, so
  // callers must test show before using it.
  std::vector<Box> boxes() {
    ui::frmAccount& account = windows().frmAccount();
    ui::frmDeleteAccount& remove = windows().frmDeleteAccount();
    return {{"login", windows().frmLogin().txtPass, nullptr},
            {"account", account.txtPassword, account.chkShowPassword},
            {"delete", remove.txtPass, remove.chkShowPass}};
  }
};

// What a reader can ask of a masked box: nothing of its characters.
QStringList Told(QLineEdit& box) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
  QAccessibleTextInterface* text = accessible->textInterface();
  int start = 0, end = 0;
  // Asks by several routes, since each is a separate function that could leak on its own: the
  // value, the whole range, a word, a line and a character. In Qt's text interface the offset -2
  // stands for the caret position.
  QStringList told = {accessible->text(QAccessible::Value), text->text(0, text->characterCount()),
                      text->textAtOffset(1, QAccessible::WordBoundary, &start, &end),
                      text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end),
                      text->textBeforeOffset(3, QAccessible::CharBoundary, &start, &end)};
  // Empty answers are dropped, so an empty list means that no route gave anything, not even mask
  // characters.
  told.removeAll(QString());
  return told;
}

TEST_F(PasswordAccessibleTest, AMaskedBoxTellsItsLengthButNoneOfItsText) {
  for (const Box& b : boxes()) {
    // The hyphen and the space give the word query boundaries to find. The text has 11 characters,
    // the count expected below.
    b.box->setText(u"pw-4 secret"_s);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(b.box);
    ASSERT_NE(accessible->textInterface(), nullptr) << b.window;
    EXPECT_EQ(accessible->role(), QAccessible::EditableText) << b.window;
    EXPECT_TRUE(accessible->state().passwordEdit) << b.window;
    EXPECT_EQ(Told(*b.box), QStringList()) << b.window;
    EXPECT_EQ(accessible->textInterface()->characterCount(), 11) << b.window;  // the mask shows as much
    if (!b.show) continue;
    b.show->setChecked(true);  // shown on screen: a reader may read it too
    EXPECT_EQ(accessible->text(QAccessible::Value), u"pw-4 secret"_s) << b.window;
    EXPECT_EQ(accessible->textInterface()->text(0, 4), u"pw-4"_s) << b.window;
    // Masking again must silence the box at once, even though its text has just been readable.
    b.show->setChecked(false);
    EXPECT_EQ(Told(*b.box), QStringList()) << b.window;
  }
}

// Masking limits reading, not writing. Inserting "pw ann" and replacing the range from 0 up to 2
// gives "PW ann", and setting the value then replaces the whole text.
TEST_F(PasswordAccessibleTest, AReaderCanStillFillAMaskedBox) {
  QLineEdit* box = windows().frmLogin().txtPass;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
  accessible->editableTextInterface()->insertText(0, u"pw ann"_s);
  accessible->editableTextInterface()->replaceText(0, 2, u"PW"_s);
  EXPECT_EQ(box->text(), u"PW ann"_s);
  accessible->setText(QAccessible::Value, u"other"_s);
  EXPECT_EQ(box->text(), u"other"_s);
}

// The events a box's edits raise, as the desktop would be told them.
TEST_F(PasswordAccessibleTest, EditsOfAMaskedBoxAreToldInMaskCharacters) {
  QLineEdit* box = windows().frmLogin().txtPass;
  QLineEdit* name = windows().frmLogin().txtName;
  // What goes in and what must come out. With keep true the event passes unchanged; otherwise
  // inserted and removed are the texts its replacement must carry, and both empty means it is
  // dropped with no replacement.
  struct Case {
    const char* label;
    QLineEdit* box;
    QLineEdit::EchoMode echo;
    std::function<QAccessibleEvent*()> make;
    bool keep;
    QString inserted, removed;
  } cases[] = {
      {"typed",
       box,
       QLineEdit::Password,
       [&] { return new QAccessibleTextInsertEvent(box, 3, u"x4"_s); },
       false,
       u"**"_s,
       {}},
      {"erased",
       box,
       QLineEdit::Password,
       [&] { return new QAccessibleTextRemoveEvent(box, 0, u"pw"_s); },
       false,
       {},
       u"**"_s},
      {"replaced whole", box, QLineEdit::Password,
       [&] { return new QAccessibleTextUpdateEvent(box, 0, u"old"_s, u"secret"_s); }, false, u"******"_s, u"***"_s},
      {"shown as typed",
       box,
       QLineEdit::Normal,
       [&] { return new QAccessibleTextInsertEvent(box, 0, u"ab"_s); },
       true,
       {},
       {}},
      {"showing nothing",
       box,
       QLineEdit::NoEcho,
       [&] { return new QAccessibleTextInsertEvent(box, 0, u"ab"_s); },
       false,
       {},
       {}},
      {"not a password box",
       name,
       QLineEdit::Normal,
       [&] { return new QAccessibleTextInsertEvent(name, 0, u"ann"_s); },
       true,
       {},
       {}},
      {"the caret moves",
       box,
       QLineEdit::Password,
       [&] { return new QAccessibleTextCursorEvent(box, 2); },
       true,
       {},
       {}},
  };
  for (const Case& c : cases) {
    // The password cases share one box, so the echo mode is set anew for each, before its event is
    // made and judged.
    c.box->setEchoMode(c.echo);
    std::unique_ptr<QAccessibleEvent> event(c.make());
    const ui::ToldEvent told = ui::EventToTell(*event);
    EXPECT_EQ(told.keep, c.keep) << c.label;
    // Nothing may stand in for a kept event, nor for one from a NoEcho box, where even the number
    // of characters typed stays untold.
    if (c.keep || (c.inserted.isEmpty() && c.removed.isEmpty())) {
      EXPECT_EQ(told.instead, nullptr) << c.label;
      continue;
    }
    ASSERT_NE(told.instead, nullptr) << c.label;
    EXPECT_EQ(told.instead->object(), c.box) << c.label;
    QString inserted, removed;
    // Insert, remove and update events are sibling classes in Qt, so at most one of these casts
    // succeeds and the other text stays empty. Replacing "old" with "secret" must come out as an
    // update from three mask characters to six.
    if (auto* insert = dynamic_cast<QAccessibleTextInsertEvent*>(told.instead.get())) inserted = insert->textInserted();
    if (auto* remove = dynamic_cast<QAccessibleTextRemoveEvent*>(told.instead.get())) removed = remove->textRemoved();
    if (auto* update = dynamic_cast<QAccessibleTextUpdateEvent*>(told.instead.get())) {
      inserted = update->textInserted();
      removed = update->textRemoved();
    }
    EXPECT_EQ(inserted, c.inserted) << c.label;
    EXPECT_EQ(removed, c.removed) << c.label;
  }
}

}  // namespace
