// Variables in save blocks: a whole variable or one element serialised and
// compressed into a kind-0 block, the variables of one group and kind gathered into a
// kind-2 block of sub-records, and both restored with every stored size checked.
//
// Serialised whole variable: kind u32, dimension count u32, the sizes (u32 each), data
// size u32, data (8 bytes per integer or real element; u32 length + bytes per text).
// One element: kind u32, dimension count 0, data size u32, the one value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveContainer.h"
#include "save/SaveFailure.h"
#include "script/Variables.h"

namespace vx::save {

// The variables as the save code needs them: the table itself, texts of system
// variables computed on reading, and the string store (which may report).
class SaveVariables {
 public:
  virtual ~SaveVariables() = default;
  virtual script::VariableTable& table() = 0;
  virtual std::string readString(int64_t n, int64_t e) = 0;
  // 0, or -1 after a message the store reported itself (an element outside the
  // variable stores nothing and is no failure).
  virtual int storeString(int64_t n, int64_t e, std::string_view text) = 0;
};

// A plain table: texts as stored, stores straight into the element.
class PlainSaveVariables : public SaveVariables {
 public:
  explicit PlainSaveVariables(script::VariableTable& table) : table_(table) {}
  script::VariableTable& table() override { return table_; }
  std::string readString(int64_t n, int64_t e) override;
  int storeString(int64_t n, int64_t e, std::string_view text) override;

 private:
  script::VariableTable& table_;
};

struct VariableTarget {
  int64_t number = -1;
  bool whole = false;
  int64_t element = 0;
};

// Names the restore messages carry.
struct RestoreNames {
  std::string commandName;
  // The dimension commands of the three kinds (integer, real, string), for 102120.
  std::array<std::string, 3> dimCommands;
  // The file being read, for the invalid-save-file box (empty for a memory slot).
  std::string filePath;
};

// The 12-byte header and the compressed serialisation of one variable or element.
SaveFailure captureVariable(SaveVariables& vars, const VariableTarget& target,
                            std::vector<uint8_t>& block);
// Every variable of `kind` (1 ... 3) in `group` (1 ... 4), in number order.
SaveFailure captureGroup(SaveVariables& vars, uint8_t kind, uint8_t group,
                         std::vector<uint8_t>& block);

// Restores a kind-0 block into the target.
SaveFailure restoreVariableBlock(SaveVariables& vars, const FoundBlock& block,
                                 const VariableTarget& target, const RestoreNames& names);
// Restores every sub-record of a kind-2 block into its own variable, whole.
SaveFailure restoreGroupBlock(SaveVariables& vars, const FoundBlock& block,
                              const RestoreNames& names);

// Restores serialised data (already decompressed) into the target.
SaveFailure restoreVariableData(SaveVariables& vars, std::span<const uint8_t> data,
                                const VariableTarget& target, const RestoreNames& names);

}  // namespace vx::save
