// Engine values that scripts read as system variables but whose subsystems (sound,
// the GPU renderer) do not exist yet: they write them here when they arrive; until then the values
// keep these defaults. Values the engine already owns (frame, clocks, window events, file list,
// settings) are read from the engine itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::script {

struct HostValues {
  uint8_t directXVersion = 0;
  bool soundWorks = false;
  bool direct3D = false;

  uint8_t engineFlag = 0;  // SCRIPT_INFO parameter 3
};

}  // namespace vx::script
