#pragma once

// Ends the program at once: no window's teardown runs.
class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  virtual void EndProgram() = 0;
};

class ProcessEnd final : public ProgramEnd {
 public:
  void EndProgram() override;
};
