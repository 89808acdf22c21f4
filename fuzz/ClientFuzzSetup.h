#pragma once

// What every fuzz target of the client shares: one offscreen application for
// the whole run, with settings folders of its own so the password key and
// the per-user preferences stay out of the user's own; emptied after each
// input, so that none starts from what another chose, and removed at exit.

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz {

inline std::filesystem::path& SettingsFolder() {
  static std::filesystem::path folder;
  return folder;
}

inline void StartClientRun(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  // Never destroyed: at exit, Qt's own statics may already be gone, and a
  // QApplication torn down after them crashes.
  new QApplication(*argc, *argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QTemporaryDir folder;  // 0700, as the runtime folder must be
  folder.setAutoRemove(false);
  SettingsFolder() = folder.path().toStdString();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(SettingsFolder(), ignored);
  });
  qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
}

// After an input's program is gone: every window went with it, and the
// settings folder is empty again.
inline void EndClientInput() {
  if (const qsizetype left = QApplication::topLevelWidgets().size()) {
    fprintf(stderr, "%lld windows outlived their program\n", static_cast<long long>(left));
    abort();
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace fuzz
