// What the player's own options do to a run: end after N frames, feed the headless
// input script, capture presented pictures, answer boxes from the command line.
#pragma once

#include <optional>
#include <string>

#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/InputScript.h"

namespace vx {

class Engine;

// Headless backend options derived from the player's options (box answers).
platform::HeadlessOptions headlessPlatformOptions(const PlayerOptions& options);

class HeadlessRunner {
 public:
  HeadlessRunner(Engine& engine, const PlayerOptions& options);

  // Reads the input script; false with an error text when it cannot be used.
  bool prepare(std::string& error);
  FrameObserver observer();

 private:
  void beforeFrame(uint64_t frame);
  void afterFrame(uint64_t frame, bool presented);
  // Writes window 0's last presented picture as PNG (headless backend only).
  bool capture(const std::string& path);

  Engine& engine_;
  const PlayerOptions& options_;
  std::optional<platform::InputScript> input_;
};

}  // namespace vx
