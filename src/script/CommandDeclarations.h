// The command declarations as loaded from the compiled command table: per slot the
// command's name and, per parameter number, its name, value kind and range class.
// The argument binder reads kinds and ranges from flat per-slot arrays.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "script/CommandHandler.h"
#include "script/format/CommandTableFile.h"

namespace vx::script {

constexpr int kParameterNumbers = 100;
enum ParameterKind : uint8_t { kParamNumber = 0, kParamText = 1, kParamRaw = 2 };

class CommandDeclarations {
 public:
  CommandDeclarations();
  // Takes the decoded file (which may declare fewer or more than 121 slots; slots
  // beyond 121 are ignored, missing ones stay empty).
  void assign(format::CommandTableFile file);

  std::string_view name(int slot) const;
  std::string_view parameterName(int slot, int p) const;
  // Undeclared parameters evaluate as numbers without a range check.
  uint8_t kind(int slot, int p) const { return kinds_[slot][p]; }
  uint8_t rangeClass(int slot, int p) const { return ranges_[slot][p]; }
  std::string_view fileErrorText(int e) const {
    return e >= 0 && e < 37 ? std::string_view(file_.errorTexts[e]) : std::string_view();
  }
  const std::array<uint8_t, 256>& keyNames() const { return file_.keyTable; }
  std::array<uint8_t, 256>& keyNames() { return file_.keyTable; }

 private:
  format::CommandTableFile file_;
  std::array<std::array<uint8_t, kParameterNumbers>, kCommandSlotCount> kinds_{};
  std::array<std::array<uint8_t, kParameterNumbers>, kCommandSlotCount> ranges_{};
};

}  // namespace vx::script
