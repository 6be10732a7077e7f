// "vxbin\vxcfg.vbn": the game's compiled configuration (screen, title, options).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/format/FormatCommon.h"

namespace vx::script::format {

struct GameConfigFile {
  int32_t width = 640;  // 0 with height 0 = desktop size
  int32_t height = 480;
  uint8_t windowShown = 1;
  std::array<uint8_t, 8> imageExtensions{1, 2, 3, 4, 6, 5, 0, 0};  // .png .bmp .jpg .gif .webp .psb
  std::array<uint8_t, 4> soundExtensions{1, 2, 0, 0};              // .ogg .wav
  int32_t frameThread = 0;
  uint8_t debugMode = 0;
  uint8_t soundMode = 1;
  uint8_t resizable = 0;
  uint8_t frameStyle = 1;  // a captioned main window unless a game asks for none
  int32_t reserved60 = 0;
  uint8_t sourceOrder = 0;
  uint8_t sourceOrder2 = 0;
  std::string title;  // CP932, at most 128 bytes for the player to accept it
};

std::vector<uint8_t> encodeGameConfig(const GameConfigFile& config);
DecodeStatus decodeGameConfig(std::span<const uint8_t> bytes, GameConfigFile& out);

}  // namespace vx::script::format
