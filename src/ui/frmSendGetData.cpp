#include "ui/frmSendGetData.h"

namespace ui {

frmSendGetData::frmSendGetData() { setWindowTitle(QStringLiteral("Form1")); }

}  // namespace ui
