#include "ui/frmAccount.h"

namespace ui {

frmAccount::frmAccount() { setWindowTitle(QStringLiteral("New Vintrel Account")); }

}  // namespace ui
