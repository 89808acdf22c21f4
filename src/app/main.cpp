#include "app/Program.h"
#include "app/Startup.h"
#include "platform/widgets/RealPlatform.h"
#include "ui/TextScale.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
  // The program decides itself when it ends: hiding the last window must not.
  QApplication::setQuitOnLastWindowClosed(false);
  TextScale::Decide();
  // The web engine lists its start parameters at info level when the home tab
  // first opens; QT_LOGGING_RULES can still turn that on.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

  Program program(RealPlatform());
  StartProgram();
  return QApplication::exec();
}
