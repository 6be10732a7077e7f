/*
 * Resolves the user's home, executable, data, config and documents folders. An environment value
 * counts only when it is an absolute path; otherwise the passwd entry or the usual folders under
 * home are used. documentsDirectory reads user-dirs.dirs from the config folder and hands its text
 * to documentsFromUserDirs, which parses the XDG_DOCUMENTS_DIR line.
 */
#include "platform/posix/UserPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vx::platform::posix {
namespace {

std::string absoluteEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value && value[0] == '/') return value;
  return {};
}

// Spaces and tabs go at both ends, a carriage return only at the end, for files with CRLF lines.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string homeDirectory() {
  // HOME comes first, then the passwd entry, and "/" last, so the result is never empty.
  if (std::string home = absoluteEnvironment("HOME"); !home.empty()) return home;
  // When 16 KiB cannot hold the passwd strings, getpwuid_r fails and "/" is returned.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return "/";
}

std::string executablePath() {
  std::error_code error;
  // Linux procfs link to the running binary; empty on error.
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string appDataDirectory() {
  if (std::string data = absoluteEnvironment("XDG_DATA_HOME"); !data.empty()) return data;
  return homeDirectory() + "/.local/share";
}

std::string configDirectory() {
  if (std::string config = absoluteEnvironment("XDG_CONFIG_HOME"); !config.empty()) return config;
  return homeDirectory() + "/.config";
}

// Only the first line whose key is XDG_DOCUMENTS_DIR followed by "=" is used; a malformed value
// there returns empty instead of trying later lines.
std::string documentsFromUserDirs(std::string_view fileText, std::string_view home) {
  std::string_view rest = fileText;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    if (line.substr(0, kKey.size()) != kKey) continue;
    line = trim(line.substr(kKey.size()));
    if (line.empty() || line.front() != '=') continue;
    line = trim(line.substr(1));
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return {};
    line = line.substr(1, line.size() - 2);
    std::string value;
    constexpr std::string_view kHome = "$HOME";
    // Only a leading $HOME is expanded; any other value must be an absolute path.
    if (line.substr(0, kHome.size()) == kHome) {
      value = home;
      line.remove_prefix(kHome.size());
    } else if (line.empty() || line.front() != '/') {
      return {};
    }
    for (size_t i = 0; i < line.size(); ++i) {
      // A backslash takes the next character literally; a lone trailing backslash is kept.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
  }
  return {};
}

std::string documentsDirectory() {
  std::string home = homeDirectory();
  std::string config = configDirectory();
  std::ifstream file(config + "/user-dirs.dirs", std::ios::binary);
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    // A user-dirs file is a few hundred bytes; ignore anything absurd.
    std::string content = text.str().substr(0, 1 << 16);
    std::string documents = documentsFromUserDirs(content, home);
    // xdg-user-dirs maps a disabled folder to $HOME itself; that is not a documents folder.
    if (!documents.empty() && documents != home) return documents;
  }
  // Used when the file is missing, has no usable entry, or maps documents to home.
  return home + "/Documents";
}

}  // namespace vx::platform::posix
