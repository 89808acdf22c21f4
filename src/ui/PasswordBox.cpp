#include "ui/PasswordBox.h"

#include "ui/Named.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QObject>

namespace ui {

namespace {

// Empties the box and masks it again whenever the window it lies in is shown.
class ForgetOnShow final : public QObject {
 public:
  ForgetOnShow(QLineEdit& password, QCheckBox& show) : QObject(&password), password_(password), show_(show) {
    password.window()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == password_.window()) {
      password_.clear();
      show_.setChecked(false);
    }
    return false;
  }

 private:
  QLineEdit& password_;
  QCheckBox& show_;
};

}  // namespace

QCheckBox* MaskedWithShowBox(QLineEdit& password, QWidget& parent, const char* name) {
  auto* show = Named(new QCheckBox(QStringLiteral("Show"), &parent), name);
  password.setEchoMode(QLineEdit::Password);
  QObject::connect(show, &QCheckBox::toggled, &password,
                   [&password](bool shown) { password.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
  new ForgetOnShow(password, *show);
  return show;
}

}  // namespace ui
