/*
 * Answers desktop questions on a freedesktop system: free disk space through statvfs, root rights
 * through the effective uid, and the default program for a file. programOutput runs a child with
 * posix_spawn, pipes its standard output back, sends its standard error to /dev/null, and reads
 * under one deadline. associatedProgram calls it twice with xdg-mime to get the MIME type and then
 * the default desktop entry id. It then searches the XDG application folders for that entry and
 * pulls the program out of its text with programOfDesktopEntry.
 */
#include "platform/posix/DesktopQueries.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vx::platform::posix {

namespace {

// Monotonic time keeps deadlines unaffected by wall-clock changes; e.g. 3 s and 250000000 ns give
// 3250.
int64_t nowMilliseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// Only trailing newlines, carriage returns and spaces go, so an xdg-mime answer "text/plain\n"
// becomes "text/plain"; leading blanks stay.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

// The folders that hold desktop entries, most personal first.
std::vector<std::filesystem::path> applicationFolders() {
  std::vector<std::filesystem::path> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share/applications, and neither is
  // added when HOME is also not absolute.
  if (dataHome && dataHome[0] == '/')
    folders.emplace_back(std::filesystem::path(dataHome) / "applications");
  else if (home && home[0] == '/')
    folders.emplace_back(std::filesystem::path(home) / ".local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  // Empty and relative parts are dropped, e.g. "/opt/share::rel:/usr/share" yields two folders.
  std::string dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
  std::stringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty() && dir[0] == '/')
      folders.emplace_back(std::filesystem::path(dir) / "applications");
  return folders;
}

}  // namespace

std::optional<uint64_t> freeDiskBytes(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts blocks free to unprivileged users; e.g. 1000 blocks of 4096 bytes give
  // 4096000.
  return uint64_t{info.f_bavail} * uint64_t{info.f_frsize};
}

bool isAdministrator() {
  return ::geteuid() == 0;
}

std::optional<std::string> programOutput(const std::string& program,
                                         const std::vector<std::string>& arguments, size_t maxBytes,
                                         int timeoutMilliseconds) {
  int pipeEnds[2];
  // O_CLOEXEC keeps both ends out of the child; dup2 onto stdout gives it a copy without that
  // flag.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // A name without a slash is searched in PATH; one with a slash is used as a path.
  int started = program.find('/') == std::string::npos
                    ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (started != 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string output;
  bool complete = false;
  // One deadline covers all polls and reads, so the total wait is bounded, not each read.
  const int64_t deadline = nowMilliseconds() + timeoutMilliseconds;
  for (;;) {
    const int64_t left = deadline - nowMilliseconds();
    if (left <= 0) break;
    pollfd reading{pipeEnds[0], POLLIN, 0};
    int ready = ::poll(&reading, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // Zero means the time ran out and negative another error; both leave complete false.
    if (ready <= 0) break;
    char buffer[4096];
    ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file is the only way complete becomes true; a read error ends incomplete.
      complete = n == 0;
      break;
    }
    // Data past maxBytes is still drained and dropped so the child is not stalled on a full pipe;
    // e.g. maxBytes 4096 and 10000 bytes written return the first 4096.
    if (output.size() < maxBytes)
      output.append(buffer, std::min(static_cast<size_t>(n), maxBytes - output.size()));
  }
  ::close(pipeEnds[0]);
  if (!complete) ::kill(pid, SIGKILL);
  int status = 0;
  // The child is always reaped, killed or not, so no zombie is left.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output counts only after end of file and a normal exit with status 0.
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::string programOfDesktopEntry(const std::string& entryText) {
  std::stringstream lines(entryText);
  bool inEntry = false;
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    if (!line.empty() && line[0] == '[') {
      // Any other group header turns inEntry off, so Exec lines in action groups are ignored.
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry || line.rfind("Exec=", 0) != 0) continue;
    std::string command = line.substr(5);
    // The program is the first word; a quoted one may hold spaces.
    if (!command.empty() && command[0] == '"') {
      size_t end = command.find('"', 1);
      // An unterminated quote gives an empty program.
      return end == std::string::npos ? std::string() : command.substr(1, end - 1);
    }
    // e.g. "Exec=viewer %U" gives "viewer"; a command without a space is returned whole.
    return command.substr(0, command.find(' '));
  }
  return {};
}

std::string associatedProgram(const std::string& file) {
  constexpr size_t kMaxAnswer = 4096;
  constexpr int kTimeout = 5000;
  auto type = programOutput("xdg-mime", {"query", "filetype", file}, kMaxAnswer, kTimeout);
  if (!type || trimmed(*type).empty()) return {};
  auto entry =
      programOutput("xdg-mime", {"query", "default", trimmed(*type)}, kMaxAnswer, kTimeout);
  if (!entry) return {};
  std::string name = trimmed(*entry);
  // A desktop entry id is a plain file name; anything else is not looked up.
  if (name.empty() || name.find('/') != std::string::npos) return {};
  // Personal folders come first, so their entry wins over a system one with the same id; an entry
  // without a usable Exec line falls through to the next folder.
  for (const auto& folder : applicationFolders()) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in) continue;
    std::string text;
    text.resize(1 << 16);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // At most 64 KiB of each entry is read; gcount trims the string to what arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    std::string program = programOfDesktopEntry(text);
    if (!program.empty()) return program;
  }
  // When no folder yields a program, the entry id itself is the answer, e.g. "viewer.desktop".
  return name;
}

}  // namespace vx::platform::posix
