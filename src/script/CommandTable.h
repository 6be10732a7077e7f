// The one declaration of every command slot: name and parameters (number, name, value
// kind, range class), plus the 37 file-error texts and the key-name table that travel
// with it in "vxbin\vxc.vbn". The compiler writes the file from this table, the
// disassembler names arguments with it, and the script machine binds its handlers to
// the same slots by a parallel array of kCommandSlotCount entries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vx::script {

inline constexpr int kCommandSlotCount = 121;
inline constexpr int kMaxParameterNumber = 99;
inline constexpr int kFileErrorTextCount = 37;
inline constexpr int kKeyNameTableSize = 256;

// How the argument binder treats an argument before the handler sees it.
enum class ParamKind : uint8_t {
  Number = 0,     // evaluated as a 64-bit integer and range-checked
  Text = 1,       // evaluated into a 4096-byte text buffer
  Reference = 2,  // handed over unevaluated: destinations, reals, jump targets
};

// Range classes of the command table file (value checks made by the binder).
enum RangeClass : uint8_t {
  kAnyValue = 0,
  kNonNegative = 1,
  kPositive = 2,
  k0to1 = 3,
  k0to2 = 4,
  k0to3 = 5,
  k1to3 = 6,
  k0to4 = 7,
  k0to8 = 8,
  k1to8 = 9,
  k0to15 = 10,
  k0to18 = 11,
  k0to256 = 12,
  k1to256 = 13,
  k0to512 = 14,
  k0to1024 = 15,
  k1to1024 = 16,
  k128to1024 = 17,
  k0to2048 = 18,
  k1to2048 = 19,
  k0to8192 = 20,
  k1to8192 = 21,
  k16to8192 = 22,
  k128to8192 = 23,
  kColourOrMinusOne = 24,  // -1 ... 0xFFFFFF
  kColour = 25,            // 0 ... 0xFFFFFF
  kScreenX = 26,           // 0 ... screen width - 1
  kScreenY = 27,           // 0 ... screen height - 1
  kWindowNumber = 28,      // 0 ... 3 with its own messages
  kRangeClassCount = 29,
};

// Limits and message of one range class. Classes 26 and 27 take their maximum from
// the screen size at run time (maximum is -1 here); class 0 checks nothing.
struct RangeClassSpec {
  int64_t minimum;
  int64_t maximum;
  int32_t message;  // 101000, 101010, 101020, 101030 or (class 28) 101210
};
const RangeClassSpec& rangeClassSpec(uint8_t rangeClass);

struct ParamSpec {
  uint8_t number;  // 0 ... 99: the parameter number arguments carry
  std::string_view name;
  ParamKind kind;
  uint8_t range;
};

// Kinds of slots without a command of their own: what the player binds to them.
enum class SlotRole : uint8_t {
  Command,       // the command's own handler
  NoOperation,   // returns 0 without binding
  BindOnly,      // binds its arguments and returns 0
  Unknown,       // the unknown-command handler (message 900050)
};

struct CommandSpec {
  std::string_view name;
  SlotRole role;
  std::span<const ParamSpec> params;  // ascending numbers; gaps allowed

  // One more than the highest parameter number (the count written to the file,
  // where the gaps are filled with unnamed number parameters).
  int declaredCount() const { return params.empty() ? 0 : params.back().number + 1; }
  const ParamSpec* find(int number) const;
  const ParamSpec* find(std::string_view paramName) const;
};

// All 121 slots, indexed by slot number.
std::span<const CommandSpec, kCommandSlotCount> commandTable();
const CommandSpec& commandSpec(int slot);
// Slot of a command name (exact match), or nullopt.
std::optional<int> findCommand(std::string_view name);

// Text e of the standard file-error number e (0 ... 36).
std::span<const std::string_view, kFileErrorTextCount> fileErrorTexts();

// Key names of the key-name table: index i stands for key number keyNumber.
struct KeyName {
  std::string_view name;
  uint8_t keyNumber;
};
std::span<const KeyName> keyNames();  // index = position in the span
// The 256-byte table as written to the file (unnamed entries are 0).
std::array<uint8_t, kKeyNameTableSize> keyNameTable();

// Slots the compiler and the disassembler treat structurally.
namespace slot {
inline constexpr uint8_t kElse = 11, kGoto = 42, kCall = 43, kIf = 44, kJumpBlockEnd = 45,
                         kBreak = 46, kContinue = 47, kEnd = 48, kDim = 50, kLabelExists = 52,
                         kLet = 53, kLoop = 55, kLoopBreak = 56, kLoopContinue = 57,
                         kLoopEnd = 58, kReturn = 79, kTextEnd = 81, kDimString = 92,
                         kDimReal = 25, kWait = 104, kText = 108, kTextAppend = 112;
}  // namespace slot

}  // namespace vx::script
