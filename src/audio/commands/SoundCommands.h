// The sound commands: SOUND (slot 89) creates, loads and changes sound nodes,
// SOUND_DELETE (90) removes them, SOUND_INFO (91) reads one property.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script::commands {

int8_t soundCommand(Engine& e);
int8_t soundDelete(Engine& e);
int8_t soundInfo(Engine& e);

}  // namespace vx::script::commands
