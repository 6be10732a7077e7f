/*
 * Picks the first table row whose extension ends the name, so "A.PNG" gives Png; otherwise Other.
 */
#include "resources/DataKind.h"

#include "base/AsciiCase.h"

namespace vx::resources {

DataKind kindFromName(std::string_view name) {
  for (const auto& row : kKindExtensions)
    if (endsWithIgnoreCase(name, row.extension)) return row.kind;
  return DataKind::Other;
}

}  // namespace vx::resources
