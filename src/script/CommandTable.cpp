// The command table's checks (run once here rather than in every file that includes
// the table), and what travels with it in its file but is only read at run time: the
// range classes' limits, the file-error texts and the key names.
#include "script/CommandTable.h"

#include <algorithm>

#include "script/SystemVariableTable.h"

namespace vx::script {

namespace {

// Every parameter list ascends, stays within 0 ... 99 and names each parameter once;
// every command name is used once.
constexpr bool wellFormed(const CommandRow& c) {
  // Each entry is checked in order: its number and name, then ascending order against the previous
  // entry, then every earlier name for a repeat. A single bad entry makes the static_assert below
  // fail.
  for (size_t i = 0; i < c.params.size(); ++i) {
    // A number above 99 falls outside the 100 parameter numbers that the declarations and the
    // binder index by. An empty name is refused as well.
    if (c.params[i].number > kMaxParameterNumber || c.params[i].name.empty()) return false;
    // Equal or falling numbers fail, so {N("a", 3), N("b", 3)} and {N("a", 4), N("b", 2)} are both
    // refused. Gaps such as 3 followed by 7 pass.
    if (i > 0 && c.params[i].number <= c.params[i - 1].number) return false;
    // Every earlier name is compared, so the work grows with the square of the list length. It is
    // paid only during compilation.
    for (size_t j = 0; j < i; ++j)
      if (c.params[j].name == c.params[i].name) return false;
  }
  // An empty list, as for END or the no-operation slots, passes.
  return true;
}
// findCommand returns the first slot carrying a name, so this also proves the names are unique. If
// slots 5 and 9 both held the same name, slot 9 would get 5 back and the check would fail.
constexpr bool tableWellFormed() {
  // All 121 slots are checked, including the unknown and reserved ones.
  for (int s = 0; s < kCommandSlotCount; ++s)
    if (!wellFormed(kCommandTable[s]) || findCommand(kCommandTable[s].name) != s) return false;
  return true;
}
// As a static_assert, any failing row stops the build, and nothing of these checks remains at run
// time.
static_assert(tableWellFormed());

// Range classes, in class order: arguments carry the class number.
constexpr RangeClassRow kRangeClasses[] = {{0, 0, 0},
                                           {0, INT64_MAX, 101010},
                                           {1, INT64_MAX, 101010},
                                           {0, 1, 101000},
                                           {0, 2, 101000},
                                           {0, 3, 101000},
                                           {1, 3, 101000},
                                           {0, 4, 101000},
                                           {0, 8, 101000},
                                           {1, 8, 101000},
                                           {0, 15, 101000},
                                           {0, 18, 101000},
                                           {0, 256, 101000},
                                           {1, 256, 101000},
                                           {0, 512, 101000},
                                           {0, 1024, 101000},
                                           {1, 1024, 101000},
                                           {128, 1024, 101000},
                                           {0, 2048, 101000},
                                           {1, 2048, 101000},
                                           {0, 8192, 101000},
                                           {1, 8192, 101000},
                                           {16, 8192, 101000},
                                           {128, 8192, 101000},
                                           {-1, 0xFFFFFF, 101020},
                                           {0, 0xFFFFFF, 101030},
                                           {0, -1, 101000},
                                           {0, -1, 101000},
                                           {0, 3, 101210}};
// Row i is class i, and the enum's kRangeClassCount (29) must equal the number of rows. A class
// added without its row, or a row without its class, does not compile. For example, class k1to1024
// (16) reads row {1, 1024, 101000}.
static_assert(std::size(kRangeClasses) == kRangeClassCount);

// The texts of the C library's file-error numbers 0 ... 36.
constexpr std::string_view kFileErrors[] = {"No error",
                                            "Operation not permitted",
                                            "No such file or directory",
                                            "No such process",
                                            "Interrupted function call",
                                            "Input/output error",
                                            "No such device or address",
                                            "Arg list too long",
                                            "Exec format error",
                                            "Bad file descriptor",
                                            "No child processes",
                                            "Resource temporarily unavailable",
                                            "Not enough space",
                                            "Permission denied",
                                            "Bad address",
                                            "Unknown error",
                                            "Resource device",
                                            "File exists",
                                            "Improper link",
                                            "No such device",
                                            "Not a directory",
                                            "Is a directory",
                                            "Invalid argument",
                                            "Too many open files in system",
                                            "Too many open files",
                                            "Inappropriate I/O control operation",
                                            "Unknown error",
                                            "File too large",
                                            "No space left on device",
                                            "Invalid seek",
                                            "Read-only file system",
                                            "Too many links",
                                            "Broken pipe",
                                            "Domain error",
                                            "Result too large",
                                            "Unknown error",
                                            "Resource deadlock avoided"};
// There must be exactly kFileErrorTextCount (37) texts, one for each number 0 ... 36. A missing or
// extra entry does not compile.
static_assert(std::size(kFileErrors) == kFileErrorTextCount);

// Key names scripts use (KEY_ENTER reads the counter of the key at that index). The
// numbers are the keyboard's virtual-key codes; the order is fixed once released,
// because compiled scripts refer to keys by index.
constexpr KeyName kKeyNames[] = {{"ENTER", 13},
                                 {"ESCAPE", 27},
                                 {"SPACE", 32},
                                 {"LEFT", 37},
                                 {"UP", 38},
                                 {"RIGHT", 39},
                                 {"DOWN", 40},
                                 {"SHIFT", 16},
                                 {"CONTROL", 17},
                                 {"ALT", 18},
                                 {"TAB", 9},
                                 {"BACKSPACE", 8},
                                 {"INSERT", 45},
                                 {"DELETE", 46},
                                 {"HOME", 36},
                                 {"END", 35},
                                 {"PAGE_UP", 33},
                                 {"PAGE_DOWN", 34},
                                 {"MOUSE_LEFT", 1},
                                 {"MOUSE_RIGHT", 2},
                                 {"MOUSE_MIDDLE", 4},
                                 {"PAUSE", 19},
                                 {"CAPS_LOCK", 20},
                                 {"PRINT_SCREEN", 44},
                                 {"A", 65},
                                 {"B", 66},
                                 {"C", 67},
                                 {"D", 68},
                                 {"E", 69},
                                 {"F", 70},
                                 {"G", 71},
                                 {"H", 72},
                                 {"I", 73},
                                 {"J", 74},
                                 {"K", 75},
                                 {"L", 76},
                                 {"M", 77},
                                 {"N", 78},
                                 {"O", 79},
                                 {"P", 80},
                                 {"Q", 81},
                                 {"R", 82},
                                 {"S", 83},
                                 {"T", 84},
                                 {"U", 85},
                                 {"V", 86},
                                 {"W", 87},
                                 {"X", 88},
                                 {"Y", 89},
                                 {"Z", 90},
                                 {"0", 48},
                                 {"1", 49},
                                 {"2", 50},
                                 {"3", 51},
                                 {"4", 52},
                                 {"5", 53},
                                 {"6", 54},
                                 {"7", 55},
                                 {"8", 56},
                                 {"9", 57},
                                 {"F1", 112},
                                 {"F2", 113},
                                 {"F3", 114},
                                 {"F4", 115},
                                 {"F5", 116},
                                 {"F6", 117},
                                 {"F7", 118},
                                 {"F8", 119},
                                 {"F9", 120},
                                 {"F10", 121},
                                 {"F11", 122},
                                 {"F12", 123},
                                 {"NUMPAD0", 96},
                                 {"NUMPAD1", 97},
                                 {"NUMPAD2", 98},
                                 {"NUMPAD3", 99},
                                 {"NUMPAD4", 100},
                                 {"NUMPAD5", 101},
                                 {"NUMPAD6", 102},
                                 {"NUMPAD7", 103},
                                 {"NUMPAD8", 104},
                                 {"NUMPAD9", 105},
                                 {"MULTIPLY", 106},
                                 {"ADD", 107},
                                 {"SUBTRACT", 109},
                                 {"DECIMAL", 110},
                                 {"DIVIDE", 111},
                                 {"LEFT_SHIFT", 160},
                                 {"RIGHT_SHIFT", 161},
                                 {"LEFT_CONTROL", 162},
                                 {"RIGHT_CONTROL", 163},
                                 {"LEFT_ALT", 164},
                                 {"RIGHT_ALT", 165},
                                 // Key 0: held while any keyboard key is (KEY_ANY).
                                 {"ANY", 0}};
// Each index in this list needs its own key counter, so the list may not outgrow kKeyCounters.
// With 94 names it uses indices 0 ... 93, and ANY is the last at 93.
static_assert(std::size(kKeyNames) <= kKeyCounters.count, "every named key has its key variables");

}  // namespace

// A class number at or above 29 reads row 0, which checks nothing, instead of reading past the
// array. For example, rangeClassRow(40) returns {0, 0, 0}.
const RangeClassRow& rangeClassRow(uint8_t rangeClass) {
  return kRangeClasses[rangeClass < kRangeClassCount ? rangeClass : 0];
}

// The span covers the constant array, which lives for the whole run. Its fixed extent of 37
// matches the static_assert above.
std::span<const std::string_view, kFileErrorTextCount> fileErrorTexts() {
  return std::span<const std::string_view, kFileErrorTextCount>(kFileErrors, kFileErrorTextCount);
}

// This converts the array to a dynamic-extent span of 94 entries. An entry's position is the key
// index that scripts carry.
std::span<const KeyName> keyNames() {
  return kKeyNames;
}

// Byte i receives the key number of name i, so byte 0 is 13 (ENTER) and byte 4 is 38 (UP). Bytes
// 94 ... 255 stay 0 from the value-initialised array. Byte 93 is also 0, because that is ANY's key
// number.
std::array<uint8_t, kKeyNameTableSize> keyNameTable() {
  std::array<uint8_t, kKeyNameTableSize> table{};
  for (size_t i = 0; i < std::size(kKeyNames); ++i) table[i] = kKeyNames[i].keyNumber;
  return table;
}

}  // namespace vx::script
