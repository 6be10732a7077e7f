/*
 * Pins the command table's fixed numbering: slot numbers and names both ways, the role bound to
 * each slot, parameter numbers resolved at compile time and at run time, the CALL and RETURN
 * parameter layout, and a few side tables.
 */
#include <gtest/gtest.h>

#include "script/CommandTable.h"

namespace vx::script {
namespace {

TEST(CommandTable, SlotsKeepTheirFixedNumbers) {
  struct Case {
    int slot;
    const char* name;
  };
  // Both lookups are checked: commandRow by slot must give the name, and findCommand by name must
  // give the slot back.
  const Case cases[] = {{1, "LAYER"},     {11, "ELSE"},  {42, "GOTO"},  {43, "CALL"},
                        {44, "IF"},       {53, "LET"},   {55, "LOOP"},  {79, "RETURN"},
                        {81, "TEXT_END"}, {104, "WAIT"}, {108, "TEXT"}, {116, "SYSTEM_COMMAND"}};
  for (const auto& c : cases) {
    EXPECT_EQ(commandRow(c.slot).name, c.name) << c.slot;
    EXPECT_EQ(findCommand(c.name), c.slot) << c.name;
  }
}

TEST(CommandTable, RolesFollowTheSlotBinding) {
  // Slots that do nothing are told apart from slots whose role is unknown, and slot 116 is bound
  // as a command.
  for (int s : {0, 9, 51, 77, 80, 82, 83, 84})
    EXPECT_EQ(commandRow(s).role, SlotRole::NoOperation) << s;
  for (int s : {16, 17, 18, 19, 29, 41, 59, 85, 113, 115, 117, 120})
    EXPECT_EQ(commandRow(s).role, SlotRole::Unknown) << s;
  EXPECT_EQ(commandRow(116).role, SlotRole::Command);
}

// Handlers name their slot and parameters; the names resolve where the file puts them.
TEST(CommandTable, CompileTimeNamesResolveToTheNumbersInTheFile) {
  constexpr auto kLayer = command("LAYER");
  static_assert(kLayer.slot == 1);
  // static_assert runs these lookups during compilation, so a renamed or renumbered parameter
  // breaks the build instead of a test run.
  static_assert(kLayer.param("x") == 4 && kLayer.param("mask_progress") == 50);
  static_assert(command("WAIT").param("ms") == 1);
  EXPECT_EQ(commandRow(kLayer.slot).find(kLayer.param("user_b"))->name, "user_b");
}

TEST(CommandTable, CallAndReturnParameterNumbersMatchTheValueLayout) {
  const auto& call = commandRow(slot::kCall);
  EXPECT_EQ(call.find("int1")->number, 1);
  // CALL numbers from 1 and RETURN from 0, with 16 per kind: ints first, reals 16 later, strings
  // 32 later, so CALL's str16 is 1 + 32 + 15 = 48.
  EXPECT_EQ(call.find("real1")->number, 17);
  EXPECT_EQ(call.find("str16")->number, 48);
  const auto& ret = commandRow(slot::kReturn);
  EXPECT_EQ(ret.find("int1")->number, 0);
  EXPECT_EQ(ret.find("real1")->number, 16);
  EXPECT_EQ(ret.find("str1")->number, 32);
  // RETURN's real3 is a reference parameter rather than a plain value.
  EXPECT_EQ(ret.find("real3")->kind, ParamKind::Reference);
}

TEST(CommandTable, CommandOptionsNameTheSlotTheyConfigure) {
  const auto& options = commandRow(14);
  EXPECT_EQ(options.find(3)->name, "layer");  // parameter p sets the option of slot p - 2
  EXPECT_EQ(options.declaredCount(), 100);
}

TEST(CommandTable, KeyNameTablePutsNamedKeysFirst) {
  auto table = keyNameTable();
  // Index 0 holds 13 and the last index, 255, holds zero.
  EXPECT_EQ(table[0], 13);  // ENTER
  EXPECT_EQ(table[255], 0);
  EXPECT_EQ(fileErrorTexts()[2], "No such file or directory");
  EXPECT_EQ(rangeClassRow(k1to1024).maximum, 1024);
}

}  // namespace
}  // namespace vx::script
