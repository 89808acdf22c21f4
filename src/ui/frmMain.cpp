#include "ui/frmMain.h"

#include "app/Program.h"
#include "net/modClientTCP.h"
#include "platform/Socket.h"
#include "ui/Windows.h"

namespace ui {

frmMain::frmMain() : socket_(Program::instance().platform().newSocket()) {
  setWindowTitle(QStringLiteral("Vintrel - Main lobby"));
  connect(socket_.get(), &::Socket::DataArrival, this, [](qint64 bytes) { modClientTCP::ReceiveData(bytes); });
}

frmMain::~frmMain() = default;

void frmMain::Load() {
  // The login window's load step sets up the framing and the server address.
  Program::instance().windows().frmLogin();
  modClientTCP::SendOnlineList();
}

void frmMain::Teardown() { modClientTCP::CloseAll(); }

}  // namespace ui
