/*
 * Asks the user a question in a modal message box and turns the button pressed into an answer
 * code. The kind of question picks a row of a constant table, which gives the icon, one or two
 * buttons, their answers and the default. The box is built from that row, run until it closes, and
 * its clicked button compared with the first one.
 */
#include "platform/widgets/MessageBoxDialogs.h"

#include "platform/widgets/WindowTitle.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A button of a box: a standard one, or one of our own with its caption.
struct Choice {
  // NoButton here means a button of our own, made from caption and role; otherwise caption stays
  // null and Qt supplies the text.
  QMessageBox::StandardButton standard;
  const char16_t* caption;
  QMessageBox::ButtonRole role;
  int answer;
};

// Each set of buttons, the first its "yes" and the second (when there is
// one) its "no"; `yesIsDefault` says which one Enter presses.
struct ButtonSet {
  Dialogs::Buttons buttons;
  QMessageBox::Icon icon;
  Choice yes;
  Choice no;
  bool yesIsDefault;
};

using Box = QMessageBox;
// Marks a row without a second button; show() recognises it by InvalidRole.
constexpr Choice kNone{Box::NoButton, nullptr, Box::InvalidRole, 0};
constexpr Choice kCancel{Box::Cancel, nullptr, Box::RejectRole, Dialogs::kNo};
const ButtonSet kSets[] = {
    {Dialogs::Buttons::Ok, Box::NoIcon, {Box::Ok, nullptr, Box::AcceptRole, Dialogs::kOk}, kNone, true},
    {Dialogs::Buttons::YesNo,
     Box::Question,
     {Box::Yes, nullptr, Box::YesRole, Dialogs::kYes},
     {Box::No, nullptr, Box::NoRole, Dialogs::kNo},
     true},
    {Dialogs::Buttons::TrustCancel,
     Box::Warning,
     {Box::NoButton, u"Trust", Box::AcceptRole, Dialogs::kYes},
     kCancel,
     false},
    {Dialogs::Buttons::PreferencesOk,
     Box::Warning,
     {Box::NoButton, u"&Preferences\u2026", Box::ActionRole, Dialogs::kYes},
     {Box::Ok, nullptr, Box::AcceptRole, Dialogs::kNo},
     false},
    {Dialogs::Buttons::ForgetCancel,
     Box::Warning,
     {Box::NoButton, u"&Forget the trusted one", Box::DestructiveRole, Dialogs::kYes},
     kCancel,
     false},
};

QPushButton* add(QMessageBox& box, const Choice& choice) {
  if (choice.standard != Box::NoButton) return box.addButton(choice.standard);
  return box.addButton(QString::fromUtf16(choice.caption), choice.role);
}

}  // namespace

int MessageBoxDialogs::show(const QString& text, Buttons buttons, const QString& title) {
  // The result is dereferenced directly, so a new Buttons value needs its row in kSets.
  const ButtonSet& set = *std::find_if(std::begin(kSets), std::end(kSets),
                                       [buttons](const ButtonSet& row) { return row.buttons == buttons; });
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  SetPlainWindowTitle(box, title);
  box.setText(text);
  box.setIcon(set.icon);
  QPushButton* yes = add(box, set.yes);
  QPushButton* no = set.no.role == Box::InvalidRole ? nullptr : add(box, set.no);
  box.setDefaultButton(set.yesIsDefault || !no ? yes : no);
  // Escape answers as the second button, or as the sole one: TrustCancel gives kNo, Ok gives kOk.
  box.setEscapeButton(no ? no : yes);
  box.exec();
  if (box.clickedButton() == yes) return set.yes.answer;
  return no ? set.no.answer : set.yes.answer;
}
