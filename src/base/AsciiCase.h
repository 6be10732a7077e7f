// Comparisons that fold ASCII letters only and take every other byte as it is: file
// extensions and other ASCII suffixes of names held in code page 932 or UTF-8.
#pragma once

#include <string_view>

namespace vx {

// True when `text` ends in `suffix`, ASCII letters compared without case.
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix);

}  // namespace vx
