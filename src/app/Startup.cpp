#include "app/Startup.h"

#include "app/Program.h"
#include "app/frmStart.h"
#include "ui/Windows.h"

void StartProgram() {
  ui::Windows& windows = Program::instance().windows();
  windows.frmStart();
  // A failed start-up unloads the splash before the program ends.
  if (ui::frmStart* splash = windows.find<ui::frmStart>()) splash->show();
}
