// Structural statements: the compiler stores every jump target as an instruction
// index, counts break and continue levels, gives labels their block and loop depths
// and packs the value counts of calls and returns.
#include "CompilerTestSupport.h"
#include "script/CommandTable.h"

namespace vx::compiler::testing {
namespace {

namespace slot = script::slot;
using Slots = std::vector<uint8_t>;

TEST(ControlFlow, IfElifElseTargets) {
  auto c = compileOk(
      "global int a\n*SYSTEM_START\n"
      "if a == 1\n  a = 2\nelif a == 2\n  a = 3\nelse\n  a = 4\nend\n");
  // 0 IF  1 LET  2 JUMP_BLOCK_END  3 ELSE(c)  4 LET  5 JUMP_BLOCK_END  6 ELSE  7 LET  8 END
  EXPECT_EQ(c.slots(),
            (Slots{slot::kIf, slot::kLet, slot::kJumpBlockEnd, slot::kElse, slot::kLet,
                   slot::kJumpBlockEnd, slot::kElse, slot::kLet, slot::kEnd, slot::kReturn}));
  auto header = c.args(0);
  EXPECT_EQ(header[1].length, 3u);  // next alternative: the elif
  EXPECT_EQ(header[2].length, 8u);  // end
  auto elif = c.args(3);
  ASSERT_EQ(elif.size(), 2u);
  EXPECT_EQ(elif[1].length, 6u);  // next alternative: the plain else
  EXPECT_EQ(c.args(6).size(), 0u);
}

TEST(ControlFlow, IfWithoutAlternativesJumpsToItsEnd) {
  auto c = compileOk("global int a\n*SYSTEM_START\nif a\n  a = 1\nend\n");
  EXPECT_EQ(c.args(0)[1].length, 0u);
  EXPECT_EQ(c.args(0)[2].length, 2u);
}

TEST(ControlFlow, WhileIsABlockClosedByTheRepeatCommand) {
  auto c = compileOk("global int a\n*SYSTEM_START\nwhile a < 3\n  a += 1\nend\n");
  EXPECT_EQ(c.slots(), (Slots{slot::kIf, slot::kLet, slot::kContinue, slot::kEnd, slot::kReturn}));
  EXPECT_EQ(c.args(0)[2].length, 3u);
  EXPECT_EQ(c.code(2, 0), (std::vector<uint8_t>{'B', 1, 0, 1}));  // one level
}

TEST(ControlFlow, CountedLoopTargetsItsEnd) {
  auto c = compileOk("*SYSTEM_START\nloop 3\n  WAIT 1\nend\nloop\nend\n");
  EXPECT_EQ(c.slots(), (Slots{slot::kLoop, slot::kWait, slot::kLoopEnd, slot::kLoop, slot::kLoopEnd,
                              slot::kReturn}));
  EXPECT_EQ(c.args(0)[1].length, 2u);
  EXPECT_EQ(c.code(3, 0), (std::vector<uint8_t>{'B', 1, 0, 0xFF}));  // forever: -1
  EXPECT_EQ(c.args(3)[1].length, 4u);
}

TEST(ControlFlow, BreakAndContinueCountBlocksAndLoops) {
  struct Case {
    const char* body;
    uint8_t slot;
    int64_t levels;
  };
  const Case cases[] = {
      // break out of a while from inside an if: two blocks
      {"while 1\n if 1\n  break\n end\nend\n", slot::kBreak, 2},
      // continue a counted loop from inside two ifs: one loop
      {"loop 3\n if 1\n  if 1\n   continue\n  end\n end\nend\n", slot::kLoopContinue, 1},
      // break 2 from an inner counted loop out of an outer counted loop
      {"loop 3\n loop 3\n  break 2\n end\nend\n", slot::kLoopBreak, 2},
      // break 2 from a counted loop out of an enclosing while: the while's block
      {"while 1\n loop 2\n  if 1\n   break 2\n  end\n end\nend\n", slot::kBreak, 2},
  };
  for (const auto& k : cases) {
    auto c = compileOk(std::string("*SYSTEM_START\n") + k.body);
    bool found = false;
    for (size_t i = 0; i < c.script.instructions.size(); ++i) {
      if (c.script.instructions[i].slot != k.slot) continue;
      auto code = c.code(i, 0);
      if (code.size() == 4 && int8_t(code[3]) == k.levels) found = true;
    }
    EXPECT_TRUE(found) << k.body;
  }
}

TEST(ControlFlow, LabelsRecordTheirDepths) {
  auto c = compileOk("*SYSTEM_START\nloop 2\n if 1\n*inner\n  WAIT 1\n end\nend\n*after\n");
  int inner = script::format::findLabel(c.labels, "inner");
  int after = script::format::findLabel(c.labels, "after");
  ASSERT_GE(inner, 0);
  ASSERT_GE(after, 0);
  const auto& in = c.labels.labels[size_t(inner)];
  EXPECT_EQ(in.instruction, 2);
  EXPECT_EQ(in.blockDepth, 1);
  EXPECT_EQ(in.loopDepth, 1);
  EXPECT_EQ(c.labels.labels[size_t(after)].blockDepth, 0);
  EXPECT_EQ(c.labels.labels[size_t(after)].instruction, 5);
}

TEST(ControlFlow, CallAndReturnPackTheirValueCounts) {
  auto c = compileOk(
      "global real r\n*SYSTEM_START\ncall sub(1, \"x\", 2, r, 3.5)\n*sub\nreturn 7, \"y\"\n");
  const auto& call = c.script.instructions[0];
  EXPECT_EQ(call.slot, slot::kCall);
  auto counts = script::format::unpackValueCounts(call.valueCount);
  EXPECT_EQ(counts.integers, 2);
  EXPECT_EQ(counts.reals, 2);
  EXPECT_EQ(counts.strings, 1);
  EXPECT_EQ(call.valueCount, 0x8210);  // 2 << 3 | 1 << 9 | 2 << 14
  std::vector<uint8_t> params;
  for (const auto& a : c.args(0)) params.push_back(a.param);
  EXPECT_EQ(params, (std::vector<uint8_t>{0, 1, 33, 2, 17, 18}));
  auto ret = c.args(1);
  EXPECT_EQ(c.script.instructions[1].valueCount, 0x0208);  // one integer, one string
  EXPECT_EQ(ret[0].param, 0);
  EXPECT_EQ(ret[1].param, 32);
}

TEST(ControlFlow, MessagesEndWithMarkerWords) {
  auto c = compileOk("*SYSTEM_START\n> Hello\n> world\n@\n> again\n@\n");
  EXPECT_EQ(c.slots(), (Slots{slot::kText, slot::kText, slot::kTextEnd, slot::kText, slot::kTextEnd,
                              slot::kReturn}));
  EXPECT_EQ(c.code(1, 0), (std::vector<uint8_t>{'\n', 'w', 'o', 'r', 'l', 'd'}));
  auto first = c.args(2)[0];
  EXPECT_EQ(first.param, 1);    // marker A = message 1 (low byte)
  EXPECT_EQ(first.length, 2u);  // marker B = the line the message starts on
  EXPECT_EQ(c.args(4)[0].param, 2);
}

TEST(ControlFlow, AReturnInsideBlocksJumpsToAHiddenLabelFirst) {
  auto c = compileOk("*SYSTEM_START\nif 1\n  return 5\nend\n");
  // 0 IF  1 GOTO  2 END  3 RETURN (end of script)  4 RETURN 5 (behind the label)
  EXPECT_EQ(c.slots(), (Slots{slot::kIf, slot::kGoto, slot::kEnd, slot::kReturn, slot::kReturn}));
  int label = script::format::findLabel(c.labels, "@return0.1");
  ASSERT_GE(label, 0);
  EXPECT_EQ(c.labels.labels[size_t(label)].instruction, 4);
  EXPECT_EQ(c.labels.labels[size_t(label)].blockDepth, 0);
  EXPECT_EQ(c.script.instructions[4].valueCount, 0x0008);  // one integer
  EXPECT_EQ(c.script.lines[4], 3);
}

TEST(ControlFlow, EveryScriptEndsWithAReturn) {
  auto c = compileOk("*SYSTEM_START\n");
  EXPECT_EQ(c.slots(), (Slots{slot::kReturn}));
}

}  // namespace
}  // namespace vx::compiler::testing
