// The command handlers of the script machine, one function per command, grouped in
// files by concept. The engine's handler table (app/HandlerTable.cpp) binds them to
// slots.
#pragma once

#include <cstdint>

namespace vx {
class Engine;
}

namespace vx::script::commands {

// Slot roles without a command of their own.
int8_t unknownCommand(Engine& e);  // message 900050
int8_t noOperation(Engine& e);
int8_t bindOnly(Engine& e);
// Commands of subsystems that have not attached their handler yet: message 900060
// names the command and the run stops.
int8_t notYetAvailable(Engine& e);

// Runs first for every instruction: while the player is paused it waits, then it
// hands over to the instruction's own handler (TaskCommands.cpp).
int8_t pauseAwarePrologue(Engine& e);

// Control flow (ControlFlowCommands.cpp)
int8_t gotoLabel(Engine& e);
int8_t callLabel(Engine& e);
int8_t returnFromCall(Engine& e);
int8_t ifBlock(Engine& e);
int8_t elseBranch(Engine& e);
int8_t jumpBlockEnd(Engine& e);
int8_t breakBlocks(Engine& e);
int8_t continueBlock(Engine& e);
int8_t endBlock(Engine& e);
int8_t loopStart(Engine& e);
int8_t loopEnd(Engine& e);
int8_t loopBreak(Engine& e);
int8_t loopContinue(Engine& e);
int8_t labelExists(Engine& e);

// Tasks (TaskCommands.cpp)
int8_t taskStart(Engine& e);
int8_t taskEnd(Engine& e);
int8_t taskInfo(Engine& e);
int8_t wait(Engine& e);
int8_t exitRun(Engine& e);

// Variables (VariableCommands.cpp)
int8_t let(Engine& e);
int8_t dimInteger(Engine& e);
int8_t dimReal(Engine& e);
int8_t dimString(Engine& e);
int8_t varInfo(Engine& e);

// ARRAY_STRING (ArrayStringCommand.cpp)
int8_t arrayString(Engine& e);

// Message buffer and text resources (TextCommands.cpp)
int8_t text(Engine& e);
int8_t textEnd(Engine& e);
int8_t textAppend(Engine& e);
int8_t textRead(Engine& e);
int8_t csvRead(Engine& e);
int8_t csvCount(Engine& e);

// Mathematics (MathCommands.cpp)
int8_t math(Engine& e);
int8_t projection(Engine& e);

// Engine information and dialogs (InfoCommands.cpp)
int8_t scriptInfo(Engine& e);
int8_t commandOptions(Engine& e);
int8_t messageBox(Engine& e);

}  // namespace vx::script::commands
