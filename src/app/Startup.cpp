#include "app/Startup.h"

#include "app/Program.h"
#include "ui/frmStart.h"
#include "core/AtomicFile.h"
#include "ui/Windows.h"

void StartProgram() {
  // What a write killed halfway left beside the files it was replacing.
  for (const char* name : {"config.ini", "News.ini", "VintrelChat.txt"})
    RemoveLeftovers(ProgramFile(QString::fromLatin1(name)));
  ui::Windows& windows = Program::Instance().windows();
  windows.frmStart();
  // A failed start-up unloads the splash before the program ends.
  if (ui::frmStart* splash = windows.Find<ui::frmStart>()) splash->show();
}
