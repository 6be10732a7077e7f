// The Windows face names games ask for, each standing for installed faces of the same
// kind (fixed pitch for fixed pitch, proportional for proportional). One table; the
// font list offers every alias whose stand-in is installed, before the installed
// families themselves.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vx::text {

struct FontAlias {
  std::string_view windowsName;              // UTF-8
  std::array<std::string_view, 3> standIns;  // installed family names, first found wins
  uint8_t pitch;                             // as the font list reports it: 0 fixed, 1 proportional
  uint8_t script;                            // 0 Japanese, 1 other
};

std::span<const FontAlias> fontAliases();

}  // namespace vx::text
