#ifdef VINTREL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;  // creating a widget here aborts the test
#endif
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

void UseConfigFolder(const QString& path) {
  qputenv("XDG_CONFIG_HOME", path.toLocal8Bit());
  qputenv("XDG_DATA_HOME", path.toLocal8Bit());
  // QSettings works out its folders once per process.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

// Each test starts from settings of its own too, so several tests run in one
// process give what one test per process gives.
class ConfigFolderPerTest final : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    folder_.emplace();
    UseConfigFolder(folder_->path());
  }
  void OnTestEnd(const testing::TestInfo&) override { folder_.reset(); }

  std::optional<QTemporaryDir> folder_;
};

}  // namespace

// Every test process gets a config folder of its own, so the per-user
// settings and the password key never touch the user's folders, and parallel
// tests never share them.
int main(int argc, char** argv) {
  QTemporaryDir config;
  UseConfigFolder(config.path());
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
  testing::UnitTest::GetInstance()->listeners().Append(new ConfigFolderPerTest);
  return RUN_ALL_TESTS();
}
