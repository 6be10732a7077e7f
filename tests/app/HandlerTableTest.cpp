// The engine hands its handler table to the script machine: every slot dispatches to
// the handler its row names (the rows themselves are checked against the command
// table when the player is compiled). A compiled WAIT then really runs WAIT.
#include <gtest/gtest.h>

#include "app/HandlerTable.h"
#include "script/CommandTable.h"
#include "script/commands/Commands.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

TEST(HandlerTable, TheScriptMachineDispatchesThroughTheEngineTable) {
  script::testing::ScriptHarness h;
  const auto& rows = handlerTable();
  ASSERT_EQ(h.engine->script.handlers.bySlot.size(), rows.size());
  for (int slot = 0; slot < script::kCommandSlotCount; ++slot)
    EXPECT_EQ(h.engine->script.handlers.bySlot[slot], rows[slot].handler) << rows[slot].name;
  EXPECT_EQ(rows[script::command("WAIT").slot].handler, &script::commands::wait);
  EXPECT_EQ(rows[script::command("NOP_0").slot].handler, &script::commands::noOperation);
}

}  // namespace
}  // namespace vx
