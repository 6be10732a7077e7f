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
// FILE_OP's picture steps, called by FILE_OP with its arguments bound: saving the
// layer (first) and preloading into a memory bank (last). 0, or -1 after a message.
int8_t fileOpSaveLayer(Engine& e);
int8_t fileOpPreload(Engine& e);

}  // namespace vx::graphics
