// Save file names as scripts give them: a bare name in the save folder, at most 32
// bytes, with ".sd" added when missing.
#pragma once

#include <string>
#include <string_view>

#include "save/SaveFailure.h"

namespace vx::save {

inline constexpr size_t kMaxNameBytes = 32;

// ASCII capitals lowered and "/" turned into "\" (two-byte characters untouched);
// then 102160 when longer than 32 bytes, 102150 when it names a folder. `fileName`
// gets the name with ".sd" (any case counts as present).
SaveFailure checkSaveName(std::string_view given, std::string_view commandName,
                          std::string& fileName);

}  // namespace vx::save
