// The debug log: a plain-text file in the game directory that scripts append lines
// to (SYSTEM_COMMAND 52). The first write of a run starts with a dated header (and
// replaces an old log when asked); past 10 MiB every write also warns the author.
//
// Locking: the log has locks of its own. stateLock_ guards the first-write flag and
// the byte count while a write's text is put together; the writer then takes
// fileLock_ before it lets stateLock_ go, so the file receives the writes in the
// order they were put together (the first write's header comes first) and writes
// from several threads never interleave. Only other log writes wait on the file.
// The log never reports its own write failures.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vx {
class MessageSink;
}

namespace vx::devtools {

class DebugLog {
 public:
  static constexpr int64_t kBudgetBytes = 10'485'760;
  static constexpr std::string_view kFileName = "debuglog.txt";

  // `gameDirectory` is the game directory's real path (read at each write, since
  // start-up fills it in after the log exists); the over-budget warning goes to `sink`.
  DebugLog(const std::string& gameDirectory, MessageSink& sink);

  // Appends `text` and a line feed to the log file `name` in the game directory.
  void write(std::string_view name, bool fresh, std::string_view text);
  // Deletes "debuglog.txt" from the game directory.
  void remove();

  int64_t bytesWritten() const;
  // The local time used for the header (tests replace it).
  std::function<std::tm()> localTime;

 private:
  std::string pathOf(std::string_view name) const;

  const std::string& gameDirectory_;
  MessageSink& sink_;
  mutable std::mutex stateLock_;
  std::mutex fileLock_;
  bool firstWrite_ = true;
  int64_t bytesWritten_ = 0;
};

}  // namespace vx::devtools
