// The one declaration of every command slot: name and parameters (number, name, value
// kind, range class). The compiler writes "vxbin\vxc.vbn" from it, the disassembler
// names arguments with it, the handler table is checked against it, and handlers name
// their slot and parameters through it:
//
//   constexpr auto kWait = command("WAIT");         // the slot of WAIT
//   constexpr int kFrames = kWait.param("frames");  // the number its argument carries
//
// Both lookups run at compile time, so a misspelt command or parameter name does not
// compile. The file-error texts and the key-name table that travel with the command
// table in the same file are declared in CommandTable.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vx::script {

// Slots run 0 ... 120. The fixed-extent kCommandTable, the CommandHandlers span and the
// declarations' per-slot arrays all take their size from this count.
inline constexpr int kCommandSlotCount = 121;
// This is the highest parameter number an argument can carry, and wellFormed refuses any ParamRow
// above it. One more than it, 100, is the size of the binder's position table and of the
// declarations' per-parameter arrays.
inline constexpr int kMaxParameterNumber = 99;
// There is one text for each file-error number 0 ... 36. fileErrorTexts returns a span of exactly
// this extent.
inline constexpr int kFileErrorTextCount = 37;
// The table has one byte per key index. keyNameTable fills as many leading bytes as there are
// named keys and leaves the rest 0.
inline constexpr int kKeyNameTableSize = 256;

// How the argument binder treats an argument before the handler sees it.
enum class ParamKind : uint8_t {
  // Its value 0 equals the declarations' kParamNumber. That is what an undeclared parameter, or a
  // kind above 2 read from the file, falls back to.
  Number = 0,     // evaluated as a 64-bit integer and range-checked
  // Its value 1 equals the declarations' kParamText.
  Text = 1,       // evaluated into a 4096-byte text buffer
  // Its value 2 equals kParamRaw, the highest kind the declarations accept. The handler evaluates
  // such an argument itself, for example through the binder's destination, real or integer.
  Reference = 2,  // handed over unevaluated: destinations, reals, jump targets
};

// Range classes of the command table file (value checks made by the binder).
enum RangeClass : uint8_t {
  // Row {0, 0, 0} checks nothing. It is also the row rangeClassRow returns for any unknown class
  // number.
  kAnyValue = 0,
  // The range is 0 ... INT64_MAX, so only negative values fail: -1 is refused and 0 passes.
  kNonNegative = 1,
  // The range is 1 ... INT64_MAX. FRAME_RATE's rate uses it, so a rate of 0 is refused.
  kPositive = 2,
  // This is the flag class: visible, two_texture, skip, the four clocks and the three input
  // switches accept only 0 or 1.
  k0to1 = 3,
  k0to2 = 4,
  k0to3 = 5,
  k1to3 = 6,
  k0to4 = 7,
  k0to8 = 8,
  k1to8 = 9,
  k0to15 = 10,
  k0to18 = 11,
  // Bounds are inclusive, so 256 passes and 257 fails. LAYER's saturation, second_amount and
  // mask_progress use it, as do the SOUND and MOVIE volumes.
  k0to256 = 12,
  k1to256 = 13,
  // SOUND's pan and frequency use it, so 512 passes and 513 fails.
  k0to512 = 14,
  k0to1024 = 15,
  // The SAVE and LOAD block parameters use it: 1 and 1024 pass, while 0 and 1025 fail.
  k1to1024 = 16,
  k128to1024 = 17,
  k0to2048 = 18,
  k1to2048 = 19,
  k0to8192 = 20,
  k1to8192 = 21,
  k16to8192 = 22,
  k128to8192 = 23,
  kColourOrMinusOne = 24,  // -1 ... 0xFFFFFF
  // LAYER's tone uses this class. Its row carries message number 101030, unlike the 101000 of the
  // plain numeric ranges.
  kColour = 25,            // 0 ... 0xFFFFFF
  kScreenX = 26,           // 0 ... screen width - 1
  kScreenY = 27,           // 0 ... screen height - 1
  // Every window parameter of WINDOW, WINDOW_HIDE and WINDOW_INFO uses it. Window 4 is therefore
  // refused by the binder before any of those handlers sees it.
  kWindowNumber = 28,      // 0 ... 3 with its own messages
  // This is the count of classes, not a class. CommandTable.cpp asserts that kRangeClasses has
  // exactly this many rows, and rangeClassRow maps any class at or above it to class 0.
  kRangeClassCount = 29,
};

// Limits and message of one range class. Classes 26 and 27 take their maximum from
// the screen size at run time (maximum is -1 here); class 0 checks nothing.
struct RangeClassRow {
  // The lower bound is inclusive.
  int64_t minimum;
  // The upper bound is inclusive. It is INT64_MAX for the open-ended classes 1 and 2.
  int64_t maximum;
  int32_t message;  // 101000, 101010, 101020, 101030 or (class 28) 101210
};
// This never fails: an unknown class number yields row 0.
const RangeClassRow& rangeClassRow(uint8_t rangeClass);

// A ParamRow is one declared parameter. Its number, not its position in the list, is what
// arguments carry and what find(number) matches.
struct ParamRow {
  uint8_t number;  // 0 ... 99: the parameter number arguments carry
  // param() and find(name) match this name exactly. It must be non-empty and unique within its
  // list, which wellFormed enforces.
  std::string_view name;
  // The kind decides how the binder treats the argument. N, T and R each set one of the three
  // kinds.
  ParamKind kind;
  // This holds a RangeClass number. Only rows made with N can carry one other than kAnyValue,
  // because T and R always store 0.
  uint8_t range;
};

// Kinds of slots without a command of their own: what the player binds to them.
enum class SlotRole : uint8_t {
  // Only Command rows carry parameters. The Nop, Bind and Unknown makers always pass an empty
  // list.
  Command,      // the command's own handler
  NoOperation,  // returns 0 without binding
  // Such a row declares no parameters, so every argument it binds is an unchecked number.
  BindOnly,     // binds its arguments and returns 0
  // Slots 16 ... 19, 29 ... 41, 59, 85, 113 ... 115 and 117 ... 120 have this role.
  Unknown,      // the unknown-command handler (message 900050)
};

// A CommandRow declares one slot. kCommands holds one per slot, and the slot number is the row's
// index there rather than a field.
struct CommandRow {
  // findCommand and command() match the name exactly, and tableWellFormed requires it to be unique
  // across all 121 rows.
  std::string_view name;
  SlotRole role;
  std::span<const ParamRow> params;  // ascending numbers; gaps allowed

  // One more than the highest parameter number (the count written to the file,
  // where the gaps are filled with unnamed number parameters).
  constexpr int declaredCount() const { return params.empty() ? 0 : params.back().number + 1; }
  // This is a linear scan by parameter number, and a gap returns nullptr. For example, LAYER's
  // numbers jump from 10 to 24, so find(11) on its row is nullptr.
  constexpr const ParamRow* find(int number) const {
    for (const auto& p : params)
      if (p.number == number) return &p;
    return nullptr;
  }
  // This is a linear scan by exact name. Since names within a list are unique, the first match is
  // the only one. It runs at compile time, which is how param() resolves a name.
  constexpr const ParamRow* find(std::string_view paramName) const {
    for (const auto& p : params)
      if (p.name == paramName) return &p;
    return nullptr;
  }
};

// The rows: one parameter list per command (shared where commands take the same
// arguments), then the slots in slot order.
namespace table_rows {

// The maker takes the name before the number, although ParamRow stores the number first. The range
// defaults to no check, so N("x", 4) gives {4, "x", Number, 0}.
constexpr ParamRow N(std::string_view name, uint8_t number, uint8_t range = kAnyValue) {
  return {number, name, ParamKind::Number, range};
}
// Text parameters never carry a range class.
constexpr ParamRow T(std::string_view name, uint8_t number) {
  return {number, name, ParamKind::Text, kAnyValue};
}
// Reference parameters are never range-checked, because the binder does not evaluate them.
constexpr ParamRow R(std::string_view name, uint8_t number) {
  return {number, name, ParamKind::Reference, kAnyValue};
}

// ---- layers -------------------------------------------------------------------
// LAYER's alpha has no range check: its add and subtract operators cap the result at
// 0 ... 256 themselves, which a check of the step (alpha += 300) would forbid.
inline constexpr ParamRow kLayer[] = {T("name", 0),
                                      N("index", 1),
                                      N("visible", 2, k0to1),
                                      N("alpha", 3),
                                      N("x", 4),
                                      N("y", 5),
                                      N("order", 6),
                                      N("saturation", 7, k0to256),
                                      N("tone", 8, kColour),
                                      N("width", 9),
                                      N("height", 10),
                                      N("texture_mode", 24),
                                      N("make_texture", 25),
                                      N("capture", 26),
                                      N("present_now", 27),
                                      N("x100", 28),
                                      N("y100", 29),
                                      N("zoom_x", 30),
                                      N("zoom_y", 31),
                                      N("yaw", 32),
                                      N("pitch", 33),
                                      N("roll", 34),
                                      N("centre_x", 35),
                                      N("centre_y", 36),
                                      N("set_offset_x", 37),
                                      N("set_offset_y", 38),
                                      N("set_offset_z", 39),
                                      N("saturation2", 40),
                                      N("tone2", 41),
                                      N("reserved", 42),
                                      T("second_layer", 43),
                                      N("second_amount", 44, k0to256),
                                      N("two_texture", 45, k0to1),
                                      T("file", 46),
                                      T("share", 47),
                                      T("mask_from", 48),
                                      N("mask_progress", 50, k0to256),
                                      T("mask_name", 51),
                                      N("mask_index", 52),
                                      N("mask_softness", 53),
                                      N("blend", 54),
                                      N("user_a", 56),
                                      N("user_b", 57)};
// The highest number is 70, so the declared count is 71. Number 8 is absent and travels in the
// file as an unnamed number parameter.
inline constexpr ParamRow kLayerDraw[] = {T("name", 0),
                                          T("second", 1),
                                          T("third", 2),
                                          T("fourth", 3),
                                          N("index", 4),
                                          N("second_index", 5),
                                          N("third_index", 6),
                                          N("fourth_index", 7),
                                          N("value", 9),
                                          N("value2", 10),
                                          T("text", 11),
                                          N("x0", 12),
                                          N("y0", 13),
                                          N("x1", 14),
                                          N("y1", 15),
                                          N("width", 16),
                                          N("height", 17),
                                          N("x0_100", 18),
                                          N("y0_100", 19),
                                          N("x1_100", 20),
                                          N("y1_100", 21),
                                          N("width100", 22),
                                          N("height100", 23),
                                          N("resize_nearest", 24),
                                          N("resize_bilinear", 25),
                                          N("resize_bicubic", 26),
                                          N("resize_smooth", 27),
                                          N("resize_lanczos", 28),
                                          N("rotate", 29),
                                          N("rotate_precise", 30),
                                          N("saturation", 31),
                                          N("tone", 32),
                                          N("sepia", 33),
                                          N("blit", 34),
                                          N("blit_opacity", 35),
                                          N("crossfade", 36),
                                          N("blit_none", 37),
                                          N("keep_different", 38),
                                          N("keep_equal", 39),
                                          N("crop", 40),
                                          N("canvas", 41),
                                          N("brightness", 42),
                                          N("threshold", 43),
                                          N("flip", 44),
                                          N("mirror", 45),
                                          N("mosaic", 46),
                                          N("blur", 47),
                                          N("blur_h", 48),
                                          N("blur_v", 49),
                                          N("blur_box", 50),
                                          N("shadow", 51),
                                          N("shadow_box", 52),
                                          N("shuffle", 53),
                                          N("wave_h", 54),
                                          N("wave_v", 55),
                                          N("wave", 56),
                                          N("invert", 57),
                                          N("fill", 58),
                                          N("set_alpha", 59),
                                          N("fill_alpha", 60),
                                          N("alpha_ramp", 61),
                                          N("swirl", 62),
                                          N("text_style", 63),
                                          N("draw_text", 64),
                                          N("move_all", 65),
                                          N("move", 66),
                                          N("swap", 67),
                                          N("swap_image", 68),
                                          N("texture", 69),
                                          N("capture", 70)};
// The layout matches kPackFree: a text name at 0 and a number index at 1.
inline constexpr ParamRow kLayerDelete[] = {T("name", 0), N("index", 1)};
// Every parameter except result (33, a reference) is a number. Number 8 is absent, so find(8) on
// this list returns nullptr.
inline constexpr ParamRow kLayerInfo[] = {T("name", 0),
                                          N("index", 1),
                                          N("exists", 2),
                                          N("visible", 3),
                                          N("alpha", 4),
                                          N("x", 5),
                                          N("y", 6),
                                          N("order", 7),
                                          N("mask_progress", 9),
                                          N("mask_name", 10),
                                          N("mask_softness", 11),
                                          N("blend", 12),
                                          N("width", 13),
                                          N("height", 14),
                                          N("zoom_x", 15),
                                          N("zoom_y", 16),
                                          N("set_offset_x", 17),
                                          N("set_offset_y", 18),
                                          N("set_offset_z", 19),
                                          N("texture_state", 20),
                                          N("screen_colour", 21),
                                          N("screen_alpha", 22),
                                          N("screen_pixel", 23),
                                          N("colour_at", 24),
                                          N("opaque_bounds", 25),
                                          N("user_a", 26),
                                          N("user_b", 27),
                                          N("find_user", 28),
                                          N("child_count", 29),
                                          N("child_name", 30),
                                          N("child_is_set", 31),
                                          N("position", 32),
                                          R("result", 33),
                                          N("point_x", 34),
                                          N("point_y", 35)};
// value1 ... value3, ids and values are references that the handler evaluates itself. Numbers 6
// ... 10 are absent.
inline constexpr ParamRow kModelControl[] = {
    T("name", 0),    N("index", 1),   R("value1", 2), R("value2", 3), R("value3", 4),
    N("control", 5), N("call", 11),   T("text", 12),  N("entry", 13), N("time", 14),
    R("ids", 15),    R("values", 16), N("count", 17)};
inline constexpr ParamRow kPackAttach[] = {T("name", 0), N("index", 1), T("file", 2),
                                           N("frame", 3)};
inline constexpr ParamRow kPackFree[] = {T("name", 0), N("index", 1)};
// result at 2 is the only reference, and the three header numbers follow it.
inline constexpr ParamRow kPackInfo[] = {T("name", 0),   N("index", 1),   R("result", 2),
                                         N("frames", 3), N("header1", 4), N("header2", 5),
                                         N("header3", 6)};
// Numbers 0 ... 11 have no gap, and only face_name is text.
inline constexpr ParamRow kTextStyle[] = {
    N("slot", 0),      N("face_index", 1), T("face_name", 2),    N("antialias", 3),
    N("colour", 4),    N("colour2", 5),    N("gradient", 6),     N("direction", 7),
    N("cell_fill", 8), N("size", 9),       N("line_height", 10), N("bold", 11)};
// Number 16 is absent, so the declared count of 19 includes one unnamed filler.
inline constexpr ParamRow kTextInfo[] = {
    N("face", 0),      N("face_name", 1),   N("antialias", 2),   N("colour", 3),
    N("colour2", 4),   N("gradient", 5),    N("direction", 6),   N("cell_fill", 7),
    N("size", 8),      N("line_height", 9), N("bold", 10),       N("face_count", 11),
    N("reserved", 12), N("face_flag", 13),  N("text_width", 14), N("text_height", 15),
    T("text", 17),     R("result", 18)};

// ---- files, clipboard, registry, system ----------------------------------------
inline constexpr ParamRow kClipboardSet[] = {N("enable", 0), T("text", 1)};
// result is a reference, the kind used for destinations, while enable is a plain number.
inline constexpr ParamRow kClipboardGet[] = {N("enable", 0), R("result", 1)};
inline constexpr ParamRow kCsvRead[] = {T("file", 0), R("result", 1)};
inline constexpr ParamRow kCsvCount[] = {T("file", 0), N("count", 1), R("result", 2)};
// The first two numbers match kCsvRead, and clear_message is added as a third.
inline constexpr ParamRow kTextRead[] = {T("file", 0), R("result", 1), N("clear_message", 2)};
// Numbers 0 ... 16 have no gap. Paths and names are texts, and each operation is a number.
inline constexpr ParamRow kFileOp[] = {
    T("path", 0),     T("dest", 1),         T("dir", 2),      N("make_dir", 3), N("copy", 4),
    N("delete", 5),   N("run", 6),          N("run_wait", 7), T("params", 8),   N("quality", 9),
    T("layer", 10),   N("layer_index", 11), N("as_bmp", 12),  N("as_png", 13),  N("as_jpg", 14),
    N("as_webp", 15), N("preload_bank", 16)};
inline constexpr ParamRow kFileInfo[] = {T("file", 0),    T("resource", 1), T("image", 2),
                                         T("sound", 3),   N("exists", 4),   N("size", 5),
                                         N("program", 6), R("result", 7)};
inline constexpr ParamRow kRegRead[] = {T("key", 0), T("value_name", 1), R("result", 2)};
// Numbers 6 ... 21 are absent, so the three texts at 22 ... 24 make the declared count 25.
inline constexpr ParamRow kSystemCommand[] = {N("command", 0), R("result", 1), N("int1", 2),
                                              N("int2", 3),    N("int3", 4),   N("int4", 5),
                                              T("text1", 22),  T("text2", 23), T("text3", 24)};
// There are two results, input_result at 10 and result at 11, both references. Numbers 2 ... 8 and
// 12 are absent.
inline constexpr ParamRow kMessageBox[] = {
    T("caption", 0),  T("text", 1),        T("default_text", 9),    R("input_result", 10),
    R("result", 11),  N("ok_cancel", 13),  N("yes_no", 14),         N("yes_no_cancel", 15),
    N("input", 16),   N("max_length", 17), N("default_button", 18), N("icon", 19),
    N("disabled", 20)};
inline constexpr ParamRow kExit[] = {N("restart", 0)};
// Each name is a slot's command name in lower case at number slot + 2. For example, layer (slot 1)
// is 3, goto (slot 42) is 44 and task_info (slot 97) is 99. Slot 0 and slots 98 ... 120 have no
// entry, since slot 98 would need 100, above kMaxParameterNumber. With 99 as its highest number,
// the declared count is 100, the largest possible.
inline constexpr ParamRow kCommandOptions[] = {N("layer", 3),
                                               N("layer_draw", 4),
                                               N("layer_delete", 5),
                                               N("layer_info", 6),
                                               N("clipboard_set", 7),
                                               N("clipboard_get", 8),
                                               N("csv_read", 9),
                                               N("csv_count", 10),
                                               N("nop_9", 11),
                                               N("message_box", 12),
                                               N("else", 13),
                                               N("model_control", 14),
                                               N("exit", 15),
                                               N("command_options", 16),
                                               N("reserved_15", 17),
                                               N("unknown_16", 18),
                                               N("unknown_17", 19),
                                               N("unknown_18", 20),
                                               N("unknown_19", 21),
                                               N("file_op", 22),
                                               N("file_info", 23),
                                               N("flash", 24),
                                               N("flash_close", 25),
                                               N("flash_info", 26),
                                               N("dim_real", 27),
                                               N("text_style", 28),
                                               N("text_info", 29),
                                               N("frame_rate", 30),
                                               N("unknown_29", 31),
                                               N("unknown_30", 32),
                                               N("unknown_31", 33),
                                               N("unknown_32", 34),
                                               N("unknown_33", 35),
                                               N("unknown_34", 36),
                                               N("unknown_35", 37),
                                               N("unknown_36", 38),
                                               N("unknown_37", 39),
                                               N("unknown_38", 40),
                                               N("unknown_39", 41),
                                               N("unknown_40", 42),
                                               N("unknown_41", 43),
                                               N("goto", 44),
                                               N("call", 45),
                                               N("if", 46),
                                               N("jump_block_end", 47),
                                               N("break", 48),
                                               N("continue", 49),
                                               N("end", 50),
                                               N("input_switch", 51),
                                               N("dim", 52),
                                               N("nop_51", 53),
                                               N("label_exists", 54),
                                               N("let", 55),
                                               N("load", 56),
                                               N("loop", 57),
                                               N("loop_break", 58),
                                               N("loop_continue", 59),
                                               N("loop_end", 60),
                                               N("unknown_59", 61),
                                               N("math", 62),
                                               N("projection", 63),
                                               N("menu", 64),
                                               N("menu_popup", 65),
                                               N("menu_delete", 66),
                                               N("menu_info", 67),
                                               N("reserved_66", 68),
                                               N("reserved_67", 69),
                                               N("reserved_68", 70),
                                               N("mouse_cursor", 71),
                                               N("movie", 72),
                                               N("movie_close", 73),
                                               N("movie_info", 74),
                                               N("layer_movie", 75),
                                               N("layer_movie_stop", 76),
                                               N("layer_movie_info", 77),
                                               N("movie_nop", 78),
                                               N("nop_77", 79),
                                               N("reg_read", 80),
                                               N("return", 81),
                                               N("nop_80", 82),
                                               N("text_end", 83),
                                               N("nop_82", 84),
                                               N("nop_83", 85),
                                               N("nop_84", 86),
                                               N("unknown_85", 87),
                                               N("save", 88),
                                               N("save_clear", 89),
                                               N("reserved_88", 90),
                                               N("sound", 91),
                                               N("sound_delete", 92),
                                               N("sound_info", 93),
                                               N("dim_string", 94),
                                               N("system_settings", 95),
                                               N("script_info", 96),
                                               N("task_start", 97),
                                               N("task_end", 98),
                                               N("task_info", 99)};

// ---- script machine -------------------------------------------------------------
inline constexpr ParamRow kDim[] = {R("target", 0), N("value", 1)};
// The value is a reference too, so the handler evaluates it itself rather than receiving a 64-bit
// integer.
inline constexpr ParamRow kDimReal[] = {R("target", 0), R("value", 1)};
// The value is a text, evaluated into the binder's text buffer before the handler runs.
inline constexpr ParamRow kDimString[] = {R("target", 0), T("value", 1)};
// Both target and value are references, unlike DIM's number value and DIM_STRING's text value.
inline constexpr ParamRow kLet[] = {R("target", 0), R("value", 1)};
// Structural commands: targets are instruction indices stored in the argument's
// length field, so they are never evaluated.
inline constexpr ParamRow kIf[] = {N("condition", 0), R("next", 1), R("end", 2)};
// It keeps IF's condition and next at the same numbers, without the end target.
inline constexpr ParamRow kElse[] = {N("condition", 0), R("next", 1)};
// This list is shared by BREAK, CONTINUE, LOOP_BREAK and LOOP_CONTINUE.
inline constexpr ParamRow kLevels[] = {N("levels", 0)};
// end is a reference, so the binder leaves the target unevaluated, as for IF.
inline constexpr ParamRow kLoop[] = {N("count", 0), R("end", 1)};
inline constexpr ParamRow kGoto[] = {T("label", 0)};
// result is the only reference and test a plain number.
inline constexpr ParamRow kLabelExists[] = {T("label", 0), R("result", 1), N("test", 2)};
// The list has three blocks of 16. Integers sit at 1 ... 16 and reals at 17 ... 32, the reals as
// references the handler can read with the binder's real. Texts sit at 33 ... 48, and with the
// label at 0 the declared count is 49.
inline constexpr ParamRow kCall[] = {
    T("label", 0),   N("int1", 1),    N("int2", 2),    N("int3", 3),    N("int4", 4),
    N("int5", 5),    N("int6", 6),    N("int7", 7),    N("int8", 8),    N("int9", 9),
    N("int10", 10),  N("int11", 11),  N("int12", 12),  N("int13", 13),  N("int14", 14),
    N("int15", 15),  N("int16", 16),  R("real1", 17),  R("real2", 18),  R("real3", 19),
    R("real4", 20),  R("real5", 21),  R("real6", 22),  R("real7", 23),  R("real8", 24),
    R("real9", 25),  R("real10", 26), R("real11", 27), R("real12", 28), R("real13", 29),
    R("real14", 30), R("real15", 31), R("real16", 32), T("str1", 33),   T("str2", 34),
    T("str3", 35),   T("str4", 36),   T("str5", 37),   T("str6", 38),   T("str7", 39),
    T("str8", 40),   T("str9", 41),   T("str10", 42),  T("str11", 43),  T("str12", 44),
    T("str13", 45),  T("str14", 46),  T("str15", 47),  T("str16", 48)};
// These are CALL's three blocks shifted down by one, because there is no label. int1 is 0, real1
// is 16 and str1 is 32, giving a declared count of 48.
inline constexpr ParamRow kReturn[] = {
    N("int1", 0),    N("int2", 1),    N("int3", 2),    N("int4", 3),    N("int5", 4),
    N("int6", 5),    N("int7", 6),    N("int8", 7),    N("int9", 8),    N("int10", 9),
    N("int11", 10),  N("int12", 11),  N("int13", 12),  N("int14", 13),  N("int15", 14),
    N("int16", 15),  R("real1", 16),  R("real2", 17),  R("real3", 18),  R("real4", 19),
    R("real5", 20),  R("real6", 21),  R("real7", 22),  R("real8", 23),  R("real9", 24),
    R("real10", 25), R("real11", 26), R("real12", 27), R("real13", 28), R("real14", 29),
    R("real15", 30), R("real16", 31), T("str1", 32),   T("str2", 33),   T("str3", 34),
    T("str4", 35),   T("str5", 36),   T("str6", 37),   T("str7", 38),   T("str8", 39),
    T("str9", 40),   T("str10", 41),  T("str11", 42),  T("str12", 43),  T("str13", 44),
    T("str14", 45),  T("str15", 46),  T("str16", 47)};
// Here the reals are declared as numbers, not references as in CALL, so the binder delivers them
// as 64-bit integers. Numbers 24 ... 33 and 36 are absent, and now at 37 makes the declared count
// 38.
inline constexpr ParamRow kTaskStart[] = {
    T("name", 0),      N("run1", 1),   N("run2", 2),   N("order", 3),   N("int1", 4),
    N("int2", 5),      N("int3", 6),   N("int4", 7),   N("int5", 8),    N("int6", 9),
    N("int7", 10),     N("int8", 11),  N("int9", 12),  N("int10", 13),  N("real1", 14),
    N("real2", 15),    N("real3", 16), N("real4", 17), N("real5", 18),  N("real6", 19),
    N("real7", 20),    N("real8", 21), N("real9", 22), N("real10", 23), T("label", 34),
    T("snapshot", 35), N("now", 37)};
inline constexpr ParamRow kTaskEnd[] = {T("name", 0)};
// Numbers 14 and 15 are absent. result at 1 is the only reference.
inline constexpr ParamRow kTaskInfo[] = {T("name", 0),
                                         R("result", 1),
                                         N("exists", 2),
                                         N("run1", 3),
                                         N("run2", 4),
                                         N("order", 5),
                                         N("script_name", 6),
                                         N("script_number", 7),
                                         N("line", 8),
                                         N("call_script_name", 9),
                                         N("call_script_number", 10),
                                         N("call_line", 11),
                                         N("marker_a", 12),
                                         N("marker_b", 13),
                                         N("block_depth", 16),
                                         N("call_depth", 17),
                                         N("loop_depth", 18),
                                         N("snapshot", 19)};
// Neither frames nor ms carries a range class, so a negative value reaches the handler unchanged.
inline constexpr ParamRow kWait[] = {N("frames", 0), N("ms", 1)};
// TEXT's single argument is a reference, so the binder does not evaluate it.
inline constexpr ParamRow kTextLiteral[] = {R("text", 0)};
// The marker is a reference, left unevaluated like the TEXT argument.
inline constexpr ParamRow kTextEnd[] = {R("marker", 0)};
inline constexpr ParamRow kTextAppend[] = {R("value", 0)};
inline constexpr ParamRow kScriptInfo[] = {N("name", 0), N("count", 1),  N("value", 2),
                                           N("flag", 3), N("number", 4), R("result", 5)};
// result, x and y are references and text is a text. Every selector from sin (4) to eval (22) is a
// plain number.
inline constexpr ParamRow kMath[] = {
    R("result", 0), R("x", 1),     R("y", 2),       T("text", 3),   N("sin", 4),  N("asin", 5),
    N("sinh", 6),   N("cos", 7),   N("acos", 8),    N("cosh", 9),   N("tan", 10), N("atan", 11),
    N("atan2", 12), N("tanh", 13), N("value", 14),  N("abs", 15),   N("exp", 16), N("log", 17),
    N("log10", 18), N("pow", 19),  N("random", 20), N("crc32", 21), N("eval", 22)};
// Both arguments are references, so nothing is evaluated before the handler runs.
inline constexpr ParamRow kProjection[] = {R("settings", 0), R("values", 1)};
// source and dest are references. Numbers 2 ... 28 follow with no gap, all plain numbers.
inline constexpr ParamRow kArrayString[] = {
    R("source", 0),        R("dest", 1),           N("delete", 2),         N("substring", 3),
    N("start", 4),         N("length", 5),         N("convert", 6),        N("upper", 7),
    N("upper_mb", 8),      N("lower", 9),          N("lower_mb", 10),      N("to_wide", 11),
    N("to_narrow", 12),    N("resize", 13),        N("insert", 14),        N("remove", 15),
    N("reset", 16),        N("int_group1", 17),    N("int_group2", 18),    N("int_group3", 19),
    N("int_group4", 20),   N("real_group1", 21),   N("real_group2", 22),   N("real_group3", 23),
    N("real_group4", 24),  N("string_group1", 25), N("string_group2", 26), N("string_group3", 27),
    N("string_group4", 28)};
// Of the three search values, only find_int is a number: find_real is a reference and find_string
// a text.
inline constexpr ParamRow kVarInfo[] = {
    R("source", 0),     R("result", 1),    N("kind", 2),       N("char_width", 3),
    N("dimensions", 4), N("dim1", 5),      N("dim2", 6),       N("dim3", 7),
    N("dim4", 8),       N("dim5", 9),      N("dim6", 10),      N("dim7", 11),
    N("dim8", 12),      N("length", 13),   N("find", 14),      N("find_min", 15),
    N("char_code", 16), N("find_int", 17), R("find_real", 18), T("find_string", 19),
    N("from", 20),      N("to", 21)};

// ---- save data ------------------------------------------------------------------
inline constexpr ParamRow kSave[] = {
    T("file", 0),           N("slot", 1),          N("block", 2, k1to1024), R("variable", 3),
    T("layer", 4),          N("layer_index", 5),   N("int_group1", 6),      N("int_group2", 7),
    N("int_group3", 8),     N("int_group4", 9),    N("real_group1", 10),    N("real_group2", 11),
    N("real_group3", 12),   N("real_group4", 13),  N("string_group1", 14),  N("string_group2", 15),
    N("string_group3", 16), N("string_group4", 17)};
// It repeats SAVE's first six parameters, including the 1 ... 1024 check on block, without the
// group selectors.
inline constexpr ParamRow kLoad[] = {T("file", 0),     N("slot", 1),  N("block", 2, k1to1024),
                                     R("variable", 3), T("layer", 4), N("layer_index", 5)};

// ---- sound ----------------------------------------------------------------------
inline constexpr ParamRow kSound[] = {T("name", 0),
                                      N("enable", 1),
                                      T("file", 2),
                                      N("play", 3),
                                      N("pause", 4),
                                      N("fade", 5),
                                      N("start", 6),
                                      N("loop_start", 7),
                                      N("loop_end", 8),
                                      N("plays", 9),
                                      N("volume", 10, k0to256),
                                      N("pan", 11, k0to512),
                                      N("frequency", 12, k0to512),
                                      N("reserved", 13)};
inline constexpr ParamRow kSoundDelete[] = {T("name", 0)};
// Unlike SOUND, its volume, pan and frequency carry no range class. result at 23 is the only
// reference.
inline constexpr ParamRow kSoundInfo[] = {
    T("name", 0),        N("loaded", 1),       N("enable", 2),    N("playing", 3), N("pause", 4),
    N("volume", 5),      N("pan", 6),          N("frequency", 7), N("file", 8),    N("kind", 9),
    N("start", 10),      N("loop_start", 11),  N("loop_end", 12), N("plays", 13),  N("passes", 14),
    N("position", 15),   N("length", 16),      N("channels", 17), N("bits", 18),   N("rate", 19),
    N("level_left", 20), N("level_right", 21), N("decode", 22),   R("result", 23)};

// ---- windows, menus, input, movies ------------------------------------------------
inline constexpr ParamRow kFrameRate[] = {N("rate", 0, kPositive), N("skip", 1, k0to1)};
// Only the four clock flags are checked, each to 0 or 1. background, width and height are
// unchecked.
inline constexpr ParamRow kSystemSettings[] = {
    N("no_screensaver", 0), N("background", 1),    N("width", 2),         N("height", 3),
    N("clock0", 4, k0to1),  N("clock1", 5, k0to1), N("clock2", 6, k0to1), N("clock3", 7, k0to1)};
// window is the only checked parameter. A value outside 0 ... 3 is reported with class 28's
// message number, 101210.
inline constexpr ParamRow kWindow[] = {N("window", 0, kWindowNumber),
                                       T("title", 1),
                                       N("alpha", 2),
                                       N("visible", 3),
                                       N("x", 4),
                                       N("y", 5),
                                       N("z_order", 6),
                                       N("width", 7),
                                       N("height", 8),
                                       N("display_width", 9),
                                       N("display_height", 10),
                                       N("foreground", 11),
                                       N("maximise_box", 12),
                                       N("fullscreen", 13),
                                       N("minimise", 14),
                                       N("maximise", 15),
                                       N("allow_maximise", 16),
                                       N("allow_minimise", 17),
                                       N("close_mode", 18),
                                       N("flash_count", 19),
                                       N("flash_flags", 20),
                                       T("layer_set", 21),
                                       T("menu", 22),
                                       T("icon", 23),
                                       T("drag_layer", 24),
                                       N("resizable", 25)};
inline constexpr ParamRow kWindowHide[] = {N("window", 0, kWindowNumber)};
// window shares WINDOW's check, and result at 1 is the only reference.
inline constexpr ParamRow kWindowInfo[] = {N("window", 0, kWindowNumber),
                                           R("result", 1),
                                           N("exists", 2),
                                           N("alpha", 3),
                                           N("visible", 4),
                                           N("active", 5),
                                           N("title", 6),
                                           N("x", 7),
                                           N("y", 8),
                                           N("width", 9),
                                           N("height", 10),
                                           N("client_width", 11),
                                           N("client_height", 12),
                                           N("fullscreen", 13),
                                           N("maximised", 14),
                                           N("minimised", 15)};
inline constexpr ParamRow kMenu[] = {T("name", 0),    T("text", 1),    N("order", 2),
                                     N("visible", 3), N("enabled", 4), N("checked", 5),
                                     N("command", 6)};
inline constexpr ParamRow kMenuPopup[] = {T("name", 0), N("open", 1)};
inline constexpr ParamRow kMenuDelete[] = {T("name", 0)};
// result comes first, at 0, and name second, unlike LAYER_INFO or TASK_INFO, which start with
// name.
inline constexpr ParamRow kMenuInfo[] = {R("result", 0),  T("name", 1),    N("text", 2),
                                         N("exists", 3),  N("order", 4),   N("visible", 5),
                                         N("enabled", 6), N("checked", 7), N("command", 8)};
inline constexpr ParamRow kTrayIcon[] = {N("show", 0), T("tip", 1), T("layer", 2), T("menu", 3)};
// Each switch is checked to 0 or 1.
inline constexpr ParamRow kInputSwitch[] = {N("keyboard", 0, k0to1), N("joystick", 1, k0to1),
                                            N("mouse", 2, k0to1)};
// auto_hide accepts 0, 1 or 2, and the other ten parameters are unchecked.
inline constexpr ParamRow kMouseCursor[] = {N("auto_hide", 0, k0to2),
                                            N("timeout", 1),
                                            N("show_on_move", 2),
                                            N("show_on_button", 3),
                                            N("show_on_wheel", 4),
                                            N("x", 5),
                                            N("y", 6),
                                            N("shape", 7),
                                            N("hot_x", 8),
                                            N("hot_y", 9),
                                            T("layer", 10)};
// volume uses the same 0 ... 256 class as SOUND's volume.
inline constexpr ParamRow kMovie[] = {
    T("file", 0),   N("play", 1),           N("x", 2), N("y", 3), N("width", 4),
    N("height", 5), N("volume", 6, k0to256)};
inline constexpr ParamRow kMovieInfo[] = {N("playing", 0), N("x", 1),      N("y", 2),
                                          N("width", 3),   N("height", 4), N("volume", 5),
                                          T("probe", 6),   R("result", 7)};
// Number 3 is absent, so height at 5 gives a declared count of 6.
inline constexpr ParamRow kLayerMovie[] = {T("layer", 0), N("layer_index", 1), T("file", 2),
                                           N("width", 4), N("height", 5)};
// result at 5 is the only reference, and probe at 4 the only text.
inline constexpr ParamRow kLayerMovieInfo[] = {N("playing", 0), N("sample", 1), N("height", 2),
                                               N("volume", 3),  T("probe", 4),  R("result", 5)};
inline constexpr ParamRow kFlash[] = {T("file", 0),  N("play", 1),   N("x", 2),         N("y", 3),
                                      N("width", 4), N("height", 5), N("user_value", 6)};
// result at 9 is the only reference. variable at 1 is a plain number.
inline constexpr ParamRow kFlashInfo[] = {
    N("playing", 0), N("variable", 1), N("x", 2),          N("y", 3),      N("width", 4),
    N("height", 5),  N("frame", 6),    N("user_value", 7), N("frames", 8), R("result", 9)};

// params defaults to an empty span, which gives commands such as END or FLASH_CLOSE no parameters
// and a declared count of 0.
constexpr CommandRow C(std::string_view name, std::span<const ParamRow> params = {}) {
  return {name, SlotRole::Command, params};
}
// It returns a NoOperation row with no parameters.
constexpr CommandRow Nop(std::string_view name) {
  return {name, SlotRole::NoOperation, {}};
}
// It returns a BindOnly row with no parameters.
constexpr CommandRow Bind(std::string_view name) {
  return {name, SlotRole::BindOnly, {}};
}
// It returns an Unknown-role row with no parameters.
constexpr CommandRow Unknown(std::string_view name) {
  return {name, SlotRole::Unknown, {}};
}

inline constexpr CommandRow kCommands[] = {
    /*   0 */ Nop("NOP_0"),
    /*   1 */ C("LAYER", kLayer),
    /*   2 */ C("LAYER_DRAW", kLayerDraw),
    /*   3 */ C("LAYER_DELETE", kLayerDelete),
    /*   4 */ C("LAYER_INFO", kLayerInfo),
    /*   5 */ C("CLIPBOARD_SET", kClipboardSet),
    /*   6 */ C("CLIPBOARD_GET", kClipboardGet),
    /*   7 */ C("CSV_READ", kCsvRead),
    /*   8 */ C("CSV_COUNT", kCsvCount),
    /*   9 */ Nop("NOP_9"),
    /*  10 */ C("MESSAGE_BOX", kMessageBox),
    /*  11 */ C("ELSE", kElse),
    /*  12 */ C("MODEL_CONTROL", kModelControl),
    /*  13 */ C("EXIT", kExit),
    /*  14 */ C("COMMAND_OPTIONS", kCommandOptions),
    /*  15 */ Bind("RESERVED_15"),
    /*  16 */ Unknown("UNKNOWN_16"),
    /*  17 */ Unknown("UNKNOWN_17"),
    /*  18 */ Unknown("UNKNOWN_18"),
    /*  19 */ Unknown("UNKNOWN_19"),
    /*  20 */ C("FILE_OP", kFileOp),
    /*  21 */ C("FILE_INFO", kFileInfo),
    /*  22 */ C("FLASH", kFlash),
    /*  23 */ C("FLASH_CLOSE"),
    /*  24 */ C("FLASH_INFO", kFlashInfo),
    /*  25 */ C("DIM_REAL", kDimReal),
    /*  26 */ C("TEXT_STYLE", kTextStyle),
    /*  27 */ C("TEXT_INFO", kTextInfo),
    /*  28 */ C("FRAME_RATE", kFrameRate),
    /*  29 */ Unknown("UNKNOWN_29"),
    /*  30 */ Unknown("UNKNOWN_30"),
    /*  31 */ Unknown("UNKNOWN_31"),
    /*  32 */ Unknown("UNKNOWN_32"),
    /*  33 */ Unknown("UNKNOWN_33"),
    /*  34 */ Unknown("UNKNOWN_34"),
    /*  35 */ Unknown("UNKNOWN_35"),
    /*  36 */ Unknown("UNKNOWN_36"),
    /*  37 */ Unknown("UNKNOWN_37"),
    /*  38 */ Unknown("UNKNOWN_38"),
    /*  39 */ Unknown("UNKNOWN_39"),
    /*  40 */ Unknown("UNKNOWN_40"),
    /*  41 */ Unknown("UNKNOWN_41"),
    /*  42 */ C("GOTO", kGoto),
    /*  43 */ C("CALL", kCall),
    /*  44 */ C("IF", kIf),
    /*  45 */ C("JUMP_BLOCK_END"),
    /*  46 */ C("BREAK", kLevels),
    /*  47 */ C("CONTINUE", kLevels),
    /*  48 */ C("END"),
    /*  49 */ C("INPUT_SWITCH", kInputSwitch),
    /*  50 */ C("DIM", kDim),
    /*  51 */ Nop("NOP_51"),
    /*  52 */ C("LABEL_EXISTS", kLabelExists),
    /*  53 */ C("LET", kLet),
    /*  54 */ C("LOAD", kLoad),
    /*  55 */ C("LOOP", kLoop),
    /*  56 */ C("LOOP_BREAK", kLevels),
    /*  57 */ C("LOOP_CONTINUE", kLevels),
    /*  58 */ C("LOOP_END"),
    /*  59 */ Unknown("UNKNOWN_59"),
    /*  60 */ C("MATH", kMath),
    /*  61 */ C("PROJECTION", kProjection),
    /*  62 */ C("MENU", kMenu),
    /*  63 */ C("MENU_POPUP", kMenuPopup),
    /*  64 */ C("MENU_DELETE", kMenuDelete),
    /*  65 */ C("MENU_INFO", kMenuInfo),
    /*  66 */ Bind("RESERVED_66"),
    /*  67 */ Bind("RESERVED_67"),
    /*  68 */ Bind("RESERVED_68"),
    /*  69 */ C("MOUSE_CURSOR", kMouseCursor),
    /*  70 */ C("MOVIE", kMovie),
    /*  71 */ C("MOVIE_CLOSE"),
    /*  72 */ C("MOVIE_INFO", kMovieInfo),
    /*  73 */ C("LAYER_MOVIE", kLayerMovie),
    /*  74 */ C("LAYER_MOVIE_STOP"),
    /*  75 */ C("LAYER_MOVIE_INFO", kLayerMovieInfo),
    /*  76 */ C("MOVIE_NOP"),
    /*  77 */ Nop("NOP_77"),
    /*  78 */ C("REG_READ", kRegRead),
    /*  79 */ C("RETURN", kReturn),
    /*  80 */ Nop("NOP_80"),
    /*  81 */ C("TEXT_END", kTextEnd),
    /*  82 */ Nop("NOP_82"),
    /*  83 */ Nop("NOP_83"),
    /*  84 */ Nop("NOP_84"),
    /*  85 */ Unknown("UNKNOWN_85"),
    /*  86 */ C("SAVE", kSave),
    /*  87 */ C("SAVE_CLEAR"),
    /*  88 */ Bind("RESERVED_88"),
    /*  89 */ C("SOUND", kSound),
    /*  90 */ C("SOUND_DELETE", kSoundDelete),
    /*  91 */ C("SOUND_INFO", kSoundInfo),
    /*  92 */ C("DIM_STRING", kDimString),
    /*  93 */ C("SYSTEM_SETTINGS", kSystemSettings),
    /*  94 */ C("SCRIPT_INFO", kScriptInfo),
    /*  95 */ C("TASK_START", kTaskStart),
    /*  96 */ C("TASK_END", kTaskEnd),
    /*  97 */ C("TASK_INFO", kTaskInfo),
    /*  98 */ C("TEXT_READ", kTextRead),
    /*  99 */ Bind("RESERVED_99"),
    /* 100 */ C("TRAY_ICON", kTrayIcon),
    /* 101 */ Bind("RESERVED_101"),
    /* 102 */ C("ARRAY_STRING", kArrayString),
    /* 103 */ C("VAR_INFO", kVarInfo),
    /* 104 */ C("WAIT", kWait),
    /* 105 */ C("WINDOW", kWindow),
    /* 106 */ C("WINDOW_HIDE", kWindowHide),
    /* 107 */ C("WINDOW_INFO", kWindowInfo),
    /* 108 */ C("TEXT", kTextLiteral),
    /* 109 */ C("PACK_ATTACH", kPackAttach),
    /* 110 */ C("PACK_FREE", kPackFree),
    /* 111 */ C("PACK_INFO", kPackInfo),
    /* 112 */ C("TEXT_APPEND", kTextAppend),
    /* 113 */ Unknown("UNKNOWN_113"),
    /* 114 */ Unknown("UNKNOWN_114"),
    /* 115 */ Unknown("UNKNOWN_115"),
    /* 116 */ C("SYSTEM_COMMAND", kSystemCommand),
    /* 117 */ Unknown("UNKNOWN_117"),
    /* 118 */ Unknown("UNKNOWN_118"),
    /* 119 */ Unknown("UNKNOWN_119"),
    /* 120 */ Unknown("UNKNOWN_120"),
};

}  // namespace table_rows

// All 121 slots, indexed by slot number (the fixed extent refuses a table with a row
// too many or too few).
inline constexpr std::span<const CommandRow, kCommandSlotCount> kCommandTable{
    table_rows::kCommands};

// It returns the whole 121-row table and is usable in constant expressions.
constexpr std::span<const CommandRow, kCommandSlotCount> commandTable() {
  return kCommandTable;
}
// There is no range check, so slot must be within 0 ... 120.
constexpr const CommandRow& commandRow(int slot) {
  return kCommandTable[slot];
}
// Slot of a command name (exact match), or nullopt.
constexpr std::optional<int> findCommand(std::string_view name) {
  // It returns the first matching slot, which is the only one because names are unique.
  // findCommand("WAIT") is 104, and a misspelt name gives nullopt.
  for (int i = 0; i < kCommandSlotCount; ++i)
    if (kCommandTable[i].name == name) return i;
  return std::nullopt;
}

// Never defined: a compile-time lookup that reaches one of these does not compile, and
// the compiler's message names the mistake.
void commandNameNotInTheCommandTable();
void parameterNameNotDeclaredForThisCommand();

// A command slot named at compile time, with its parameters by name.
struct Command {
  // The value fits in a byte because slots run 0 ... 120, and command() only ever stores one it
  // found.
  uint8_t slot;

  // It indexes the table directly. The slot is valid because command() produced it.
  constexpr const CommandRow& row() const { return kCommandTable[slot]; }
  // Being consteval, param() needs a constant name. A name missing from the row's list calls the
  // undefined function, which is not allowed in constant evaluation, so the build fails.
  // command("WAIT").param("ms") is 1.
  consteval int param(std::string_view name) const {
    if (const ParamRow* p = row().find(name)) return p->number;
    parameterNameNotDeclaredForThisCommand();
    // This is never reached in an evaluation that succeeds, but the function still needs a return.
    return -1;
  }
};

// command("IF") yields Command{44}, while command("IFF") reaches commandNameNotInTheCommandTable
// and does not compile.
consteval Command command(std::string_view name) {
  if (auto slot = findCommand(name)) return Command{static_cast<uint8_t>(*slot)};
  commandNameNotInTheCommandTable();
  // Like the return in param(), this is unreachable whenever the evaluation succeeds.
  return Command{0};
}

// Text e of the standard file-error number e (0 ... 36).
std::span<const std::string_view, kFileErrorTextCount> fileErrorTexts();

// Key names of the key-name table: index i stands for key number keyNumber.
struct KeyName {
  std::string_view name;
  // This is the key's virtual-key number, and ANY uses 0.
  uint8_t keyNumber;
};
// The span has 94 entries. Index 0 is ENTER and index 93 is ANY.
std::span<const KeyName> keyNames();  // index = position in the span
// The 256-byte table as written to the file (unnamed entries are 0).
std::array<uint8_t, kKeyNameTableSize> keyNameTable();

// Slots the compiler and the disassembler treat structurally.
namespace slot {
// Each constant is computed at compile time from its name, so kIf is 44 and kWait 104. Moving a
// row in kCommands updates them without edits here, and renaming one fails to compile.
inline constexpr uint8_t kElse = command("ELSE").slot, kGoto = command("GOTO").slot,
                         kCall = command("CALL").slot, kIf = command("IF").slot,
                         kJumpBlockEnd = command("JUMP_BLOCK_END").slot,
                         kBreak = command("BREAK").slot, kContinue = command("CONTINUE").slot,
                         kEnd = command("END").slot, kDim = command("DIM").slot,
                         kLabelExists = command("LABEL_EXISTS").slot, kLet = command("LET").slot,
                         kLoop = command("LOOP").slot, kLoopBreak = command("LOOP_BREAK").slot,
                         kLoopContinue = command("LOOP_CONTINUE").slot,
                         kLoopEnd = command("LOOP_END").slot, kReturn = command("RETURN").slot,
                         kTextEnd = command("TEXT_END").slot,
                         kDimString = command("DIM_STRING").slot,
                         kDimReal = command("DIM_REAL").slot, kWait = command("WAIT").slot,
                         kText = command("TEXT").slot, kTextAppend = command("TEXT_APPEND").slot;
}  // namespace slot

}  // namespace vx::script
