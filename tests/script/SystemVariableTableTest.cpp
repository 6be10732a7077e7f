// The compiler and the player read the same system-variable table: every name a
// script may write compiles to the number the player's reader answers for, and a few
// values and the whole key-code family come back from the player as expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/CompilerTestSupport.h"
#include "script/CommandTable.h"
#include "script/ExpressionOpcodes.h"
#include "script/SystemVariableTable.h"
#include "support/ScriptHarness.h"

namespace vx::script {
namespace {

using format::VariableKind;

// The variable number a compiled `x = NAME` reads: the value argument is one
// variable element (opcode, length 3, prefix, 16-bit number).
int variableRead(const compiler::testing::CompiledScript& c, size_t instruction) {
  const std::vector<uint8_t> code = c.code(instruction, 1);
  if (code.size() != 6 || code[0] != script::code(Op::Variable)) return -1;
  return code[4] | code[5] << 8;
}

TEST(SystemVariableTable, EveryNameCompilesToThePlayersNumber) {
  // One assignment per row into a global of the row's kind.
  std::string source = "global int n\nglobal real r\nglobal string s\n*SYSTEM_START\n";
  for (const auto& v : kSystemVariables) {
    const char* target = v.kind == VariableKind::Real     ? "r"
                         : v.kind == VariableKind::String ? "s"
                                                          : "n";
    source += std::string(target) + " = " + std::string(v.name) + "\n";
  }
  auto compiled = compiler::testing::compileOk(source);
  ASSERT_GE(compiled.script.instructions.size(), std::size(kSystemVariables));
  for (size_t i = 0; i < std::size(kSystemVariables); ++i)
    EXPECT_EQ(variableRead(compiled, i), kSystemVariables[i].number) << kSystemVariables[i].name;
}

TEST(SystemVariableTable, ThePlayerAnswersByTheSameNames) {
  testing::ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int constant\nglobal int version\nglobal real pi\nglobal string said\n"
             "global int counted\n*SYSTEM_START\n"
             "MESSAGE_TEXT = \"hello\"\nsaid = MESSAGE_TEXT\n"
             "constant = CONST_999\nversion = ENGINE_VERSION\npi = PI\n"
             "loop 3\n  counted = LOOP_COUNTER\nend\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 999);
  EXPECT_EQ(h.var(1), 555);
  EXPECT_DOUBLE_EQ(h.real(2), 3.141592653589793);
  EXPECT_EQ(h.text(3), "hello");
  EXPECT_EQ(h.var(4), 3);
}

// KEYCODE_<key> is read from the key-name table the player loads with the command
// table: the compiler's numbering and the player's must agree for every key.
TEST(SystemVariableTable, EveryKeyCodeVariableReadsItsKey) {
  const auto keys = keyNames();
  const size_t count = std::min<size_t>(keys.size(), kKeyCodes.count);
  std::string source = "global int code[" + std::to_string(count) + "]\n*SYSTEM_START\n";
  for (size_t i = 0; i < count; ++i)
    source += "code[" + std::to_string(i) + "] = KEYCODE_" + std::string(keys[i].name) + "\n";
  testing::ScriptHarness h;
  ASSERT_TRUE(h.load(source + "WAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(h.var(0, int64_t(i)), keys[i].keyNumber) << keys[i].name;
}

// The last menu command is a 64-bit value: what a script stores comes back whole.
TEST(SystemVariableTable, TheMenuCommandKeepsSixtyFourBits) {
  testing::ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int high\nglobal int low\n*SYSTEM_START\n"
             "MENU_COMMAND = 1099511627783\nhigh = MENU_COMMAND\n"
             "MENU_COMMAND = -4294967296\nlow = MENU_COMMAND\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 1099511627783);
  EXPECT_EQ(h.var(1), -4294967296);
}

// Key 0 is "any key": scripts reach it as ANY in every key family. A counter written
// while the key is up is kept when negative, so the write proves which key it names.
TEST(SystemVariableTable, AnyKeyHasItsName) {
  testing::ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int code\nglobal int counter\nglobal int presses\n*SYSTEM_START\n"
             "code = KEYCODE_ANY\nKEY_ANY = -5\ncounter = KEY_ANY\n"
             "KEYPRESS_ANY = 3\npresses = KEYPRESS_ANY\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 0);
  EXPECT_EQ(h.var(1), -5);
  EXPECT_EQ(h.var(2), 3);
  EXPECT_EQ(h.engine->input.keys[0].counter, -5);
}

}  // namespace
}  // namespace vx::script
