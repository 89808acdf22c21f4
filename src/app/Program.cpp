#include "app/Program.h"

#include "chat/modText.h"
#include "core/Framing.h"
#include "platform/ProgramFolder.h"
#include "ui/Windows.h"

namespace {
Program* current = nullptr;
}

Program::Program(Platform platform) : platform_(std::move(platform)) {
  Q_ASSERT_X(!current, "Program", "only one program at a time");
  current = this;
  windows_ = std::make_unique<ui::Windows>();
  modText::WatchUnsendableText();
}

Program::~Program() {
  Framing::SetUnsendableNotice({});
  windows_.reset();
  current = nullptr;
}

Program& Program::instance() {
  Q_ASSERT_X(current, "Program::instance", "no program");
  return *current;
}

bool Program::exists() { return current != nullptr; }

QString ProgramFile(const QString& relative) {
  const Platform& platform = Program::instance().platform();
  return ProgramFolderFile({platform.programFolder, platform.shippedFolder}, relative);
}
