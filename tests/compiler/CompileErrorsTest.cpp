// Bad sources: each error is reported as file:line:column with a message, several
// per run, and nothing is produced.
#include "CompilerTestSupport.h"

namespace vx::compiler::testing {
namespace {

// Each case compiles a lone main.vxs and expects exactly one diagnostic line, as file:line:column
// with a 1-based column at the offending token. In "a = \"text\"" column 3 is the '='.
// compileErrors also fails the test if any file was produced.
TEST(CompileErrors, EachMistakeHasItsMessage) {
  struct Case {
    const char* source;
    const char* expected;
  };
  // More columns traced: in "s = 1 + \"a\"" column 7 is the '+'; in "goto nowhere" column 6 starts
  // the label name; in "WAIT frames=1 frames=2" column 15 is the second 'frames', so a duplicate
  // is reported at its second use.
  const Case cases[] = {
      {"*SYSTEM_START\nx = 1", "main.vxs:2:1: error: unknown command or variable 'x'"},
      {"*SYSTEM_START\nglobal int a\na = \"text\"",
       "main.vxs:3:3: error: a number variable takes a number"},
      {"*SYSTEM_START\nglobal string s\ns = 1 + \"a\"",
       "main.vxs:3:7: error: operator '+' mixes a text and a number"},
      {"*SYSTEM_START\nglobal int a\nif a\n  a = 1",
       "main.vxs:3:1: error: 'if' is not closed by 'end'"},
      {"*SYSTEM_START\nend", "main.vxs:2:1: error: 'end' without an open block"},
      {"*SYSTEM_START\nelse", "main.vxs:2:1: error: 'else' without 'if'"},
      {"*SYSTEM_START\nbreak", "main.vxs:2:1: error: 'break' outside a loop"},
      {"*SYSTEM_START\ngoto nowhere", "main.vxs:2:6: error: no label 'nowhere'"},
      {"*SYSTEM_START\nWAIT frames=\"x\"",
       "main.vxs:2:6: error: parameter 'frames' takes a number"},
      {"*SYSTEM_START\nWAIT seconds=1", "main.vxs:2:6: error: WAIT has no parameter 'seconds'"},
      {"*SYSTEM_START\nWAIT frames=1 frames=2",
       "main.vxs:2:15: error: parameter 'frames' is given twice"},
      {"*SYSTEM_START\nIF 1",
       "main.vxs:2:1: error: 'IF' is written with the language's own statements"},
      {"*SYSTEM_START\nglobal int a[2]\na = a[1][1]",
       "main.vxs:3:5: error: 'a' has 1 dimension(s) but 2 index(es) are given"},
      {"*SYSTEM_START\nglobal int a\nglobal int a",
       "main.vxs:3:1: error: variable 'a' is already declared"},
      {"*SYSTEM_START\nglobal int WAIT",
       "main.vxs:2:1: error: 'WAIT' is a reserved word and cannot name a variable"},
      {"*SYSTEM_START\n> text\nWAIT 1", "main.vxs:2:1: error: message text is not ended with '@'"},
      {"*SYSTEM_START\n*SYSTEM_START",
       "main.vxs:2:1: error: label 'SYSTEM_START' is already defined at main.vxs:1"},
      {"WAIT 1", "main.vxs:1:1: error: no script defines the start label *SYSTEM_START"},
      {"*SYSTEM_START\ns = \"unclosed", "main.vxs:2:5: error: string literal is not closed"},
      {"*SYSTEM_START\nglobal real r\nglobal int a\na = r % 2",
       "main.vxs:4:7: error: operator '%' needs integers"},
      {"*SYSTEM_START\nglobal string s = \"ok\"\ns = \"\\q\"",
       "main.vxs:3:6: error: unknown escape \\q"},
      {"*SYSTEM_START\nglobal int a = \"x\"",
       "main.vxs:2:16: error: an initial value is a number literal of the variable's kind"},
      {"*SYSTEM_START\nglobal string s\ns = \"𠀋\"",
       "main.vxs:3:5: error: text holds a character that Shift-JIS cannot represent"},
      {"*SYSTEM_START\nglobal int a\na = (1 + 2", "main.vxs:3:11: error: expected ')'"},
      {"*SYSTEM_START\n> {undefined}\n@", "main.vxs:2:4: error: unknown variable 'undefined'"},
      {"*SYSTEM_START\ncall sub(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17)\n*sub",
       "main.vxs:2:65: error: 17 values of one kind in a call or return (at most 16)"},
      {"*SYSTEM_START\ncall inner\nif 1\n*inner\nend",
       "main.vxs:2:6: error: label 'inner' stands inside a block or loop and cannot be called"},
  };
  // The whole diagnostic text is compared, with its trailing newline, so a case that adds a second
  // error fails too.
  for (const auto& c : cases)
    EXPECT_EQ(compileErrors(c.source), std::string(c.expected) + "\n") << c.source;
}

// 4095 bytes is the longest text literal accepted. One more byte is refused at column 5, the
// opening quote after "s = ".
TEST(CompileErrors, TextLiteralsFitTheEvaluationBuffer) {
  std::string ok = "*SYSTEM_START\nglobal string s\ns = \"" + std::string(4095, 'a') + "\"\n";
  compileOk(ok);
  std::string bad = "*SYSTEM_START\nglobal string s\ns = \"" + std::string(4096, 'a') + "\"\n";
  EXPECT_EQ(compileErrors(bad),
            "main.vxs:3:5: error: 4096 bytes in a text literal (at most 4095)\n");
}

TEST(CompileErrors, SeveralErrorsAreReportedInOneRun) {
  std::string errors = compileErrors("*SYSTEM_START\nx = 1\nWAIT nope=1\ngoto missing\n");
  EXPECT_EQ(errors,
            "main.vxs:2:1: error: unknown command or variable 'x'\n"
            "main.vxs:3:6: error: WAIT has no parameter 'nope'\n"
            "main.vxs:4:6: error: no label 'missing'\n");
}

// Configuration errors name game.cfg with the line and column. "a-b" sits at column 14 of
// "title_code = a-b". The undersized screen from width 100 and height 20 is checked only by the
// phrase "at least 128 x 16", so its position and full wording are not pinned.
TEST(CompileErrors, ConfigurationMistakesNameTheirLine) {
  std::string errors =
      compileErrors("*SYSTEM_START\n", "width = 100\nheight = 20\ncolour = 3\ntitle_code = a-b\n");
  EXPECT_NE(errors.find("game.cfg:3:1: error: unknown setting 'colour'"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("game.cfg:4:14: error: a title code is"), std::string::npos) << errors;
  EXPECT_NE(errors.find("at least 128 x 16"), std::string::npos) << errors;
}

}  // namespace
}  // namespace vx::compiler::testing
