// The script commands of image files: frame packs (PACK_ATTACH, PACK_FREE, PACK_INFO)
// and FILE_OP's saving and preloading.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::graphics {

int8_t packAttach(Engine& e);
int8_t packFree(Engine& e);
int8_t packInfo(Engine& e);
int8_t fileOp(Engine& e);

}  // namespace vx::graphics
