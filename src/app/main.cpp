#include "app/Program.h"
#include "net/modClientTCP.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
  // The program decides itself when it ends: hiding the last window must not.
  QApplication::setQuitOnLastWindowClosed(false);

  Program program(Platform::Real());
  const bool connected = modClientTCP::ConnectToServer();
  program.platform().dialogs->MsgBox(connected ? QStringLiteral("Connected to the lobby server.")
                                               : QStringLiteral("The server seems to be down, or you do not have a "
                                                                "connection.\r\nPlease try again later."));
  return 0;
}
