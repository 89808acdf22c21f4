#include "ui/frmLogin.h"

#include "net/modClientTCP.h"

namespace ui {

frmLogin::frmLogin() { setWindowTitle(QStringLiteral("Login - Vintrel")); }

void frmLogin::Load() { modClientTCP::LoadServerAddress(); }

void frmLogin::Teardown() { modClientTCP::CloseAll(); }

}  // namespace ui
