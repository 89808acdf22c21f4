#pragma once

#include "ui/Form.h"

#include <QMainWindow>

#include <memory>

class Socket;

namespace ui {

// The lobby window. It owns the server connection's socket, so unloading the
// lobby drops the connection.
class frmMain final : public QMainWindow, public Form {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  QWidget& widget() override { return *this; }
  void Load() override;
  void Teardown() override;

  ::Socket& socket() { return *socket_; }

  // Set while an account deletion unloads the lobby, so that its close
  // request lets it go without asking.
  bool Relogging = false;

 private:
  std::unique_ptr<::Socket> socket_;
};

}  // namespace ui
