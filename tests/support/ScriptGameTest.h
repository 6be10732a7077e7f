// A test that runs compiled scripts on a headless engine against a game directory of
// its own, collecting the numbers of the messages each run reports. Fixtures derive
// from it, put their pictures into the directory and say how a test's lines become a
// whole script.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/ScriptHarness.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::test {

class ScriptGameTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    h.reset();
    game.reset();
  }

  // The state every case starts from; the default is a fresh engine and game directory
  // on a 64 x 48 screen.
  virtual void reset() { startEngine(64, 48); }
  // Runs a test's lines; the default runs them as the whole script.
  virtual bool run(const std::string& body) { return runScript(body); }

  // A fresh engine on a screen of the given size, on a fresh game directory unless the
  // one in place is to be kept.
  void startEngine(int screenWidth, int screenHeight, bool keepDirectory = false) {
    h.reset();
    if (!keepDirectory || !game) game = std::make_unique<TemporaryGameDirectory>();
    reported.clear();
    h = std::make_unique<script::testing::ScriptHarness>();
    Engine& e = *h->engine;
    game->attach(e);
    ASSERT_TRUE(e.trees.setupScreen(screenWidth, screenHeight));
    e.messages.onReport = [this](int number, std::string_view) { reported.push_back(number); };
  }

  // Compiles the script (a final WAIT added) and runs `frames` frames: the first runs
  // everything up to the script's first WAIT. False when a message ended the run.
  bool runScript(const std::string& script, int frames = 1) {
    if (!h->load(script + "\nWAIT 1\n")) return false;
    h->frames(frames);
    return !h->aborted();
  }
  // One more frame: the script goes on after its next WAIT.
  bool frame() {
    h->frames(1);
    return !h->aborted();
  }

  // Each script, run from a fresh start, must stop with exactly its message.
  struct MessageCase {
    const char* script;
    int message;
  };
  void expectMessages(std::initializer_list<MessageCase> cases) {
    for (const MessageCase& c : cases) {
      SCOPED_TRACE(c.script);
      reset();
      EXPECT_FALSE(run(c.script));
      EXPECT_EQ(reported, std::vector<int>{c.message});
    }
  }

  std::unique_ptr<TemporaryGameDirectory> game;
  std::unique_ptr<script::testing::ScriptHarness> h;
  std::vector<int> reported;
};

}  // namespace vx::test
