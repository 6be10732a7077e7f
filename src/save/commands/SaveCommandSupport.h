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
#include "script/CommandTable.h"

namespace vx {
class Engine;
struct ObjectNode;
}  // namespace vx
namespace vx::script {
class ScriptMachine;
}

namespace vx::save_commands {

inline constexpr auto kSave = script::command("SAVE"), kLoad = script::command("LOAD");
inline constexpr int kSaveSlot = kSave.slot;
inline constexpr int kLoadSlot = kLoad.slot;
inline constexpr int kSaveClearSlot = script::command("SAVE_CLEAR").slot;
// Parameters shared by SAVE and LOAD.
inline constexpr int kFile = kSave.param("file"), kSlot = kSave.param("slot"),
                     kBlock = kSave.param("block"), kVariable = kSave.param("variable"),
                     kLayer = kSave.param("layer"), kLayerIndex = kSave.param("layer_index");
static_assert(kLoad.param("file") == kFile && kLoad.param("slot") == kSlot &&
                  kLoad.param("block") == kBlock && kLoad.param("variable") == kVariable &&
                  kLoad.param("layer") == kLayer && kLoad.param("layer_index") == kLayerIndex,
              "SAVE and LOAD share their first parameters");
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
