// What the save subsystem keeps for the whole run: the waiting blocks, the memory
// slots and the writer that replaces save files on disk.
#pragma once

#include <memory>

#include "platform/FileReplacer.h"
#include "save/MemorySlots.h"
#include "save/SaveContainer.h"

namespace vx::save {

struct SaveState {
  WaitingBlocks waiting;
  MemorySlots slots;
  // Tests swap in a writer with injected faults.
  std::unique_ptr<platform::FileReplacer> files = platform::createFileReplacer();
};

}  // namespace vx::save
