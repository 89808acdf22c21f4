#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "platform/HeapReturn.h"
#include "platform/widgets/RealPlatform.h"
#include "ui/TextScale.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char* argv[]) {
  ReturnLargeBlocksWhenFreed();
  // Before the application, which needs a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> code = AnswerCommandLine(arguments)) return *code;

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
