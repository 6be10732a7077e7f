/*
 * Binds every command slot to the handler that runs it and to the command's name, in one
 * compile-time table whose row order and non-null handlers are checked by static_assert, so a
 * misplaced row stops the build. handlerTable hands that table out by reference.
 * pauseAwarePrologue waits out a pause: while the run is paused, not running in the background and
 * a whilePaused callback is set, it keeps calling that callback. Once the pause ends, it runs the
 * current instruction's own handler from dispatch row 1, the row installScript fills from the
 * per-slot handlers.
 */
#include "script/HandlerTable.h"

#include "app/Engine.h"
#include "app/commands/WindowCommands.h"
#include "graphics/commands/ImageCommands.h"
#include "graphics/commands/LayerCommands.h"
#include "script/ScriptMachine.h"
#include "script/commands/Commands.h"

namespace vx::script {

namespace {

using namespace commands;

// One row per slot, in slot order (checked below). Commands of other subsystems
// attach their handler here in place of notYetAvailable.
constexpr std::array<HandlerBinding, kCommandSlots> kHandlers{{
    {0, "", noOperation},
    {1, "LAYER", layerCommand},
    {2, "LAYER_DRAW", notYetAvailable},
    {3, "LAYER_DELETE", layerDelete},
    {4, "LAYER_INFO", layerInfo},
    {5, "CLIPBOARD_SET", notYetAvailable},
    {6, "CLIPBOARD_GET", notYetAvailable},
    {7, "CSV_READ", csvRead},
    {8, "CSV_COUNT", csvCount},
    {9, "", noOperation},
    {10, "MESSAGE_BOX", messageBox},
    {11, "ELSE", elseBranch},
    // No layer has a model player here, and such a layer ignores the command.
    {12, "MODEL_CONTROL", bindOnly},
    {13, "EXIT", exitRun},
    {14, "COMMAND_OPTIONS", commandOptions},
    {15, "", bindOnly},
    {16, "", unknownCommand},
    {17, "", unknownCommand},
    {18, "", unknownCommand},
    {19, "", unknownCommand},
    {20, "FILE_OP", graphics::fileOp},
    {21, "FILE_INFO", notYetAvailable},
    {22, "FLASH", notYetAvailable},
    {23, "FLASH_CLOSE", notYetAvailable},
    {24, "FLASH_INFO", notYetAvailable},
    {25, "DIM_REAL", dimReal},
    {26, "TEXT_STYLE", notYetAvailable},
    {27, "TEXT_INFO", notYetAvailable},
    {28, "FRAME_RATE", notYetAvailable},
    {29, "", unknownCommand},
    {30, "", unknownCommand},
    {31, "", unknownCommand},
    {32, "", unknownCommand},
    {33, "", unknownCommand},
    {34, "", unknownCommand},
    {35, "", unknownCommand},
    {36, "", unknownCommand},
    {37, "", unknownCommand},
    {38, "", unknownCommand},
    {39, "", unknownCommand},
    {40, "", unknownCommand},
    {41, "", unknownCommand},
    {42, "GOTO", gotoLabel},
    {43, "CALL", callLabel},
    {44, "IF", ifBlock},
    {45, "JUMP_BLOCK_END", jumpBlockEnd},
    {46, "BREAK", breakBlocks},
    {47, "CONTINUE", continueBlock},
    {48, "END", endBlock},
    {49, "INPUT_SWITCH", notYetAvailable},
    {50, "DIM", dimInteger},
    {51, "", noOperation},
    {52, "LABEL_EXISTS", labelExists},
    {53, "LET", let},
    {54, "LOAD", notYetAvailable},
    {55, "LOOP", loopStart},
    {56, "LOOP_BREAK", loopBreak},
    {57, "LOOP_CONTINUE", loopContinue},
    {58, "LOOP_END", loopEnd},
    {59, "", unknownCommand},
    {60, "MATH", math},
    {61, "PROJECTION", projection},
    {62, "MENU", notYetAvailable},
    {63, "MENU_POPUP", notYetAvailable},
    {64, "MENU_DELETE", notYetAvailable},
    {65, "MENU_INFO", notYetAvailable},
    {66, "", bindOnly},
    {67, "", bindOnly},
    {68, "", bindOnly},
    {69, "MOUSE_CURSOR", notYetAvailable},
    {70, "MOVIE", notYetAvailable},
    {71, "MOVIE_CLOSE", notYetAvailable},
    {72, "MOVIE_INFO", notYetAvailable},
    {73, "LAYER_MOVIE", notYetAvailable},
    {74, "LAYER_MOVIE_STOP", notYetAvailable},
    {75, "LAYER_MOVIE_INFO", notYetAvailable},
    {76, "MOVIE_NOP", bindOnly},
    {77, "", noOperation},
    {78, "REG_READ", notYetAvailable},
    {79, "RETURN", returnFromCall},
    {80, "", noOperation},
    {81, "TEXT_END", textEnd},
    {82, "", noOperation},
    {83, "", noOperation},
    {84, "", noOperation},
    {85, "", unknownCommand},
    {86, "SAVE", notYetAvailable},
    {87, "SAVE_CLEAR", notYetAvailable},
    {88, "", bindOnly},
    {89, "SOUND", notYetAvailable},
    {90, "SOUND_DELETE", notYetAvailable},
    {91, "SOUND_INFO", notYetAvailable},
    {92, "DIM_STRING", dimString},
    {93, "SYSTEM_SETTINGS", notYetAvailable},
    {94, "SCRIPT_INFO", scriptInfo},
    {95, "TASK_START", taskStart},
    {96, "TASK_END", taskEnd},
    {97, "TASK_INFO", taskInfo},
    {98, "TEXT_READ", textRead},
    {99, "", bindOnly},
    {100, "TRAY_ICON", notYetAvailable},
    {101, "", bindOnly},
    {102, "ARRAY_STRING", arrayString},
    {103, "VAR_INFO", varInfo},
    {104, "WAIT", wait},
    {105, "WINDOW", vx::commands::window},
    {106, "WINDOW_HIDE", vx::commands::windowHide},
    {107, "WINDOW_INFO", vx::commands::windowInfo},
    {108, "TEXT", text},
    {109, "PACK_ATTACH", graphics::packAttach},
    {110, "PACK_FREE", graphics::packFree},
    {111, "PACK_INFO", graphics::packInfo},
    {112, "TEXT_APPEND", textAppend},
    {113, "", unknownCommand},
    {114, "", unknownCommand},
    {115, "", unknownCommand},
    {116, "SYSTEM_COMMAND", systemCommand},
    {117, "", unknownCommand},
    {118, "", unknownCommand},
    {119, "", unknownCommand},
    {120, "", unknownCommand},
}};

// Checks row i against slot i for every row, and that no row has a null handler; a row inserted or
// dropped in the middle shifts every later slot and fails here.
constexpr bool rowsInSlotOrder() {
  for (int i = 0; i < kCommandSlots; ++i)
    if (kHandlers[i].slot != i || kHandlers[i].handler == nullptr) return false;
  return true;
}
// Ties the table's length to kCommandSlots, so the loop in rowsInSlotOrder indexes only existing
// rows.
static_assert(kHandlers.size() == kCommandSlots);
static_assert(rowsInSlotOrder(), "handler rows must be listed in slot order");

}  // namespace

// Returns the one static table; the reference stays valid for the whole program.
const std::array<HandlerBinding, kCommandSlots>& handlerTable() { return kHandlers; }

int8_t pauseAwarePrologue(Engine& e) {
  ScriptMachine& m = e.script;
  // All three conditions are tested again after every callback, so the wait ends as soon as the
  // pause is lifted, background running is switched on or the callback is cleared.
  while (m.run.paused && !m.run.runInBackground && m.whilePaused) {
    // A non-zero result ends the wait without running the instruction.
    if (m.whilePaused() != 0) {
      // The run is ending; leave the instruction to run if the task is ever resumed.
      m.run.currentTask->index = m.run.currentIndex;
      // Storing currentIndex as the task's index makes this same instruction the next one run when
      // the task resumes; 1 is returned in place of the instruction's own result.
      return 1;
    }
  }
  // Row 1 holds the instruction's real handler, while row 0 is the one installScript fills with
  // the pause prologue for every instruction, so the prologue must call row 1 here.
  return m.run.currentTask->view->dispatch[1][m.run.currentIndex](e);
}

}  // namespace vx::script
