/*
 * Binds every command slot to the function that runs it, checks while compiling that the rows
 * follow the script command table, and derives the bare handler array the script machine
 * dispatches through. Each row of kHandlers carries its slot number, the name the command table
 * gives that slot and a handler; rowAgrees compares one row with script::commandRow, and the
 * static_assert runs that check over all slots, so a misnumbered, renamed or wrongly bound row
 * stops the build. handlerTable hands out the rows with their names, while commandHandlers hands
 * out only the function column, taken from kHandlerFunctions, which is built from kHandlers once
 * at compile time.
 */
#include "app/HandlerTable.h"

#include "app/commands/MainLoopCommands.h"
#include "app/commands/MenuCommands.h"
#include "app/commands/WindowCommands.h"
#include "audio/commands/SoundCommands.h"
#include "graphics/commands/ImageCommands.h"
#include "graphics/commands/LayerCommands.h"
#include "graphics/commands/LayerDrawCommand.h"
#include "graphics/commands/TextStyleCommands.h"
#include "input/commands/InputCommands.h"
#include "movie/commands/MovieCommands.h"
#include "save/commands/SaveCommands.h"
#include "script/commands/Commands.h"
#include "system/commands/SystemCommands.h"

namespace vx {

namespace {

using namespace script::commands;
using script::CommandHandler;
using script::kCommandSlotCount;
using script::SlotRole;

// One row per slot, in slot order. Commands of subsystems that do not exist yet run
// notYetAvailable until their handler is attached here.
constexpr std::array<HandlerBinding, kCommandSlotCount> kHandlers{{
    {0, "NOP_0", noOperation},
    {1, "LAYER", layerCommand},
    {2, "LAYER_DRAW", graphics::layerDraw},
    {3, "LAYER_DELETE", layerDelete},
    {4, "LAYER_INFO", layerInfo},
    {5, "CLIPBOARD_SET", system_commands::clipboardSet},
    {6, "CLIPBOARD_GET", system_commands::clipboardGet},
    {7, "CSV_READ", csvRead},
    {8, "CSV_COUNT", csvCount},
    {9, "NOP_9", noOperation},
    {10, "MESSAGE_BOX", messageBox},
    {11, "ELSE", elseBranch},
    // No layer has a model player here, and such a layer ignores the command.
    {12, "MODEL_CONTROL", bindOnly},
    {13, "EXIT", exitRun},
    {14, "COMMAND_OPTIONS", commandOptions},
    {15, "RESERVED_15", bindOnly},
    {16, "UNKNOWN_16", unknownCommand},
    {17, "UNKNOWN_17", unknownCommand},
    {18, "UNKNOWN_18", unknownCommand},
    {19, "UNKNOWN_19", unknownCommand},
    {20, "FILE_OP", system_commands::fileOp},
    {21, "FILE_INFO", system_commands::fileInfo},
    {22, "FLASH", movie_commands::flash},
    {23, "FLASH_CLOSE", movie_commands::flashClose},
    {24, "FLASH_INFO", movie_commands::flashInfo},
    {25, "DIM_REAL", dimReal},
    {26, "TEXT_STYLE", graphics::textStyle},
    {27, "TEXT_INFO", graphics::textInfo},
    {28, "FRAME_RATE", vx::commands::frameRate},
    {29, "UNKNOWN_29", unknownCommand},
    {30, "UNKNOWN_30", unknownCommand},
    {31, "UNKNOWN_31", unknownCommand},
    {32, "UNKNOWN_32", unknownCommand},
    {33, "UNKNOWN_33", unknownCommand},
    {34, "UNKNOWN_34", unknownCommand},
    {35, "UNKNOWN_35", unknownCommand},
    {36, "UNKNOWN_36", unknownCommand},
    {37, "UNKNOWN_37", unknownCommand},
    {38, "UNKNOWN_38", unknownCommand},
    {39, "UNKNOWN_39", unknownCommand},
    {40, "UNKNOWN_40", unknownCommand},
    {41, "UNKNOWN_41", unknownCommand},
    {42, "GOTO", gotoLabel},
    {43, "CALL", callLabel},
    {44, "IF", ifBlock},
    {45, "JUMP_BLOCK_END", jumpBlockEnd},
    {46, "BREAK", breakBlocks},
    {47, "CONTINUE", continueBlock},
    {48, "END", endBlock},
    {49, "INPUT_SWITCH", inputSwitch},
    {50, "DIM", dimInteger},
    {51, "NOP_51", noOperation},
    {52, "LABEL_EXISTS", labelExists},
    {53, "LET", let},
    {54, "LOAD", save_commands::loadCommand},
    {55, "LOOP", loopStart},
    {56, "LOOP_BREAK", loopBreak},
    {57, "LOOP_CONTINUE", loopContinue},
    {58, "LOOP_END", loopEnd},
    {59, "UNKNOWN_59", unknownCommand},
    {60, "MATH", math},
    {61, "PROJECTION", projection},
    {62, "MENU", vx::commands::menu},
    {63, "MENU_POPUP", vx::commands::menuPopup},
    {64, "MENU_DELETE", vx::commands::menuDelete},
    {65, "MENU_INFO", vx::commands::menuInfo},
    {66, "RESERVED_66", bindOnly},
    {67, "RESERVED_67", bindOnly},
    {68, "RESERVED_68", bindOnly},
    {69, "MOUSE_CURSOR", mouseCursor},
    {70, "MOVIE", movie_commands::movie},
    {71, "MOVIE_CLOSE", movie_commands::movieClose},
    {72, "MOVIE_INFO", movie_commands::movieInfo},
    {73, "LAYER_MOVIE", movie_commands::layerMovie},
    {74, "LAYER_MOVIE_STOP", movie_commands::layerMovieStop},
    {75, "LAYER_MOVIE_INFO", movie_commands::layerMovieInfo},
    {76, "MOVIE_NOP", bindOnly},
    {77, "NOP_77", noOperation},
    {78, "REG_READ", system_commands::regRead},
    {79, "RETURN", returnFromCall},
    {80, "NOP_80", noOperation},
    {81, "TEXT_END", textEnd},
    {82, "NOP_82", noOperation},
    {83, "NOP_83", noOperation},
    {84, "NOP_84", noOperation},
    {85, "UNKNOWN_85", unknownCommand},
    {86, "SAVE", save_commands::saveCommand},
    {87, "SAVE_CLEAR", save_commands::saveClear},
    {88, "RESERVED_88", bindOnly},
    {89, "SOUND", soundCommand},
    {90, "SOUND_DELETE", soundDelete},
    {91, "SOUND_INFO", soundInfo},
    {92, "DIM_STRING", dimString},
    {93, "SYSTEM_SETTINGS", vx::commands::systemSettings},
    {94, "SCRIPT_INFO", scriptInfo},
    {95, "TASK_START", taskStart},
    {96, "TASK_END", taskEnd},
    {97, "TASK_INFO", taskInfo},
    {98, "TEXT_READ", textRead},
    {99, "RESERVED_99", bindOnly},
    {100, "TRAY_ICON", vx::commands::trayIcon},
    {101, "RESERVED_101", bindOnly},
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
    {113, "UNKNOWN_113", unknownCommand},
    {114, "UNKNOWN_114", unknownCommand},
    {115, "UNKNOWN_115", unknownCommand},
    {116, "SYSTEM_COMMAND", system_commands::systemCommand},
    {117, "UNKNOWN_117", unknownCommand},
    {118, "UNKNOWN_118", unknownCommand},
    {119, "UNKNOWN_119", unknownCommand},
    {120, "UNKNOWN_120", unknownCommand},
}};

// Each row names its slot as the command table does, and slots without a command of
// their own run the handler their role asks for.
constexpr bool rowAgrees(int slot) {
  // The row is looked up by index, so this check also proves that the index and the row's own slot
  // field agree.
  const HandlerBinding& row = kHandlers[slot];
  // The command table is the reference here: it decides each slot's name and role, and the rows in
  // this file must follow it.
  const script::CommandRow& declared = script::commandRow(slot);
  // A row that is added or removed shifts every later row off its slot and fails here. Names are
  // compared as string_view contents, so they must match byte for byte.
  if (row.slot != slot || row.name != declared.name || row.handler == nullptr) return false;
  // The role decides which handlers a slot may use. A Command slot accepts any handler except
  // unknownCommand and noOperation, so bindOnly passes there too. The other three roles each
  // demand exactly one shared handler.
  switch (declared.role) {
    case SlotRole::Command:
      return row.handler != unknownCommand && row.handler != noOperation;
    case SlotRole::NoOperation:
      return row.handler == noOperation;
    case SlotRole::BindOnly:
      return row.handler == bindOnly;
    case SlotRole::Unknown:
      return row.handler == unknownCommand;
  }
  // Reached only when the role holds a value outside the four enumerators, and such a value never
  // agrees.
  return false;
}
// Because it is constexpr, the static_assert below evaluates this loop while compiling, and it
// stops at the first slot that does not agree.
constexpr bool allRowsAgree() {
  for (int slot = 0; slot < kCommandSlotCount; ++slot)
    if (!rowAgrees(slot)) return false;
  return true;
}
// For example, swapping the rows for slots 89 and 90 fails at slot 89, because that row's slot
// field then reads 90.
static_assert(allRowsAgree(), "handler rows follow the command table, one per slot in slot order");

// Copies only the handler column, in slot order. The static_assert above guarantees that the array
// index equals the slot, so the script machine can dispatch by indexing with the slot.
constexpr std::array<CommandHandler, kCommandSlotCount> kHandlerFunctions = [] {
  std::array<CommandHandler, kCommandSlotCount> handlers{};
  for (int slot = 0; slot < kCommandSlotCount; ++slot) handlers[slot] = kHandlers[slot].handler;
  return handlers;
}();

}  // namespace

// Returns a reference to the constant table, which lives for the whole program; callers never own
// it.
const std::array<HandlerBinding, kCommandSlotCount>& handlerTable() {
  return kHandlers;
}

// The handler array is fixed at compile time, so every call yields the same handlers, indexed by
// slot.
script::CommandHandlers commandHandlers() {
  return kHandlerFunctions;
}

}  // namespace vx
