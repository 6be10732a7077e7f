// The record every node of the menu tree "M0" carries, sets and leaves alike: what a
// menu built from the node's set shows for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/ObjectTree.h"

namespace vx::menus {

struct MenuItem final : NodeRecord {
  // The label buffer holds 260 bytes and a terminator; longer texts are cut there.
  static constexpr size_t kTextBytes = 260;

  std::string text;       // CP932; empty makes the item a separator
  uint8_t shown = 1;      // 0 leaves the item out of every menu built from its set
  int16_t enabled = 256;  // 0 greys and disables the item
  int32_t checked = 0;    // exactly 1 shows a check mark
  int64_t command = 0;    // the low 32 bits become the item's command identifier

  void setText(std::string_view cp932);
};

inline MenuItem* menuItemOf(const ObjectNode* node) {
  return node ? dynamic_cast<MenuItem*>(node->record) : nullptr;
}

}  // namespace vx::menus
