/*
 * Reads the configuration text line by line into a GameConfig that starts from its defaults: each
 * 'key = value' line sets one field. Every malformed line, bad value or unknown key is reported,
 * and parsing goes on with the next line. A bad value leaves its field as it was, and a key given
 * twice keeps its last good value. The screen size is checked once, after every line has been
 * read.
 */
#include "vxtool/compiler/GameConfig.h"

#include <cstdlib>
#include <sstream>

#include "base/ShiftJis.h"
#include "script/format/FormatCommon.h"
#include "vxtool/compiler/ScriptCompiler.h"

namespace vx::compiler {

namespace {

// Strips spaces and tabs only, at both ends; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits on any whitespace, so repeated blanks yield no empty words.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

GameConfig parseGameConfig(const std::string& name, const std::string& text,
                           Diagnostics& diagnostics) {
  GameConfig config;
  auto& c = config.compiled;
  auto lines = splitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    // Everything from the first '//' on is dropped, even inside a value, so no value can hold
    // '//'.
    if (size_t hash = line.find("//"); hash != std::string::npos) line.resize(hash);
    if (trim(line).empty()) continue;
    int lineNumber = int(n + 1);
    // The split is at the first '=', so a value may itself contain '='.
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      diagnostics.error(name, {lineNumber, 1}, "expected 'key = value'");
      continue;
    }
    std::string key = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    // The 1-based column of the value's first non-blank character, where value errors point.
    int valueColumn = int(line.find_first_not_of(" \t", eq + 1) + 1);
    auto bad = [&](const std::string& why) {
      diagnostics.error(name, {lineNumber, valueColumn}, why);
    };
    // strtoll with base 0 accepts decimal, 0x hexadecimal and leading-0 octal, so "0x100" and
    // "256" give the same width; the whole value must be consumed, and an empty value or one
    // outside lo..hi is reported and leaves `out` untouched.
    auto integer = [&](int64_t lo, int64_t hi, int64_t& out) {
      char* end = nullptr;
      long long v = std::strtoll(value.c_str(), &end, 0);
      if (value.empty() || *end || v < lo || v > hi) {
        bad("'" + key + "' takes a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi));
        return false;
      }
      out = v;
      return true;
    };
    int64_t v = 0;
    if (key == "title") {
      // The 128 limit counts Shift-JIS bytes after conversion, not UTF-8 characters.
      auto converted = sjis::fromUtf8(value);
      if (!converted)
        bad("the title holds a character that Shift-JIS cannot represent");
      else if (converted->size() > 128)
        bad("the title is longer than 128 bytes in Shift-JIS");
      else
        c.title = *converted;
    } else if (key == "title_code") {
      if (!script::format::isValidTitleCode(value))
        bad("a title code is 1 to 32 ASCII letters, digits or '_'");
      else
        config.titleCode = value;
    } else if (key == "width") {
      if (integer(0, 8192, v)) c.width = int32_t(v);
    } else if (key == "height") {
      if (integer(0, 8192, v)) c.height = int32_t(v);
    } else if (key == "window_shown") {
      if (integer(0, 1, v)) c.windowShown = uint8_t(v);
    } else if (key == "frame_thread") {
      if (integer(0, 1, v)) c.frameThread = int32_t(v);
    } else if (key == "debug") {
      if (integer(0, 1, v)) c.debugMode = uint8_t(v);
    } else if (key == "sound_mode") {
      if (integer(0, 2, v)) c.soundMode = uint8_t(v);
    } else if (key == "resizable") {
      if (integer(0, 1, v)) c.resizable = uint8_t(v);
    } else if (key == "frame_style") {
      if (integer(0, 255, v)) c.frameStyle = uint8_t(v);
    } else if (key == "source_order") {
      if (integer(0, 255, v)) c.sourceOrder = uint8_t(v);
    } else if (key == "source_order2") {
      if (integer(0, 255, v)) c.sourceOrder2 = uint8_t(v);
    } else if (key == "header_value") {
      if (integer(INT32_MIN, INT32_MAX, v)) config.headerValue = int32_t(v);
    } else if (key == "image_extensions" || key == "sound_extensions") {
      static const char* const kImages[] = {"png", "bmp", "jpg", "gif", "psb", "webp"};
      static const char* const kSounds[] = {"ogg", "wav"};
      bool images = key == "image_extensions";
      auto list = words(value);
      // Each listed word becomes the 1-based position of its name in the matching table, so "jpg
      // png" gives codes 3 and 1, with zero in the remaining slots.
      size_t capacity = images ? 7 : 2;
      if (list.size() > capacity) {
        bad("at most " + std::to_string(capacity) + " extensions");
        continue;
      }
      std::array<uint8_t, 8> codes{};
      bool ok = true;
      for (size_t k = 0; k < list.size(); ++k) {
        uint8_t code = 0;
        size_t count = images ? std::size(kImages) : std::size(kSounds);
        for (size_t e = 0; e < count; ++e)
          if (list[k] == (images ? kImages[e] : kSounds[e])) code = uint8_t(e + 1);
        // Every unknown word is reported, not just the first; the whole list is then dropped,
        // leaving the earlier extension setting unchanged.
        if (!code) {
          bad("unknown extension '" + list[k] + "'");
          ok = false;
        }
        codes[k] = code;
      }
      if (!ok) continue;
      if (images)
        std::copy(codes.begin(), codes.end(), c.imageExtensions.begin());
      else
        std::copy(codes.begin(), codes.begin() + 4, c.soundExtensions.begin());
    } else if (key == "scripts") {
      // Replaces any earlier 'scripts' line; compileGame matches these names exactly against
      // source file names.
      config.scripts = words(value);
    } else if (key == "editor") {
      // The author's editor: read by the player's development mode, not compiled.
    } else {
      // Unknown keys point at column 1 rather than at the value.
      diagnostics.error(name, {lineNumber, 1}, "unknown setting '" + key + "'");
    }
  }
  bool desktop = c.width == 0 && c.height == 0;
  if (!desktop && (c.width < 128 || c.height < 16))
    diagnostics.error(name, {1, 1}, "the screen is 0 x 0 (desktop size) or at least 128 x 16");
  return config;
}

}  // namespace vx::compiler
