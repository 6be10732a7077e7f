// The script commands that talk to the system: clipboard, files, the settings store
// (registry), the shell, dialogs and the numbered sub-commands of SYSTEM_COMMAND.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::system_commands {

int8_t clipboardSet(Engine& e);
int8_t clipboardGet(Engine& e);
int8_t fileOp(Engine& e);
int8_t fileInfo(Engine& e);
int8_t regRead(Engine& e);
int8_t systemCommand(Engine& e);

}  // namespace vx::system_commands
