// The system variables 0 ... 999 scripts can name: one table of names, numbers, kinds,
// element counts and owners. The player reads and writes them by these names
// (sysvar::TIMER), and the compiler declares them to scripts from the same rows. The
// owner says who answers: the script machine itself (its own state, the process facts
// and input) or its host (what other subsystems own: clocks, windows, settings, the
// layer, sound and menu trees); a read or write looks the owner up once. The
// key variables come in families over the key-name table: KEY_<key> is the key's
// counter, KEYPRESS_<key> its press count and KEYCODE_<key> its key number.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "script/format/VariableFile.h"

namespace vx::script {

// X(name, number, kind, elements of its single dimension, owner). Call and task parameters
// are numbered from 1 (17 elements); KEY_STATE is indexed by key number, joystick
// tables by joystick (16) or by joystick * 32 + button (512).
#define VX_SYSTEM_VARIABLES(X)                     \
  X(DATE_TIME, 0, Integer, 16, Machine)            \
  X(TIMER, 1, Integer, 5, Host)                    \
  X(OS_GENERATION, 2, Integer, 1, Machine)         \
  X(DIRECTX_VERSION, 3, Integer, 1, Machine)       \
  X(SOUND_AVAILABLE, 4, Integer, 1, Machine)       \
  X(MEMORY_TOTAL, 5, Integer, 1, Host)             \
  X(MEMORY_LOAD, 6, Integer, 1, Host)              \
  X(MEMORY_FREE, 7, Integer, 1, Host)              \
  X(DIR_NOT_WRITABLE, 9, Integer, 1, Machine)      \
  X(PI, 10, Real, 1, Machine)                      \
  X(DEBUG_MODE, 11, Integer, 1, Machine)           \
  X(ARGS, 12, String, 9, Machine)                  \
  X(ARG_COUNT, 13, Integer, 1, Machine)            \
  X(FILE_LIST, 14, String, 8192, Host)             \
  X(FILE_LIST_COUNT, 15, Integer, 1, Host)         \
  X(LOOP_COUNTER, 48, Integer, 1, Machine)         \
  X(CONST_999, 49, Integer, 1, Machine)            \
  X(DEREF_INT, 50, Integer, 1, Machine)            \
  X(DEREF_REAL, 51, Real, 1, Machine)              \
  X(DEREF_STRING, 52, String, 1, Machine)          \
  X(PARAM_INT, 53, Integer, 17, Machine)           \
  X(PARAM_REAL, 54, Real, 17, Machine)             \
  X(PARAM_STRING, 55, String, 17, Machine)         \
  X(PARAM_GIVEN, 56, Integer, 17, Machine)         \
  X(PARAM_INT_GIVEN, 57, Integer, 17, Machine)     \
  X(PARAM_REAL_GIVEN, 58, Integer, 17, Machine)    \
  X(PARAM_STRING_GIVEN, 59, Integer, 17, Machine)  \
  X(RESULT_INT, 60, Integer, 17, Machine)          \
  X(RESULT_REAL, 61, Real, 17, Machine)            \
  X(RESULT_STRING, 62, String, 17, Machine)        \
  X(RESULT_GIVEN, 63, Integer, 17, Machine)        \
  X(RESULT_INT_GIVEN, 64, Integer, 17, Machine)    \
  X(RESULT_REAL_GIVEN, 65, Integer, 17, Machine)   \
  X(RESULT_STRING_GIVEN, 66, Integer, 17, Machine) \
  X(TASK_INT, 67, Integer, 17, Machine)            \
  X(TASK_REAL, 68, Real, 17, Machine)              \
  X(TASK_STRING, 69, String, 17, Machine)          \
  X(REF_KIND, 70, Integer, 1, Machine)             \
  X(GAME_DIR, 103, String, 1, Machine)             \
  X(DATA_DIR, 104, String, 1, Machine)             \
  X(SAVE_DIR, 105, String, 1, Machine)             \
  X(APPDATA_DIR, 106, String, 1, Host)             \
  X(DOCUMENTS_DIR, 107, String, 1, Host)           \
  X(ENGINE_VERSION, 108, Integer, 1, Machine)      \
  X(FRAME_COUNT, 109, Integer, 1, Host)            \
  X(PASS_COUNT, 110, Integer, 1, Machine)          \
  X(PLAY_TIME, 111, Integer, 1, Host)              \
  X(SAVE_LOCATION, 112, Integer, 1, Host)          \
  X(DIRECT3D, 113, Integer, 1, Machine)            \
  X(DESKTOP_BPP, 114, Integer, 1, Machine)         \
  X(DESKTOP_WIDTH, 115, Integer, 1, Machine)       \
  X(DESKTOP_HEIGHT, 116, Integer, 1, Machine)      \
  X(MAXIMISE_REQUEST, 117, Integer, 1, Host)       \
  X(MINIMISE_REQUEST, 118, Integer, 1, Host)       \
  X(CLOSE_REQUEST, 119, Integer, 1, Host)          \
  X(CAPTION_DOUBLE_CLICK, 120, Integer, 1, Host)   \
  X(SETTINGS_VALUE, 121, Integer, 1, Host)         \
  X(MESSAGE_TEXT, 122, String, 1, Machine)         \
  X(MESSAGE_CLASS, 123, String, 1, Machine)        \
  X(HEADER_VALUE, 124, Integer, 1, Machine)        \
  X(TASK_NAME, 125, String, 1, Machine)            \
  X(TASK_COUNT, 126, Integer, 1, Machine)          \
  X(CHAR, 127, String, 256, Machine)               \
  X(LAYER_DIR, 128, String, 1, Host)               \
  X(SOUND_DIR, 129, String, 1, Host)               \
  X(TASK_DIR, 130, String, 1, Machine)             \
  X(MENU_DIR, 131, String, 1, Host)                \
  X(MENU_COMMAND, 132, Integer, 1, Host)           \
  X(MOUSE_X, 133, Integer, 1, Machine)             \
  X(MOUSE_X0, 134, Integer, 1, Machine)            \
  X(MOUSE_X1, 135, Integer, 1, Machine)            \
  X(MOUSE_X2, 136, Integer, 1, Machine)            \
  X(MOUSE_X3, 137, Integer, 1, Machine)            \
  X(MOUSE_Y, 138, Integer, 1, Machine)             \
  X(MOUSE_Y0, 139, Integer, 1, Machine)            \
  X(MOUSE_Y1, 140, Integer, 1, Machine)            \
  X(MOUSE_Y2, 141, Integer, 1, Machine)            \
  X(MOUSE_Y3, 142, Integer, 1, Machine)            \
  X(KEY_STATE, 144, Integer, 1024, Machine)        \
  X(LAST_KEY, 145, Integer, 1, Machine)            \
  X(LAST_BUTTON, 146, Integer, 1, Machine)         \
  X(JOY_UP, 276, Integer, 16, Machine)             \
  X(JOY_DOWN, 277, Integer, 16, Machine)           \
  X(JOY_LEFT, 278, Integer, 16, Machine)           \
  X(JOY_RIGHT, 279, Integer, 16, Machine)          \
  X(JOY_BUTTON, 280, Integer, 512, Machine)        \
  X(JOYPRESS_UP, 410, Integer, 16, Machine)        \
  X(JOYPRESS_DOWN, 411, Integer, 16, Machine)      \
  X(JOYPRESS_LEFT, 412, Integer, 16, Machine)      \
  X(JOYPRESS_RIGHT, 413, Integer, 16, Machine)     \
  X(JOYPRESS_BUTTON, 414, Integer, 512, Machine)   \
  X(JOYCODE_UP, 543, Integer, 16, Machine)         \
  X(JOYCODE_DOWN, 544, Integer, 16, Machine)       \
  X(JOYCODE_LEFT, 545, Integer, 16, Machine)       \
  X(JOYCODE_RIGHT, 546, Integer, 16, Machine)      \
  X(JOYCODE_BUTTON, 547, Integer, 512, Machine)

namespace sysvar {
enum Number : uint16_t {
#define VX_SYSTEM_VARIABLE_NUMBER(name, number, kind, size, owner) name = number,
  VX_SYSTEM_VARIABLES(VX_SYSTEM_VARIABLE_NUMBER)
#undef VX_SYSTEM_VARIABLE_NUMBER
};
}  // namespace sysvar

// Who answers for a system variable: the script machine or its host.
enum class SystemVariableOwner : uint8_t { Machine, Host };

struct SystemVariableRow {
  std::string_view name;
  uint16_t number;
  format::VariableKind kind;
  int32_t size;
  SystemVariableOwner owner;
};

inline constexpr SystemVariableRow kSystemVariables[] = {
#define VX_SYSTEM_VARIABLE_ROW(name, number, kind, size, owner) \
  {#name, sysvar::name, format::VariableKind::kind, size, SystemVariableOwner::owner},
    VX_SYSTEM_VARIABLES(VX_SYSTEM_VARIABLE_ROW)
#undef VX_SYSTEM_VARIABLE_ROW
};

// One variable per entry of the key-name table, numbered from `first` in table order.
struct KeyVariableFamily {
  std::string_view prefix;
  uint16_t first;
  uint16_t count;  // at most this many keys get a variable

  constexpr uint16_t last() const { return static_cast<uint16_t>(first + count - 1); }
  constexpr bool holds(int64_t n) const { return n >= first && n <= last(); }
};
inline constexpr KeyVariableFamily kKeyCounters{"KEY_", 147, 129};
inline constexpr KeyVariableFamily kKeyPresses{"KEYPRESS_", 281, 129};
inline constexpr KeyVariableFamily kKeyCodes{"KEYCODE_", 415, 128};
inline constexpr KeyVariableFamily kKeyFamilies[] = {kKeyCounters, kKeyPresses, kKeyCodes};

// The owner of every number below 1000, by number: the machine answers for the
// numbers no row names (key families, unused numbers).
inline constexpr int kSystemVariableCount = 1000;
inline constexpr auto kSystemVariableOwners = [] {
  std::array<SystemVariableOwner, kSystemVariableCount> owners{};
  for (const SystemVariableRow& row : kSystemVariables) owners[row.number] = row.owner;
  return owners;
}();
constexpr bool isHostVariable(int64_t n) {
  return n >= 0 && n < kSystemVariableCount &&
         kSystemVariableOwners[static_cast<size_t>(n)] == SystemVariableOwner::Host;
}

// The variables whose first index is a reference number (variable << 32 | element).
constexpr bool isDereferencing(int64_t n) {
  return n == sysvar::DEREF_INT || n == sysvar::DEREF_REAL || n == sysvar::DEREF_STRING ||
         n == sysvar::REF_KIND;
}

// Numbers ascend, and the key families fit between the named variables around them.
constexpr bool systemVariablesInOrder() {
  for (size_t i = 1; i < std::size(kSystemVariables); ++i)
    if (kSystemVariables[i].number <= kSystemVariables[i - 1].number) return false;
  return kKeyCounters.first == sysvar::LAST_BUTTON + 1 && kKeyCounters.last() < sysvar::JOY_UP &&
         kKeyPresses.first == sysvar::JOY_BUTTON + 1 && kKeyPresses.last() < sysvar::JOYPRESS_UP &&
         kKeyCodes.first == sysvar::JOYPRESS_BUTTON + 1 && kKeyCodes.last() < sysvar::JOYCODE_UP;
}
static_assert(systemVariablesInOrder());

}  // namespace vx::script
