#pragma once

// The program's start: creates the splash window, whose load step runs
// hidden, and shows it when that returns, unless the start-up failed and
// the program has ended. The event loop runs after this.
void StartProgram();
