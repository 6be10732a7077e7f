// The script commands of image files: frame packs (PACK_ATTACH, PACK_FREE, PACK_INFO)
// and FILE_OP's saving and preloading.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::graphics {

int8_t packAttach(Engine& e);  // slot 109
int8_t packFree(Engine& e);    // slot 110
int8_t packInfo(Engine& e);    // slot 111
int8_t fileOp(Engine& e);      // slot 20

}  // namespace vx::graphics
