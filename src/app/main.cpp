#include "app/Program.h"
#include "app/Startup.h"
#include "platform/widgets/RealPlatform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
  // The program decides itself when it ends: hiding the last window must not.
  QApplication::setQuitOnLastWindowClosed(false);

  Program program(RealPlatform());
  StartProgram();
  return QApplication::exec();
}
