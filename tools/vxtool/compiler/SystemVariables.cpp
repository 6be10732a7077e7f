#include "vxtool/compiler/SystemVariables.h"

#include <algorithm>

#include "script/CommandTable.h"

namespace vx::compiler {

namespace {

using script::format::VariableKind;
constexpr auto I = VariableKind::Integer;
constexpr auto F = VariableKind::Real;
constexpr auto S = VariableKind::String;

struct Fixed {
  const char* name;
  uint16_t number;
  VariableKind kind;
  int32_t size;
};

// Element counts: call and task parameters are numbered from 1 (17 elements), key
// counters are indexed by key number, joystick tables by joystick (16) or by
// joystick * 32 + button.
constexpr Fixed kFixed[] = {
    {"DATE_TIME", 0, I, 16},          {"TIMER", 1, I, 5},
    {"OS_GENERATION", 2, I, 1},       {"DIRECTX_VERSION", 3, I, 1},
    {"SOUND_AVAILABLE", 4, I, 1},     {"MEMORY_TOTAL", 5, I, 1},
    {"MEMORY_LOAD", 6, I, 1},         {"MEMORY_FREE", 7, I, 1},
    {"DIR_NOT_WRITABLE", 9, I, 1},    {"PI", 10, F, 1},
    {"DEBUG_MODE", 11, I, 1},         {"ARGS", 12, S, 9},
    {"ARG_COUNT", 13, I, 1},          {"FILE_LIST", 14, S, 8192},
    {"FILE_LIST_COUNT", 15, I, 1},    {"LOOP_COUNTER", 48, I, 1},
    {"CONST_999", 49, I, 1},          {"DEREF_INT", 50, I, 1},
    {"DEREF_REAL", 51, F, 1},         {"DEREF_STRING", 52, S, 1},
    {"PARAM_INT", 53, I, 17},         {"PARAM_REAL", 54, F, 17},
    {"PARAM_STRING", 55, S, 17},      {"PARAM_GIVEN", 56, I, 17},
    {"PARAM_INT_GIVEN", 57, I, 17},   {"PARAM_REAL_GIVEN", 58, I, 17},
    {"PARAM_STRING_GIVEN", 59, I, 17}, {"RESULT_INT", 60, I, 17},
    {"RESULT_REAL", 61, F, 17},       {"RESULT_STRING", 62, S, 17},
    {"RESULT_GIVEN", 63, I, 17},      {"RESULT_INT_GIVEN", 64, I, 17},
    {"RESULT_REAL_GIVEN", 65, I, 17}, {"RESULT_STRING_GIVEN", 66, I, 17},
    {"TASK_INT", 67, I, 17},          {"TASK_REAL", 68, F, 17},
    {"TASK_STRING", 69, S, 17},       {"REF_KIND", 70, I, 1},
    {"GAME_DIR", 103, S, 1},          {"DATA_DIR", 104, S, 1},
    {"SAVE_DIR", 105, S, 1},          {"APPDATA_DIR", 106, S, 1},
    {"DOCUMENTS_DIR", 107, S, 1},     {"ENGINE_VERSION", 108, I, 1},
    {"FRAME_COUNT", 109, I, 1},       {"PASS_COUNT", 110, I, 1},
    {"PLAY_TIME", 111, I, 1},         {"SAVE_LOCATION", 112, I, 1},
    {"DIRECT3D", 113, I, 1},          {"DESKTOP_BPP", 114, I, 1},
    {"DESKTOP_WIDTH", 115, I, 1},     {"DESKTOP_HEIGHT", 116, I, 1},
    {"MAXIMISE_REQUEST", 117, I, 1},  {"MINIMISE_REQUEST", 118, I, 1},
    {"CLOSE_REQUEST", 119, I, 1},     {"CAPTION_DOUBLE_CLICK", 120, I, 1},
    {"SETTINGS_VALUE", 121, I, 1},    {"MESSAGE_TEXT", 122, S, 1},
    {"MESSAGE_CLASS", 123, S, 1},     {"HEADER_VALUE", 124, I, 1},
    {"TASK_NAME", 125, S, 1},         {"TASK_COUNT", 126, I, 1},
    {"CHAR", 127, S, 256},            {"LAYER_DIR", 128, S, 1},
    {"SOUND_DIR", 129, S, 1},         {"TASK_DIR", 130, S, 1},
    {"MENU_DIR", 131, S, 1},          {"MENU_COMMAND", 132, I, 1},
    {"MOUSE_X", 133, I, 1},           {"MOUSE_X0", 134, I, 1},
    {"MOUSE_X1", 135, I, 1},          {"MOUSE_X2", 136, I, 1},
    {"MOUSE_X3", 137, I, 1},          {"MOUSE_Y", 138, I, 1},
    {"MOUSE_Y0", 139, I, 1},          {"MOUSE_Y1", 140, I, 1},
    {"MOUSE_Y2", 141, I, 1},          {"MOUSE_Y3", 142, I, 1},
    {"KEY_STATE", 144, I, 1024},      {"LAST_KEY", 145, I, 1},
    {"LAST_BUTTON", 146, I, 1},       {"JOY_UP", 276, I, 16},
    {"JOY_DOWN", 277, I, 16},         {"JOY_LEFT", 278, I, 16},
    {"JOY_RIGHT", 279, I, 16},        {"JOY_BUTTON", 280, I, 512},
    {"JOYPRESS_UP", 410, I, 16},      {"JOYPRESS_DOWN", 411, I, 16},
    {"JOYPRESS_LEFT", 412, I, 16},    {"JOYPRESS_RIGHT", 413, I, 16},
    {"JOYPRESS_BUTTON", 414, I, 512}, {"JOYCODE_UP", 543, I, 16},
    {"JOYCODE_DOWN", 544, I, 16},     {"JOYCODE_LEFT", 545, I, 16},
    {"JOYCODE_RIGHT", 546, I, 16},    {"JOYCODE_BUTTON", 547, I, 512},
};

std::vector<SystemVariable> build() {
  std::vector<SystemVariable> list;
  for (const auto& f : kFixed) list.push_back({f.name, f.number, f.kind, f.size});
  auto keys = script::keyNames();
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string key(keys[i].name);
    list.push_back({"KEY_" + key, uint16_t(147 + i), I, 1});
    if (i < 128) list.push_back({"KEYCODE_" + key, uint16_t(415 + i), I, 1});
    list.push_back({"KEYPRESS_" + key, uint16_t(i < 128 ? 281 + i : 409), I, 1});
  }
  std::sort(list.begin(), list.end(),
            [](const SystemVariable& a, const SystemVariable& b) { return a.number < b.number; });
  return list;
}

}  // namespace

const std::vector<SystemVariable>& systemVariables() {
  static const std::vector<SystemVariable> list = build();
  return list;
}

const SystemVariable* findSystemVariable(std::string_view name) {
  for (const auto& v : systemVariables())
    if (v.name == name) return &v;
  return nullptr;
}

const SystemVariable* findSystemVariable(uint16_t number) {
  for (const auto& v : systemVariables())
    if (v.number == number) return &v;
  return nullptr;
}

}  // namespace vx::compiler
