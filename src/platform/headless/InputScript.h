// Scripted input for headless runs: a small text file naming, per frame number, the
// events the headless backend should deliver. The format is described in
// docs/headless.md; in short, one event per line:
//
//   FRAME [window N] EVENT ARGS...      e.g.  10 key down RETURN
//                                             12 mouse move 100 200
//                                             12 mouse down left
//
// Parsing checks every line and reports the first bad one as
// "input script line N: ..."; garbage never crashes it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform {

class InputScript {
 public:
  // Parses a whole script. On failure returns nullopt and sets `error`.
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  // Reads and parses a file (at most 16 MiB); errors name the file.
  static std::optional<InputScript> load(const std::string& path, std::string& error);

  // The events of one frame, in the order of their lines (empty when none).
  const std::vector<Event>& eventsForFrame(uint64_t frame) const;
  // The highest frame number that has events (0 for an empty script).
  uint64_t lastFrame() const;
  size_t eventCount() const { return count_; }
  bool empty() const { return frames_.empty(); }

 private:
  std::map<uint64_t, std::vector<Event>> frames_;
  size_t count_ = 0;
};

}  // namespace vx::platform
