/*
 * Turns the command line into PlayerOptions in one pass. Each recognised option is consumed, with
 * its value where it takes one. Every other argument, an unknown option too, is kept in order as a
 * game argument. Paths given to the player are made absolute here, while the directory the command
 * ran from is still current. Any malformed value stops the parse with a message in error.
 */
#include "app/PlayerOptions.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace vx {

const char* const kPlayerUsage =
    "usage: vxplay [--game DIR] [--headless] [--frames N] [--capture N:FILE.png]\n"
    "              [--input FILE] [--answer ok|cancel|yes|no] [--audio-out FILE.wav]\n"
    "              [--dev] [--compiler FILE]\n"
    "              [GAME ARGUMENTS...]\n";

namespace {

// Start-up makes the game directory current, so a path the user typed is tied to the
// directory the command was run from while that is still the current one.
std::string fromWhereRun(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // If the path cannot be resolved it is kept as typed.
  return ec ? path : absolute.string();
}

bool parseCount(const std::string& text, uint64_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12x", an empty text, "-1" and a value beyond uint64_t all
  // fail.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<PlayerOptions> parsePlayerOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
  PlayerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Steps i onto the value so the loop does not read it again as an option; returns nullptr when
    // the option is the last argument.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= arguments.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    if (a == "--game") {
      auto v = value("--game");
      if (!v) return std::nullopt;
      options.gameDirectory = *v;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames") {
      auto v = value("--frames");
      uint64_t n;
      if (!v) return std::nullopt;
      if (!parseCount(*v, n)) {
        error = "--frames needs a number, not '" + *v + "'";
        return std::nullopt;
      }
      options.frameLimit = n;
    } else if (a == "--capture") {
      auto v = value("--capture");
      if (!v) return std::nullopt;
      // The first colon splits, so "5:C:/shots/a.png" gives frame 5 and path "C:/shots/a.png";
      // "5:" and ":a.png" are refused.
      size_t colon = v->find(':');
      CaptureRequest c;
      if (colon == std::string::npos || !parseCount(v->substr(0, colon), c.frame) ||
          colon + 1 == v->size()) {
        error = "--capture needs FRAME:FILE.png, not '" + *v + "'";
        return std::nullopt;
      }
      c.path = fromWhereRun(v->substr(colon + 1));
      options.captures.push_back(c);
    } else if (a == "--input") {
      auto v = value("--input");
      if (!v) return std::nullopt;
      options.inputScript = fromWhereRun(*v);
    } else if (a == "--answer") {
      auto v = value("--answer");
      if (!v) return std::nullopt;
      // rfind from position 0 tests for a text: prefix.
      if (*v != "ok" && *v != "cancel" && *v != "yes" && *v != "no" && v->rfind("text:", 0) != 0) {
        error = "--answer takes ok, cancel, yes, no or text:TEXT, not '" + *v + "'";
        return std::nullopt;
      }
      options.boxAnswers.push_back(*v);
    } else if (a == "--audio-out") {
      auto v = value("--audio-out");
      if (!v) return std::nullopt;
      options.audioOut = fromWhereRun(*v);
    } else if (a == "--dev") {
      options.development.forced = true;
    } else if (a == "--compiler") {
      auto v = value("--compiler");
      if (!v) return std::nullopt;
      options.development.compiler = fromWhereRun(*v);
    } else if (a == "--help") {
      // The help marker lets the caller print the usage and tell a help request from a real error.
      error = "help";
      return std::nullopt;
    } else {
      options.gameArguments.push_back(a);
    }
  }
  return options;
}

}  // namespace vx
