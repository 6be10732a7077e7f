/*
 * Starts a child process for a script's target and, when asked, waits for it. openThroughShell
 * sorts the target into a web address, a program file or another file and starts it through the
 * platform's startProcess with an argument list; with wait set it hands the child to waitFor,
 * which keeps the windows painted and their events handled until the child ends.
 */
#include "system/commands/ShellOpen.h"

#include <filesystem>

#include "app/Engine.h"
#include "app/GameWindows.h"
#include "base/ShiftJis.h"
#include "system/ShellTargets.h"
#include "system/commands/CommandPaths.h"

namespace vx::system_commands {

namespace fs = std::filesystem;

namespace {

// How often the waiting player looks at the child and the window events.
constexpr uint32_t kWaitStepMilliseconds = 15;

bool isProgram(const fs::path& native) {
  std::error_code error;
  auto status = fs::status(native, error);
  if (error || !fs::is_regular_file(status)) return false;
  // Only the owner's execute bit makes a file a program to start directly; any other file goes to
  // xdg-open.
  return (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

void waitFor(Engine& e, platform::ChildProcess& child) {
  // The headless backend's clock is virtual: waiting there is simply blocking.
  if (e.platform.headless()) {
    child.wait();
    return;
  }
  while (child.running()) {
    platform::Event event;
    while (e.platform.pollEvent(event)) handleWindowEvent(e, event);
    presentWindows(e);
    e.platform.sleep(kWaitStepMilliseconds);
  }
}

}  // namespace

bool openThroughShell(Engine& e, std::string_view target, std::string_view parameters, bool wait) {
  const std::string utf8 = sjis::toUtf8(target).value_or(std::string());
  std::unique_ptr<platform::ChildProcess> child;
  if (system::isWebAddress(utf8)) {
    child = e.platform.startProcess("xdg-open", {utf8}, {});
  } else {
    const fs::path native = diskPath(e, target, false);
    std::error_code error;
    // A missing file, or one outside the game folder, is refused before anything starts.
    if (native.empty() || !fs::exists(native, error) || !insideGameFolder(e, native)) return false;
    if (isProgram(native)) {
      auto arguments = system::splitParameters(sjis::toUtf8(parameters).value_or(std::string()));
      // The program runs with its own folder as its working directory.
      child = e.platform.startProcess(native.string(), arguments, native.parent_path().string());
    } else {
      child = e.platform.startProcess("xdg-open", {native.string()}, {});
    }
  }
  if (!child) return false;
  if (wait) waitFor(e, *child);
  return true;
}

}  // namespace vx::system_commands
