// The debug log: a plain-text file in the game directory that scripts append lines
// to (SYSTEM_COMMAND 52). The first write of a run starts with a dated header (and
// replaces an old log when asked); past 10 MiB every write also warns the author.
//
// Writes take the engine lock so they never interleave with each other or with
// sound work. The log never reports its own write failures.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace vx {
class Engine;
}

namespace vx::devtools {

class DebugLog {
 public:
  static constexpr int64_t kBudgetBytes = 10'485'760;
  static constexpr std::string_view kFileName = "debuglog.txt";

  explicit DebugLog(Engine& engine);

  // Appends `text` and a line feed to the log file `name` in the game directory.
  void write(std::string_view name, bool fresh, std::string_view text);
  // Deletes "debuglog.txt" from the game directory.
  void remove();

  int64_t bytesWritten() const { return bytesWritten_; }
  // The local time used for the header (tests replace it).
  std::function<std::tm()> localTime;

 private:
  std::string pathOf(std::string_view name) const;
  bool append(const std::string& path, std::string_view text);

  Engine& engine_;
  bool firstWrite_ = true;
  int64_t bytesWritten_ = 0;
};

}  // namespace vx::devtools
