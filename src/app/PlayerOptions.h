// The player's own command-line options. They are taken out of the command line;
// what remains forms the game's argument table (so "vxplay /info" still reaches
// the game as argument 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/DevelopmentMode.h"

namespace vx {

struct CaptureRequest {
  uint64_t frame = 0;  // presented after this frame number (1 = the first frame)
  std::string path;    // PNG file
};

struct PlayerOptions {
  std::string gameDirectory;             // --game DIR (empty: find it)
  bool headless = false;                 // --headless
  std::optional<uint64_t> frameLimit;    // --frames N: end like a close by the program
  std::vector<CaptureRequest> captures;  // --capture N:FILE.png (repeatable)
  std::string inputScript;               // --input FILE
  std::vector<std::string>
      boxAnswers;                  // --answer ok|cancel|yes|no|text:TEXT (repeatable, in order)
  std::string audioOut;            // --audio-out FILE.wav
  DevelopmentOptions development;  // --dev, --compiler FILE
  std::vector<std::string> gameArguments;
};

// Parses argv[1..]; on a bad option returns nullopt and sets error.
std::optional<PlayerOptions> parsePlayerOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

extern const char* const kPlayerUsage;

}  // namespace vx
