// What SAVE and LOAD share: the script's variables as the save code sees them,
// reporting a save failure, the names messages carry and the native path of a save
// file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "save/SaveFailure.h"
#include "save/VariableBlocks.h"

namespace vx {
class Engine;
struct ObjectNode;
}
namespace vx::script {
class ScriptMachine;
}

namespace vx::save_commands {

inline constexpr int kSaveSlot = 86;
inline constexpr int kLoadSlot = 54;
inline constexpr int kSaveClearSlot = 87;
// Parameters shared by SAVE and LOAD.
inline constexpr int kFile = 0, kSlot = 1, kBlock = 2, kVariable = 3, kLayer = 4, kLayerIndex = 5;
// SAVE with this slot packs the memory slots into block 1024.
inline constexpr int64_t kPackSlots = 99999;

// The script machine's variables: system texts computed on reading, StoreString rules.
class MachineVariables : public save::SaveVariables {
 public:
  explicit MachineVariables(script::ScriptMachine& machine) : machine_(machine) {}
  script::VariableTable& table() override;
  std::string readString(int64_t n, int64_t e) override;
  int storeString(int64_t n, int64_t e, std::string_view text) override;

 private:
  script::ScriptMachine& machine_;
};

// Binds the command's arguments and finds the layer the layer parameters name (none
// when they are absent). False after a reported message (101250 for a missing layer).
bool bindWithLayer(Engine& engine, int slot, ObjectNode*& layer);

// Reports the failure (message with the script location, or the plain box) and
// returns the command's result.
int8_t reportFailure(Engine& engine, const save::SaveFailure& failure);

std::string commandName(Engine& engine, int slot);
std::string parameterName(Engine& engine, int slot, int p);

// The memory slot named by the slot parameter; false after 101210 for a number
// outside 0 ... 499.
bool slotNumber(Engine& engine, int slot, int& out);

// The checked file name (".sd" added) and its native path in the save folder.
save::SaveFailure saveFilePath(Engine& engine, int slot, std::string& fileName,
                               std::filesystem::path& native);

}  // namespace vx::save_commands
