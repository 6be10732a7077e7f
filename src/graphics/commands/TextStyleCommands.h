// TEXT_STYLE (slot 26) edits one of the eight text style slots; TEXT_INFO (slot 27)
// reads the text-state record, the font list or the measured size of a text.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::graphics {

int8_t textStyle(Engine& e);
int8_t textInfo(Engine& e);

}  // namespace vx::graphics
