#include "devtools/DebugLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/Engine.h"
#include "base/ShiftJis.h"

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
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);
  return t ? *t : std::tm{};
}

}  // namespace

DebugLog::DebugLog(Engine& engine) : localTime(systemLocalTime), engine_(engine) {}

std::string DebugLog::pathOf(std::string_view name) const {
  // The game directory's real path; the name is ours and plain ASCII.
  std::string dir = engine_.process.gameDirectoryNative;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(name);
}

bool DebugLog::append(const std::string& path, std::string_view text) {
  std::lock_guard lock(engine_.engineLock);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\n');
  bytesWritten_ += static_cast<int64_t>(text.size()) + 1;
  return true;
}

void DebugLog::write(std::string_view name, bool fresh, std::string_view text) {
  std::string path = pathOf(name);
  if (firstWrite_) {
    if (fresh) {
      std::lock_guard lock(engine_.engineLock);
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
    std::tm t = localTime();
    char header[512];
    std::string headerFormat = sjis::fromUtf8(kHeaderFormat).value_or(kHeaderFormat);
    std::snprintf(header, sizeof header, headerFormat.c_str(), t.tm_year % 100, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    append(path, header);
    firstWrite_ = false;
  }
  append(path, text);
  if (bytesWritten_ >= kBudgetBytes) {
    std::string format = sjis::fromUtf8(kOverBudgetUtf8).value_or(kOverBudgetUtf8);
    std::string warning;
    size_t at = format.find("%s");
    warning = format.substr(0, at) + std::string(name) + format.substr(at + 2);
    append(path, warning);
    engine_.messages.showBox("", warning);
  }
}

void DebugLog::remove() {
  std::lock_guard lock(engine_.engineLock);
  std::error_code ignored;
  std::filesystem::remove(pathOf(kFileName), ignored);
}

}  // namespace vx::devtools
