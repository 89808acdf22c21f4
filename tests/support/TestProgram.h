#pragma once

#include "TestPlatform.h"
#include "app/Program.h"

#include <memory>

// A fresh program for one test, windows and all (offscreen), on a test
// platform.
class TestProgram : public TestPlatform {
 public:
  explicit TestProgram(Options options = {});
  ~TestProgram();

  Program& program() { return *program_; }

 private:
  std::unique_ptr<Program> program_;
};
