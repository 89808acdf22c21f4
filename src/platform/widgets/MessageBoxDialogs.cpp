/*
 * Each call runs one modal box and turns the user's choice into kYes, kNo or kOk. The title goes
 * through SetPlainWindowTitle because a text format covers only the message, not the title.
 */
#include "platform/widgets/MessageBoxDialogs.h"

#include "platform/widgets/WindowTitle.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxDialogs::show(const QString& text, Buttons buttons, const QString& title) {
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  SetPlainWindowTitle(box, title);
  box.setText(text);
  if (buttons == Buttons::YesNo) {
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? kYes : kNo;
  }
  if (buttons == Buttons::TrustCancel) {
    box.setIcon(QMessageBox::Warning);
    QPushButton* trust = box.addButton(QStringLiteral("Trust"), QMessageBox::AcceptRole);
    // Enter or Escape must not trust a server by accident.
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    // Cancel, Escape and the close button all leave clickedButton() as something other than Trust,
    // so kYes needs a press of Trust itself.
    return box.clickedButton() == trust ? kYes : kNo;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return kOk;
}
