// The evaluator's fixed tables, kept by the compiler: for each limit an expression
// just inside it compiles and runs, and one just beyond is refused at the place where
// it goes over, naming the limit and the amount.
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
    // 1+(1+(...(1)...)): every literal waits on the stack until the innermost one.
    {"stack", 1024, [](int n) { return "r = " + repeat("1+(", n - 1) + "1" + repeat(")", n - 1); },
     [](int n) { return 5 + 3 * (n - 1); },
     "1025 evaluation stack slots in one expression (at most 1024)", 1024},
    // "x" + "x" + ...: each literal takes a text buffer of its own.
    {"text buffers", 1023, [](int n) { return "s = \"x\"" + repeat(" + \"x\"", n - 1); },
     [](int n) { return 5 + 6 * (n - 1); }, "1024 text buffers in one expression (at most 1023)",
     -1},
    // 1 + a[a[...a[0]...]]: indices nested n deep.
    {"index nesting", 128,
     [](int n) { return "r = 1 + " + repeat("a[", n) + "0" + repeat("]", n); },
     [](int n) { return 9 + 2 * (n - 1); }, "129 nested array indices (at most 128)", 1},
    // 1+(1+(...(1+a[0])...)): the index opens above n waiting literals.
    {"index opening height", 255,
     [](int n) { return "r = " + repeat("1+(", n) + "a[0]" + repeat(")", n); },
     [](int n) { return 5 + 3 * n; }, "256 stack slots below an array index (at most 255)", 255},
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
