// The system variables 0 ... 999 scripts can name: one table of names, numbers, kinds
// and element counts. The player reads and writes them by these names
// (sysvar::TIMER), and the compiler declares them to scripts from the same rows. The
// key variables come in families over the key-name table: KEY_<key> is the key's
// counter, KEYPRESS_<key> its press count and KEYCODE_<key> its key number.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/format/VariableFile.h"

namespace vx::script {

// X(name, number, kind, elements of its single dimension). Call and task parameters
// are numbered from 1 (17 elements); KEY_STATE is indexed by key number, joystick
// tables by joystick (16) or by joystick * 32 + button (512).
#define VX_SYSTEM_VARIABLES(X)             \
  X(DATE_TIME, 0, Integer, 16)             \
  X(TIMER, 1, Integer, 5)                  \
  X(OS_GENERATION, 2, Integer, 1)          \
  X(DIRECTX_VERSION, 3, Integer, 1)        \
  X(SOUND_AVAILABLE, 4, Integer, 1)        \
  X(MEMORY_TOTAL, 5, Integer, 1)           \
  X(MEMORY_LOAD, 6, Integer, 1)            \
  X(MEMORY_FREE, 7, Integer, 1)            \
  X(DIR_NOT_WRITABLE, 9, Integer, 1)       \
  X(PI, 10, Real, 1)                       \
  X(DEBUG_MODE, 11, Integer, 1)            \
  X(ARGS, 12, String, 9)                   \
  X(ARG_COUNT, 13, Integer, 1)             \
  X(FILE_LIST, 14, String, 8192)           \
  X(FILE_LIST_COUNT, 15, Integer, 1)       \
  X(LOOP_COUNTER, 48, Integer, 1)          \
  X(CONST_999, 49, Integer, 1)             \
  X(DEREF_INT, 50, Integer, 1)             \
  X(DEREF_REAL, 51, Real, 1)               \
  X(DEREF_STRING, 52, String, 1)           \
  X(PARAM_INT, 53, Integer, 17)            \
  X(PARAM_REAL, 54, Real, 17)              \
  X(PARAM_STRING, 55, String, 17)          \
  X(PARAM_GIVEN, 56, Integer, 17)          \
  X(PARAM_INT_GIVEN, 57, Integer, 17)      \
  X(PARAM_REAL_GIVEN, 58, Integer, 17)     \
  X(PARAM_STRING_GIVEN, 59, Integer, 17)   \
  X(RESULT_INT, 60, Integer, 17)           \
  X(RESULT_REAL, 61, Real, 17)             \
  X(RESULT_STRING, 62, String, 17)         \
  X(RESULT_GIVEN, 63, Integer, 17)         \
  X(RESULT_INT_GIVEN, 64, Integer, 17)     \
  X(RESULT_REAL_GIVEN, 65, Integer, 17)    \
  X(RESULT_STRING_GIVEN, 66, Integer, 17)  \
  X(TASK_INT, 67, Integer, 17)             \
  X(TASK_REAL, 68, Real, 17)               \
  X(TASK_STRING, 69, String, 17)           \
  X(REF_KIND, 70, Integer, 1)              \
  X(GAME_DIR, 103, String, 1)              \
  X(DATA_DIR, 104, String, 1)              \
  X(SAVE_DIR, 105, String, 1)              \
  X(APPDATA_DIR, 106, String, 1)           \
  X(DOCUMENTS_DIR, 107, String, 1)         \
  X(ENGINE_VERSION, 108, Integer, 1)       \
  X(FRAME_COUNT, 109, Integer, 1)          \
  X(PASS_COUNT, 110, Integer, 1)           \
  X(PLAY_TIME, 111, Integer, 1)            \
  X(SAVE_LOCATION, 112, Integer, 1)        \
  X(DIRECT3D, 113, Integer, 1)             \
  X(DESKTOP_BPP, 114, Integer, 1)          \
  X(DESKTOP_WIDTH, 115, Integer, 1)        \
  X(DESKTOP_HEIGHT, 116, Integer, 1)       \
  X(MAXIMISE_REQUEST, 117, Integer, 1)     \
  X(MINIMISE_REQUEST, 118, Integer, 1)     \
  X(CLOSE_REQUEST, 119, Integer, 1)        \
  X(CAPTION_DOUBLE_CLICK, 120, Integer, 1) \
  X(SETTINGS_VALUE, 121, Integer, 1)       \
  X(MESSAGE_TEXT, 122, String, 1)          \
  X(MESSAGE_CLASS, 123, String, 1)         \
  X(HEADER_VALUE, 124, Integer, 1)         \
  X(TASK_NAME, 125, String, 1)             \
  X(TASK_COUNT, 126, Integer, 1)           \
  X(CHAR, 127, String, 256)                \
  X(LAYER_DIR, 128, String, 1)             \
  X(SOUND_DIR, 129, String, 1)             \
  X(TASK_DIR, 130, String, 1)              \
  X(MENU_DIR, 131, String, 1)              \
  X(MENU_COMMAND, 132, Integer, 1)         \
  X(MOUSE_X, 133, Integer, 1)              \
  X(MOUSE_X0, 134, Integer, 1)             \
  X(MOUSE_X1, 135, Integer, 1)             \
  X(MOUSE_X2, 136, Integer, 1)             \
  X(MOUSE_X3, 137, Integer, 1)             \
  X(MOUSE_Y, 138, Integer, 1)              \
  X(MOUSE_Y0, 139, Integer, 1)             \
  X(MOUSE_Y1, 140, Integer, 1)             \
  X(MOUSE_Y2, 141, Integer, 1)             \
  X(MOUSE_Y3, 142, Integer, 1)             \
  X(KEY_STATE, 144, Integer, 1024)         \
  X(LAST_KEY, 145, Integer, 1)             \
  X(LAST_BUTTON, 146, Integer, 1)          \
  X(JOY_UP, 276, Integer, 16)              \
  X(JOY_DOWN, 277, Integer, 16)            \
  X(JOY_LEFT, 278, Integer, 16)            \
  X(JOY_RIGHT, 279, Integer, 16)           \
  X(JOY_BUTTON, 280, Integer, 512)         \
  X(JOYPRESS_UP, 410, Integer, 16)         \
  X(JOYPRESS_DOWN, 411, Integer, 16)       \
  X(JOYPRESS_LEFT, 412, Integer, 16)       \
  X(JOYPRESS_RIGHT, 413, Integer, 16)      \
  X(JOYPRESS_BUTTON, 414, Integer, 512)    \
  X(JOYCODE_UP, 543, Integer, 16)          \
  X(JOYCODE_DOWN, 544, Integer, 16)        \
  X(JOYCODE_LEFT, 545, Integer, 16)        \
  X(JOYCODE_RIGHT, 546, Integer, 16)       \
  X(JOYCODE_BUTTON, 547, Integer, 512)

namespace sysvar {
enum Number : uint16_t {
#define VX_SYSTEM_VARIABLE_NUMBER(name, number, kind, size) name = number,
  VX_SYSTEM_VARIABLES(VX_SYSTEM_VARIABLE_NUMBER)
#undef VX_SYSTEM_VARIABLE_NUMBER
};
}  // namespace sysvar

struct SystemVariableRow {
  std::string_view name;
  uint16_t number;
  format::VariableKind kind;
  int32_t size;
};

inline constexpr SystemVariableRow kSystemVariables[] = {
#define VX_SYSTEM_VARIABLE_ROW(name, number, kind, size) \
  {#name, sysvar::name, format::VariableKind::kind, size},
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
