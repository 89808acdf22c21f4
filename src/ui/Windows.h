#pragma once

#include "ui/Form.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <typeindex>

class QAbstractButton;

namespace ui {

class frmAccount;
class frmDeleteAccount;
class frmGamesList;
class frmLogin;
class frmMain;
class frmSendGetData;
class frmStart;
class WindowFocus;

// The window registry. A single-instance window is created on first use and
// its load step runs right then, hidden, after the window is registered, so a
// use nested in that load step finds the same window. Unload runs the close
// request and the teardown, drops the window and deletes it once no handler
// of it is on the stack.
class Windows {
 public:
  Windows();
  ~Windows();  // deletes every window without teardown: the program is gone
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  // The installed registry (see Installed).
  static Windows& Installed();

  ui::frmMain& frmMain();
  ui::frmLogin& frmLogin();
  ui::frmAccount& frmAccount();
  ui::frmDeleteAccount& frmDeleteAccount();
  ui::frmSendGetData& frmSendGetData();
  ui::frmStart& frmStart();
  ui::frmGamesList& frmGamesList();

  // The window if it exists; creates nothing.
  template <class W>
  W* Find() const {
    return static_cast<W*>(singles_.value(typeid(W)));
  }

  // A window of which several can be open (profile, about): created anew for
  // every use, unloaded by its own Close. Its load step runs before it returns.
  template <class W>
  W& CreateNew() {
    W* window = new W();
    adopt(*window);
    window->Load();
    return *window;
  }

  // False when the close request refused, or ended the program.
  bool Unload(Form& window);
  // The user closed the window (its close box, Close or Cancel). When that
  // leaves nothing on screen the program ends, rather than run on with no
  // window to come back to.
  void CloseByUser(Form& window);

  // Any single-instance window by its type; the accessors above name them.
  template <class W>
  W& Single() {
    if (W* existing = Find<W>()) return *existing;
    W* window = new W();
    singles_.insert(typeid(W), window);
    adopt(*window);
    window->Load();
    return *window;
  }

 private:
  void adopt(Form& window);
  class CloseInterceptor;

  QHash<std::type_index, Form*> singles_;
  QList<QPointer<QWidget>> all_;
  CloseInterceptor* interceptor_;
  std::unique_ptr<WindowFocus> focus_;
};

// The button's click closes the window for the user (a Close or Cancel button).
void UnloadOnClick(QAbstractButton& button, Form& window);

}  // namespace ui
