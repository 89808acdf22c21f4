/*
 * Flushes the open C streams, then exits with status 0, skipping destructors and exit handlers.
 */
#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

void ProcessEnd::EndProgram() {
  std::fflush(nullptr);
  std::_Exit(0);
}
