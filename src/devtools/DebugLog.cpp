#include "devtools/DebugLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/LocalTime.h"
#include "base/ShiftJis.h"
#include "messages/MessageSink.h"

namespace vx::devtools {

namespace {

constexpr const char* kHeaderFormat =
    "//----------------------------------------------------------------------------\n"
    "//■%02d/%02d/%02d time=%02d:%02d:%02d\n"
    "//----------------------------------------------------------------------------";
constexpr const char* kOverBudgetUtf8 =
    "log が 10MB を超えました。\n\nこのまま続けていくと動作が遅くなっていく可能性があります。\n\n"
    "\t\t\t\t\t\t\t\t\t%s を削除していただくか、\n別の場所に待避させてください。";

std::tm systemLocalTime() {
  return localCalendarTime(std::time(nullptr));
}

std::string headerLine(const std::tm& t) {
  char header[512];
  std::string headerFormat = sjis::fromUtf8(kHeaderFormat).value_or(kHeaderFormat);
  std::snprintf(header, sizeof header, headerFormat.c_str(), t.tm_year % 100, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return header;
}

std::string overBudgetWarning(std::string_view name) {
  std::string format = sjis::fromUtf8(kOverBudgetUtf8).value_or(kOverBudgetUtf8);
  size_t at = format.find("%s");
  return format.substr(0, at) + std::string(name) + format.substr(at + 2);
}

}  // namespace

DebugLog::DebugLog(const std::string& gameDirectory, MessageSink& sink)
    : localTime(systemLocalTime), gameDirectory_(gameDirectory), sink_(sink) {}

std::string DebugLog::pathOf(std::string_view name) const {
  // The game directory's real path; the name is ours and plain ASCII.
  std::string dir = gameDirectory_;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

int64_t DebugLog::bytesWritten() const {
  std::lock_guard lock(stateLock_);
  return bytesWritten_;
}

void DebugLog::write(std::string_view name, bool fresh, std::string_view text) {
  const std::string path = pathOf(name);
  // Each line goes out with its line feed; the header and the warning are lines too.
  std::string chunk;
  bool replaceOld = false;
  std::string warning;
  std::unique_lock state(stateLock_);
  if (firstWrite_) {
    replaceOld = fresh;
    chunk = headerLine(localTime()) + '\n';
    firstWrite_ = false;
  }
  chunk.append(text);
  chunk += '\n';
  // The count runs ahead of the file by this write; a failed write is not reported
  // and the budget only decides when the author is warned.
  bytesWritten_ += static_cast<int64_t>(chunk.size());
  if (bytesWritten_ >= kBudgetBytes) {
    warning = overBudgetWarning(name);
    bytesWritten_ += static_cast<int64_t>(warning.size()) + 1;
    chunk += warning;
    chunk += '\n';
  }
  {
    // The file lock is taken before the state lock goes, so writes reach the file in
    // the order their texts were put together: the first write's header (and the
    // removal of an old log) cannot fall behind a second writer's line.
    std::lock_guard lock(fileLock_);
    state.unlock();
    if (replaceOld) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  if (!warning.empty()) sink_.showBox("", warning);
}

void DebugLog::remove() {
  std::lock_guard lock(fileLock_);
  std::error_code ignored;
  std::filesystem::remove(pathOf(kFileName), ignored);
}

}  // namespace vx::devtools
