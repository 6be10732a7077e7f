#include "app/menus/MenuItem.h"

#include "base/ShiftJis.h"

namespace vx::menus {

void MenuItem::setText(std::string_view cp932) {
  // Cut at the buffer's size without leaving half of a double-byte character.
  size_t end = 0;
  while (end < cp932.size()) {
    const size_t next = end + sjis::charLength(cp932, end);
    if (next > kTextBytes) break;
    end = next;
  }
  text.assign(cp932.substr(0, end));
}

}  // namespace vx::menus
