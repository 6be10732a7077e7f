/*
 * Loads the compiled command table into per-slot lookups. assign() keeps the decoded file and pads
 * or trims its command list to 121 slots. It then copies each declared parameter's kind and range
 * class into flat arrays indexed by parameter number. name() and parameterName() read the stored
 * file, and an out-of-range slot or parameter gives an empty view.
 */
#include "script/CommandDeclarations.h"

namespace vx::script {

CommandDeclarations::CommandDeclarations() {
  // An empty file gives 121 unnamed slots whose parameters all bind as numbers without a range
  // check.
  assign({});
}

void CommandDeclarations::assign(format::CommandTableFile file) {
  file_ = std::move(file);
  file_.commands.resize(kCommandSlotCount);
  for (int s = 0; s < kCommandSlotCount; ++s) {
    kinds_[s].fill(kParamNumber);
    ranges_[s].fill(0);
    const auto& params = file_.commands[s].params;
    for (size_t p = 0; p < params.size() && p < kParameterNumbers; ++p) {
      // A kind above raw (2) falls back to number, so kind() only ever yields 0, 1 or 2.
      kinds_[s][p] = params[p].kind <= kParamRaw ? params[p].kind : uint8_t{kParamNumber};
      ranges_[s][p] = params[p].range;
    }
  }
}

std::string_view CommandDeclarations::name(int slot) const {
  return slot >= 0 && slot < kCommandSlotCount ? std::string_view(file_.commands[slot].name)
                                               : std::string_view();
}

std::string_view CommandDeclarations::parameterName(int slot, int p) const {
  if (slot < 0 || slot >= kCommandSlotCount) return {};
  const auto& params = file_.commands[slot].params;
  return p >= 0 && static_cast<size_t>(p) < params.size() ? std::string_view(params[p].name)
                                                          : std::string_view();
}

}  // namespace vx::script
