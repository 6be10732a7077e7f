// The evaluator's fixed tables and the compiler's nesting bound: for each limit an
// expression just inside it compiles and runs, and one just beyond is refused at the
// place where it goes over, naming the limit and the amount.
#include <functional>

#include "CompilerTestSupport.h"
#include "support/ScriptHarness.h"

namespace vx::compiler::testing {
namespace {

std::string repeat(std::string_view part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

// Values that wait on the evaluation stack at once: each literal is followed by an
// operator binding tighter than the one before it, and after the tightest one a
// bracket starts the ladder again. `waiting` literals wait, then `last` completes the
// innermost operation; every bracket closes at the end. The column of `last` within
// the text is where the amount that `last` adds is reached.
struct Ladder {
  std::string text;
  int lastColumn;
};

Ladder ladder(int waiting, const std::string& last) {
  static const char* const kRising[] = {"||", "&&", "|", "^", "&", "==", "<", "+", "*"};
  std::string text;
  int brackets = 0;
  for (int i = 0; i < waiting; ++i) {
    const int step = i % 9;
    if (i > 0 && step == 0) {
      text += "(";
      ++brackets;
    }
    text += std::string("1") + kRising[step];
  }
  const int lastColumn = int(text.size()) + 1;
  return {text + last + repeat(")", brackets), lastColumn};
}

// num(str(num(...))) n levels deep around 1 or "1", whichever the innermost takes.
std::string conversions(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += i % 2 ? "str(" : "num(";
  return text + (n % 2 ? "\"1\"" : "1") + repeat(")", n);
}

struct LimitCase {
  const char* name;
  int most;
  // The assignment to r (an integer) or s (a text) that needs `amount` of the limit,
  // and the column at which an amount beyond the limit is first reached.
  std::function<std::string(int amount)> line;
  std::function<int(int amount)> column;
  const char* message;    // the error for most + 1
  int64_t integerResult;  // r after the line ran with `most`, or -1 for the text case
};

const LimitCase kCases[] = {
    // 1||1&&...1*(1||...: every literal waits on the stack until the innermost one.
    {"stack", 1024, [](int n) { return "r = " + ladder(n - 1, "1").text; },
     [](int n) { return 4 + ladder(n - 1, "1").lastColumn; },
     "1025 evaluation stack slots in one expression (at most 1024)", 1},
    // "x" + "x" + ...: each literal takes a text buffer of its own.
    {"text buffers", 1023, [](int n) { return "s = \"x\"" + repeat(" + \"x\"", n - 1); },
     [](int n) { return 5 + 6 * (n - 1); }, "1024 text buffers in one expression (at most 1023)",
     -1},
    // 1 + a[a[...a[0]...]]: indices nested n deep.
    {"index nesting", 128,
     [](int n) { return "r = 1 + " + repeat("a[", n) + "0" + repeat("]", n); },
     [](int n) { return 9 + 2 * (n - 1); }, "129 nested array indices (at most 128)", 1},
    // The index opens above n waiting literals.
    {"index opening height", 255, [](int n) { return "r = " + ladder(n, "a[0]").text; },
     [](int n) { return 4 + ladder(n, "a[0]").lastColumn; },
     "256 stack slots below an array index (at most 255)", 1},
    // (((...(1)...))), !!...!1, num(str(...num(str(1))...)) and a[a[...]]: the parser
    // descends once per level, so a line nested far beyond the bound is refused where
    // the first level too many opens instead of exhausting the compiler's stack.
    {"nesting in brackets", 256,
     [](int n) { return "r = " + repeat("(", n) + "1" + repeat(")", n); },
     [](int n) { return 5 + (n - 1); }, "257 levels of nesting in one expression (at most 256)", 1},
    {"nesting in prefix operators", 256, [](int n) { return "r = " + repeat("!", n) + "1"; },
     [](int n) { return 5 + (n - 1); }, "257 levels of nesting in one expression (at most 256)", 1},
    {"nesting in conversions", 256, [](int n) { return "r = " + conversions(n); },
     [](int n) { return 5 + 4 * (n - 1); }, "257 levels of nesting in one expression (at most 256)",
     1},
};

constexpr const char* kHeader = "global int r\nglobal string s\nglobal int a[1]\n*SYSTEM_START\n";

TEST(CompilerLimits, InsideEachLimitRunsAndBeyondItIsRefusedWhereItGoesOver) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    script::testing::ScriptHarness h;
    ASSERT_TRUE(h.load(kHeader + c.line(c.most) + "\nWAIT 1\n"));
    h.frames(1);
    ASSERT_FALSE(h.aborted()) << h.lastMessage();
    if (c.integerResult >= 0)
      EXPECT_EQ(h.var(0), c.integerResult);
    else
      EXPECT_EQ(h.text(1), std::string(size_t(c.most), 'x'));

    const std::string expected =
        "main.vxs:5:" + std::to_string(c.column(c.most + 1)) + ": error: " + c.message + "\n";
    EXPECT_EQ(compileErrors(kHeader + c.line(c.most + 1) + "\n"), expected);
  }
}

// Far beyond the nesting bound every kind of level gives the error, not a crash; the
// text after the first level too many is not parsed.
TEST(CompilerLimits, NestingFarBeyondTheBoundIsRefusedNotOverflowed) {
  constexpr int kDeep = 200000;
  const struct {
    const char* name;
    std::string line;
    int column;  // where level 257 opens
  } cases[] = {
      {"brackets", "r = " + repeat("(", kDeep) + "1" + repeat(")", kDeep), 5 + 256},
      {"logical not", "r = " + repeat("!", kDeep) + "1", 5 + 256},
      {"minus", "r = " + repeat("- ", kDeep) + "1", 5 + 2 * 256},
      {"conversions", "r = " + conversions(kDeep), 5 + 4 * 256},
      {"indices", "r = " + repeat("a[", kDeep) + "0" + repeat("]", kDeep), 6 + 2 * 256},
      {"declaration", "global int d = " + repeat("(", kDeep) + "1" + repeat(")", kDeep), 16 + 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compileErrors(kHeader + c.line + "\n"),
              "main.vxs:5:" + std::to_string(c.column) +
                  ": error: 257 levels of nesting in one expression (at most 256)\n");
  }
}

// A long chain of operators nests only to the left and keeps two values on the stack:
// however long, it compiles and runs.
TEST(CompilerLimits, ALongChainOfOperatorsCompilesAndRuns) {
  constexpr int kTerms = 200000;
  script::testing::ScriptHarness h;
  ASSERT_TRUE(h.load(kHeader + ("r = 1" + repeat(" + 1", kTerms - 1)) + "\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), kTerms);
}

TEST(CompilerLimits, AReferenceTakesAtMostEightIndices) {
  EXPECT_EQ(
      compileErrors("global int r\n*SYSTEM_START\nr = DEREF_INT[`r, 1, 2, 3, 4, 5, 6, 7, 8]\n"),
      "main.vxs:3:5: error: 9 indices in one array access (at most 8)\n");
}

TEST(CompilerLimits, AnInitialTextIsHeldToTheSameLimits) {
  EXPECT_EQ(
      compileErrors("global string s = \"x\"" + repeat(" + \"x\"", 1023) + "\n*SYSTEM_START\n"),
      "main.vxs:1:" + std::to_string(19 + 6 * 1023) +
          ": error: 1024 text buffers in one expression (at most 1023)\n");
}

}  // namespace
}  // namespace vx::compiler::testing
