// Engine values that scripts read as system variables but whose subsystems (input,
// sound, the GPU renderer) do not exist yet: they write them here when they arrive;
// until then the values keep these defaults. Values the engine already owns (frame,
// clocks, window events, file list, settings) are read from the engine itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::script {

// Keys 0-255 are virtual keys, 384 + 36j + 0..35 joystick j's directions and buttons.
constexpr int kKeyNumbers = 528;

struct HostValues {
  uint8_t directXVersion = 0;
  bool soundWorks = false;
  bool direct3D = false;

  std::array<int64_t, kKeyNumbers> keyCounters{};
  std::array<int64_t, kKeyNumbers> keyPresses{};
  std::array<bool, kKeyNumbers> keyDown{};
  std::array<int64_t, 4> mouseX{};
  std::array<int64_t, 4> mouseY{};

  uint8_t engineFlag = 0;  // SCRIPT_INFO parameter 3
};

}  // namespace vx::script
