#include "platform/widgets/MessageBoxDialogs.h"

#include "platform/widgets/WindowTitle.h"

#include <QMessageBox>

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
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return kOk;
}
