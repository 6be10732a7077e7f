// The bundled demo game played headless, frame by frame, for the tests that compare
// what it shows with golden captures. It runs the demo as the build compiled it
// (build/games/demo); a copy in a temporary folder serves runs that write files
// (saves), so the build's copy stays as built.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::test {

class HeadlessDemo {
 public:
  enum class Where { Build, TemporaryCopy };
  explicit HeadlessDemo(Where where = Where::Build);
  ~HeadlessDemo();

  // Start-up; fails with the player's message.
  ::testing::AssertionResult start();
  // Runs frames until `frame` frames have run since start-up; fails with the message
  // that ended the run.
  ::testing::AssertionResult runTo(int frame);
  // The last presented frame (made opaque, as a window shows it) against the golden.
  ::testing::AssertionResult matchesGolden(const std::string& goldenRelativePath);

  Engine& engine() { return *engine_; }
  const std::string& gameDirectory() const { return directory_; }
  // The message boxes shown so far (their texts as the headless backend logs them).
  const std::vector<std::string>& boxes() const { return boxes_; }

 private:
  std::unique_ptr<TemporaryGameDirectory> copy_;
  std::string directory_;
  std::vector<std::string> boxes_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<Engine> engine_;
  InstanceLocks locks_;
  bool started_ = false;
  int frame_ = 0;
};

}  // namespace vx::test
