// The handler table agrees with the command table, slot by slot: commands carry the
// same name, and slots without a command have the role the command table gives them.
#include <gtest/gtest.h>

#include "script/CommandTable.h"
#include "script/HandlerTable.h"
#include "script/commands/Commands.h"

namespace vx::script {
namespace {

TEST(HandlerTable, MatchesTheCommandTable) {
  static_assert(kCommandSlots == kCommandSlotCount);
  const auto& handlers = handlerTable();
  for (int slot = 0; slot < kCommandSlotCount; ++slot) {
    const CommandSpec& declared = commandSpec(slot);
    const HandlerBinding& h = handlers[slot];
    SCOPED_TRACE(slot);
    switch (declared.role) {
      case SlotRole::Command:
        EXPECT_EQ(h.name, declared.name);
        EXPECT_NE(h.handler, &commands::unknownCommand);
        break;
      case SlotRole::NoOperation: EXPECT_EQ(h.handler, &commands::noOperation); break;
      case SlotRole::BindOnly: EXPECT_EQ(h.handler, &commands::bindOnly); break;
      case SlotRole::Unknown: EXPECT_EQ(h.handler, &commands::unknownCommand); break;
    }
  }
}

}  // namespace
}  // namespace vx::script
