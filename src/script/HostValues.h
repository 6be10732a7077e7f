// Engine values that scripts read as system variables but that other subsystems
// own (frame counter, input, window requests, file list, clocks). Those subsystems
// write them here; until a subsystem exists its values keep these defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::script {

// Keys 0-255 are virtual keys, 384 + 36j + 0..35 joystick j's directions and buttons.
constexpr int kKeyNumbers = 528;

struct HostValues {
  std::array<int64_t, 16> startTime{};  // local date/time fields taken at start-up
  uint8_t directXVersion = 0;
  bool soundWorks = false;
  bool direct3D = false;
  int64_t saveLocation = 0;
  int64_t settingsWord10 = 0;

  std::array<int64_t, kKeyNumbers> keyCounters{};
  std::array<int64_t, kKeyNumbers> keyPresses{};
  std::array<bool, kKeyNumbers> keyDown{};
  std::array<int64_t, 4> mouseX{};
  std::array<int64_t, 4> mouseY{};
  int64_t lastKeyDown = 0;
  int64_t lastMouseButton = 0;

  int64_t maximiseRequest = 0;
  int64_t minimiseRequest = 0;
  int64_t closeRequest = 0;
  int64_t captionDoubleClick = 0;
  int64_t menuCommand = 0;

  std::vector<std::string> fileList;
  int64_t fileListCount = 0;

  // Current directories of the layer, sound and menu trees (the task tree's is ours).
  std::string layerDirectory = "W0";
  std::string soundDirectory = "S0";
  std::string menuDirectory = "M0";
  std::string appDataDirectory;
  std::string documentsDirectory;

  uint8_t engineFlag = 0;  // SCRIPT_INFO parameter 3
  // The main window's logical size (range classes 26 and 27).
  int64_t screenWidth = 640;
  int64_t screenHeight = 480;
};

}  // namespace vx::script
