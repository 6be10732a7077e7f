// The disassembler lists a compiled script back: labels, lines, commands, arguments
// by parameter name with infix expressions; damaged data is reported, not trusted.
#include "CompilerTestSupport.h"
#include "script/format/FormatCommon.h"
#include "vxtool/disasm/Disassembler.h"
#include "vxtool/disasm/ExpressionPrinter.h"

namespace vx::compiler::testing {
namespace {

// Keeps only the entries under "vxbin/" and strips that 6-character prefix, so the disassembler
// sees bare names such as "vxt00000.vbn". Assets are left out.
disasm::GameFiles vxbinFiles(const CompiledGame& game) {
  disasm::GameFiles files;
  for (const auto& [name, bytes] : game.files)
    if (name.rfind("vxbin/", 0) == 0) files[name.substr(6)] = bytes;
  return files;
}

// The listing shows the scheme the disassembler uses: globals become var1000 and var1001 in
// declaration order, and jump targets are printed as @instruction index. IF prints next=@0 when
// there is no alternative. A message line with {n} splits into TEXT and TEXT_APPEND, and the
// closing RETURN is added at the end of the script.
TEST(Disassembler, ListsASmallScript) {
  auto c = compileOk(
      "global int n\nglobal string s\n"
      "*SYSTEM_START\n"
      "n = (n + 2) * 3\n"
      "loop 3\n"
      "  if n >= 10 && s != \"a\\n\"\n"
      "    break\n"
      "  end\n"
      "end\n"
      "LAYER name=\"bg\" x+=4 alpha=256\n"
      "> Hi {n}\n"
      "@\n"
      "call sub(1, \"x\")\n"
      "*sub\n"
      "return -n\n",
      "title = Test\ntitle_code = T1\n");
  std::string listing;
  std::vector<std::string> problems;
  // The title code is passed separately and must match the one compiled in, because the script
  // file is unscrambled with a key derived from it.
  ASSERT_TRUE(disasm::disassembleGame(vxbinFiles(c.game), "T1", listing, problems));
  EXPECT_EQ(listing,
            "; title \"Test\", screen 640 x 480\n"
            "; title code T1\n"
            "\n"
            "; script 0: main.vxs (vxt00000.vbn)\n"
            "*SYSTEM_START    ; block depth 0, loop depth 0\n"
            "    0  line 4     LET var1000 = (var1000 + 2) * 3\n"
            "    1  line 5     LOOP count=3, end=@5\n"
            "    2  line 6     IF condition=var1000 >= 10 && var1001 != \"a\\n\", next=@0, end=@4\n"
            "    3  line 7     LOOP_BREAK levels=1\n"
            "    4  line 8     END\n"
            "    5  line 9     LOOP_END\n"
            "    6  line 10    LAYER name=\"bg\", x+=4, alpha=256\n"
            "    7  line 11    TEXT text=\"Hi \"\n"
            "    8  line 11    TEXT_APPEND value=var1000\n"
            "    9  line 12    TEXT_END message=1 line=11\n"
            "   10  line 13    CALL {1 int, 0 real, 1 text} label=\"sub\", int1=1, str1=\"x\"\n"
            "*sub    ; block depth 0, loop depth 0\n"
            "   11  line 15    RETURN {1 int, 0 real, 0 text} int1=-var1000\n"
            "   12  line 15    RETURN {0 int, 0 real, 0 text}\n");
}

TEST(Disassembler, ReportsDamagedData) {
  auto c = compileOk("*SYSTEM_START\nWAIT 1\n", "title_code = T1\n");
  auto files = vxbinFiles(c.game);
  std::string listing;
  std::vector<std::string> problems;
  // A wrong title code unscrambles into nonsense that the decoder refuses.
  EXPECT_FALSE(disasm::disassembleGame(files, "OTHER", listing, problems));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("vxt00000.vbn"), std::string::npos);
  // The damage builds up from step to step: first the wrong key, then a script file cut to 30
  // bytes, then a missing list file. Problems are cleared between checks so each check sees only
  // the reports of its own run.
  problems.clear();
  files["vxt00000.vbn"].resize(30);
  EXPECT_FALSE(disasm::disassembleGame(files, "T1", listing, problems));
  problems.clear();
  files.erase("vxt_list.vbn");
  EXPECT_FALSE(disasm::disassembleGame(files, "T1", listing, problems));
  // A missing file is reported last, by name, as "missing".
  EXPECT_EQ(problems.back(), "vxt_list.vbn: missing");
}

// Each fragment is malformed. The printer must return false and give an error containing the
// expected phrase rather than print text.
TEST(ExpressionPrinter, DamagedBytecodeIsDescribed) {
  struct Case {
    std::vector<uint8_t> code;
    const char* error;
  };
  const Case cases[] = {
      {{'B', 5, 0, 1}, "element runs past the end"},
      {{'+', 0, 0}, "operator '+' without two operands"},
      {{'Q', 0, 0}, "unknown opcode 0x51"},
      {{'V', 3, 0, 0, 0xE8, 0x03}, "array index not closed"},
      {{')', 0, 0}, "')' without an open index"},
  };
  for (const auto& c : cases) {
    std::string text, error;
    // defaultVariableName only names variables in the printed text; only the returned error is
    // checked here.
    EXPECT_FALSE(disasm::expressionToInfix(c.code, disasm::defaultVariableName, text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vx::compiler::testing
