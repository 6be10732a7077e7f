// vxtool setting TITLE KEY NAME TYPE VALUE [--config DIR]
//   TYPE: text, expand, multi (texts separated by "|"), dword, qword, binary (hex digits),
//   or "delete" (VALUE ignored) to remove the value. Texts are UTF-8 as given.
#include "vxtool/settings/SettingCommand.h"

#include <charconv>
#include <cstdio>

#include "platform/FileReplacer.h"
#include "platform/posix/UserPaths.h"
#include "system/SettingsStoreFile.h"

namespace vx::tool {

namespace {

// Exit code 2 for a wrong argument count or an unknown TYPE; other failures return 1.
int usage() {
  std::fprintf(stderr,
               "usage: vxtool setting TITLE KEY NAME TYPE VALUE [--config DIR]\n"
               "  TYPE: text expand multi dword qword binary delete\n");
  return 2;
}

// from_chars must consume the whole text and accepts no sign or space. "42" parses, while "+42",
// "-1" and "42 " fail. "4294967296" passes as a qword but exceeds the dword limit.
bool parseNumber(const std::string& text, uint64_t limit, uint64_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && out <= limit;
}

// Two hex digits per byte, in either case: "0aFF" gives bytes 0x0A and 0xFF. An odd length such as
// "abc" fails, and so does a "0x" prefix, because 'x' ends the pair early.
bool parseHex(const std::string& text, std::string& out) {
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    if (error != std::errc() || end != text.data() + i + 2) return false;
    // Bytes are appended, so out must come in empty.
    out += static_cast<char>(value);
  }
  return true;
}

}  // namespace

int runSetting(const Arguments& arguments) {
  std::vector<std::string> plain;
  std::string configDirectory;
  // --config followed by a word may appear anywhere. A trailing "--config" with nothing after it
  // stays a plain argument and makes the count wrong.
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--config" && i + 1 < arguments.size())
      configDirectory = arguments[++i];
    else
      plain.push_back(arguments[i]);
  }
  if (plain.size() != 5) return usage();
  const std::string& title = plain[0];
  auto key = system::canonicalKeyPath(plain[1]);
  if (!key) {
    std::fprintf(stderr, "vxtool setting: '%s' does not start with a registry root name\n",
                 plain[1].c_str());
    return 1;
  }
  // Without --config, the user's config directory is used, and inside it the store file is chosen
  // by title.
  if (configDirectory.empty()) configDirectory = platform::posix::configDirectory();
  const auto file = system::settingsStorePath(configDirectory, title);
  // The store is loaded and checked before VALUE is parsed, so a damaged file is never
  // overwritten.
  auto store = system::loadSettingsStore(file);
  if (!store) {
    std::fprintf(stderr, "vxtool setting: %s is damaged or unreadable; it was left as it is\n",
                 file.c_str());
    return 1;
  }
  system::StoredValue value;
  value.key = *key;
  value.name = plain[2];
  const std::string& type = plain[3];
  const std::string& text = plain[4];
  bool valid = true;
  if (type == "delete") {
    // delete skips value parsing, so VALUE can be any word.
    if (!store->removeValue(value.key, value.name)) {
      std::fprintf(stderr, "vxtool setting: no value '%s' under %s\n", value.name.c_str(),
                   value.key.c_str());
      return 1;
    }
  } else {
    auto kind = system::valueTypeFromName(type);
    if (!kind) return usage();
    value.type = *kind;
    switch (*kind) {
      case system::ValueType::Dword:
        valid = parseNumber(text, 0xFFFFFFFFu, value.number);
        break;
      case system::ValueType::Qword:
        valid = parseNumber(text, UINT64_MAX, value.number);
        break;
      case system::ValueType::Binary:
        valid = parseHex(text, value.bytes);
        break;
      case system::ValueType::MultiText:
        // Texts are separated by NUL bytes: "a|b" becomes "a\0b", with no terminator added after
        // the last text.
        value.bytes = text;
        for (char& c : value.bytes)
          if (c == '|') c = '\0';
        break;
      default:
        // text and expand store VALUE's bytes unchanged.
        value.bytes = text;
    }
    if (!valid) {
      std::fprintf(stderr, "vxtool setting: '%s' is not a %s value\n", text.c_str(), type.c_str());
      return 1;
    }
    store->set(std::move(value));
  }
  // The store is written through the platform's file replacer after both set and delete; the
  // file's path is printed on success.
  auto replacer = platform::createFileReplacer();
  if (!system::saveSettingsStore(file, *store, *replacer).ok()) {
    std::fprintf(stderr, "vxtool setting: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}

}  // namespace vx::tool
