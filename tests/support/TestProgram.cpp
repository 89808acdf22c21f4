/*
 * Hands the platform bundle to the program and, at the end, destroys the program before running
 * the deletions it left pending.
 */
#include "TestProgram.h"

TestProgram::TestProgram(Options options)
    : TestPlatform(options), program_(std::make_unique<Program>(takePlatform())) {}

TestProgram::~TestProgram() {
  program_.reset();
  RunDeferredDeletes();
}
