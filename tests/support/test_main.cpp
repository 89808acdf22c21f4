#ifdef VINTREL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;  // creating a widget here aborts the test
#endif
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test process gets a config folder of its own, so the per-user
// settings and the password key never touch the user's folders, and parallel
// tests never share them.
int main(int argc, char** argv) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", config.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", config.path().toLocal8Bit());  // QTemporaryDir is 0700, as the runtime folder must be
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  TestApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
#ifdef VINTREL_TEST_WIDGETS
  QApplication::setQuitOnLastWindowClosed(false);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
