#include "ui/frmDeleteAccount.h"

namespace ui {

frmDeleteAccount::frmDeleteAccount() { setWindowTitle(QStringLiteral("Vintrel - Delete Account")); }

}  // namespace ui
