#include "ui/PasswordBox.h"

#include "ui/Named.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QObject>

namespace ui {

namespace {

// Unticks "Show" whenever the window the box lies in is shown again, so a
// password typed before is not on screen when the window comes back.
class MaskOnShow final : public QObject {
 public:
  MaskOnShow(QLineEdit& password, QCheckBox& show) : QObject(&password), password_(password), show_(show) {
    password.window()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == password_.window()) show_.setChecked(false);
    return false;
  }

 private:
  QLineEdit& password_;
  QCheckBox& show_;
};

}  // namespace

void MaskPassword(QLineEdit& password) {
  password.setEchoMode(QLineEdit::Password);
  password.setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
}

QCheckBox* MaskedWithShowBox(QLineEdit& password, QWidget& parent, const char* name) {
  auto* show = Named(new QCheckBox(QStringLiteral("Show"), &parent), name);
  MaskPassword(password);
  QObject::connect(show, &QCheckBox::toggled, &password,
                   [&password](bool shown) { password.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
  new MaskOnShow(password, *show);
  return show;
}

}  // namespace ui
