/*
 * Writes the text into the status window's label, reached through the program's windows.
 */
#include "app/Program.h"
#include "net/modClientTCP.h"
#include "ui/Windows.h"
#include "ui/frmSendGetData.h"

#include <QLabel>

namespace modClientTCP {

void SetStatus(const QString& text) { Program::instance().windows().frmSendGetData().lblStatus->setText(text); }

}  // namespace modClientTCP
