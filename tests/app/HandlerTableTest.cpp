// The handler table against the one command table: every slot has its row with the
// slot's name, a command slot runs a handler of its own (or the documented fallback of
// a command not built yet), a slot without a command runs what its role asks for, no
// command's handler is bound to a second slot, and the script machine dispatches
// through exactly this table.
#include <gtest/gtest.h>

#include <map>

#include "app/HandlerTable.h"
#include "script/CommandTable.h"
#include "script/commands/Commands.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

using script::SlotRole;
namespace handlers = script::commands;

// The handlers several slots share on purpose: the roles' own, and the fallback of
// commands whose subsystem is not built (it names the command, which it reads from
// the running instruction) or which a layer without a model player ignores.
bool isSharedFallback(script::CommandHandler handler) {
  return handler == handlers::noOperation || handler == handlers::bindOnly ||
         handler == handlers::unknownCommand || handler == handlers::notYetAvailable;
}

TEST(HandlerTable, EverySlotOfTheCommandTableHasItsHandlerOrItsRolesFallback) {
  const auto& rows = handlerTable();
  ASSERT_EQ(rows.size(), static_cast<size_t>(script::kCommandSlotCount));
  for (int slot = 0; slot < script::kCommandSlotCount; ++slot) {
    const HandlerBinding& row = rows[static_cast<size_t>(slot)];
    const script::CommandRow& declared = script::commandRow(slot);
    SCOPED_TRACE(std::string(declared.name));
    EXPECT_EQ(row.slot, slot);
    EXPECT_EQ(row.name, declared.name);
    ASSERT_NE(row.handler, nullptr);
    switch (declared.role) {
      case SlotRole::NoOperation:
        EXPECT_EQ(row.handler, &handlers::noOperation);
        break;
      case SlotRole::BindOnly:
        EXPECT_EQ(row.handler, &handlers::bindOnly);
        break;
      case SlotRole::Unknown:
        EXPECT_EQ(row.handler, &handlers::unknownCommand);
        break;
      case SlotRole::Command:
        EXPECT_NE(row.handler, &handlers::noOperation);
        EXPECT_NE(row.handler, &handlers::unknownCommand);
        break;
    }
  }
}

TEST(HandlerTable, NoCommandHandlerIsBoundToTwoSlots) {
  std::map<script::CommandHandler, std::string_view> boundTo;
  int own = 0;
  for (const HandlerBinding& row : handlerTable()) {
    if (isSharedFallback(row.handler)) continue;
    ++own;
    const auto [where, added] = boundTo.emplace(row.handler, row.name);
    EXPECT_TRUE(added) << row.name << " runs the handler of " << where->second;
  }
  // The 60 commands built so far have their own handlers; a command that fell back to
  // a stand-in again would pass the checks above, but not this one.
  EXPECT_GE(own, 60);
}

TEST(HandlerTable, TheScriptMachineDispatchesThroughTheEngineTable) {
  script::testing::ScriptHarness h;
  const auto& rows = handlerTable();
  ASSERT_EQ(h.engine->script.handlers.bySlot.size(), rows.size());
  for (int slot = 0; slot < script::kCommandSlotCount; ++slot)
    EXPECT_EQ(h.engine->script.handlers.bySlot[static_cast<size_t>(slot)],
              rows[static_cast<size_t>(slot)].handler)
        << rows[static_cast<size_t>(slot)].name;
}

}  // namespace
}  // namespace vx
