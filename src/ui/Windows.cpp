#include "ui/Windows.h"

#include "platform/Installed.h"
#include "platform/Platform.h"
#include "ui/LineBoxAccessible.h"
#include "ui/WindowFocus.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmSendGetData.h"
#include "ui/frmStart.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

namespace ui {

namespace {
constexpr char kUnloadedProperty[] = "vintrelUnloaded";

// Pop-up menus and tooltips are not windows a user can come back to.
bool anyWindowShown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip;
  });
}
}  // namespace

// A close from the title bar, the system menu or the session manager goes
// through Unload, so the close request and the teardown always run.
class Windows::CloseInterceptor : public QObject {
 public:
  explicit CloseInterceptor(Windows& windows) : windows_(windows) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    event->ignore();
    if (Form* form = formOf(watched)) windows_.CloseByUser(*form);
    return true;
  }

  void watch(QWidget& widget, Form& form) {
    widget.installEventFilter(this);
    forms_.insert(&widget, &form);
  }
  void forget(QWidget& widget) { forms_.remove(&widget); }

 private:
  Form* formOf(QObject* widget) const { return forms_.value(widget); }

  Windows& windows_;
  QHash<QObject*, Form*> forms_;
};

// Before any window makes a line box, so that every box gets our interface.
Windows::Windows() : interceptor_(new CloseInterceptor(*this)), focus_(std::make_unique<WindowFocus>(*this)) {
  InstallLineBoxAccessible();
}

Windows& Windows::Installed() { return ::Installed<Windows>::Get(); }

Windows::~Windows() {
  // Nothing is found any more: a window hidden while another is deleted must
  // not reach one deleted before it.
  singles_.clear();
  focus_.reset();
  for (const QPointer<QWidget>& widget : all_) delete widget.data();
  delete interceptor_;
}

frmMain& Windows::frmMain() { return Single<ui::frmMain>(); }
frmLogin& Windows::frmLogin() { return Single<ui::frmLogin>(); }
frmAccount& Windows::frmAccount() { return Single<ui::frmAccount>(); }
frmDeleteAccount& Windows::frmDeleteAccount() { return Single<ui::frmDeleteAccount>(); }
frmSendGetData& Windows::frmSendGetData() { return Single<ui::frmSendGetData>(); }
frmStart& Windows::frmStart() { return Single<ui::frmStart>(); }
frmGamesList& Windows::frmGamesList() { return Single<ui::frmGamesList>(); }

void Windows::adopt(Form& window) {
  all_.append(&window.Widget());
  interceptor_->watch(window.Widget(), window);
}

bool Windows::Unload(Form& window) {
  QWidget& widget = window.Widget();
  // A nested unload of a window already on its way out does nothing.
  if (widget.property(kUnloadedProperty).toBool()) return false;
  switch (window.QueryUnload()) {
    case Form::CloseVerdict::Refuse:
      return false;
    case Form::CloseVerdict::EndProgram:
      Platform::Installed().end->EndProgram();
      return false;
    case Form::CloseVerdict::Unload:
      break;
  }
  widget.setProperty(kUnloadedProperty, true);
  window.Teardown();
  for (auto it = singles_.begin(); it != singles_.end(); ++it) {
    if (it.value() == &window) {
      singles_.erase(it);
      break;
    }
  }
  interceptor_->forget(widget);
  widget.hide();
  // Not now: one of the window's own handlers may still be on the stack.
  widget.deleteLater();
  return true;
}

void Windows::CloseByUser(Form& window) {
  if (Unload(window) && !anyWindowShown()) Platform::Installed().end->EndProgram();
}

void UnloadOnClick(QAbstractButton& button, Form& window) {
  QObject::connect(&button, &QAbstractButton::clicked, &window.Widget(),
                   [&window] { Windows::Installed().CloseByUser(window); });
}

}  // namespace ui
