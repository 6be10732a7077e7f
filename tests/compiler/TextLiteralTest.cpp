// Text literals survive compile -> run byte for byte: every escape the language
// offers, quotes of both kinds, and texts holding the usual delimiter characters.
#include "CompilerTestSupport.h"
#include "base/ShiftJis.h"
#include "support/ScriptHarness.h"
#include "vxtool/compiler/Expression.h"

namespace vx::compiler::testing {
namespace {

TEST(TextLiteral, EveryEscapeRoundTripsThroughCompileAndRun) {
  struct Case {
    const char* source;  // as written between the quotes of the script
    const char* value;   // UTF-8 of what the script then holds
  };
  const Case cases[] = {
      {R"(say \"hi\" ok)", "say \"hi\" ok"},
      {R"(back\\slash)", "back\\slash"},
      {R"(line\nbreak)", "line\nbreak"},
      {R"(tab\there)", "tab\there"},
      {R"(\\\")", "\\\""},
      {R"(ends with a quote\")", "ends with a quote\""},
      {R"(both \" and ' quotes)", "both \" and ' quotes"},
      {R"(\"'`|~^#$%&*+-/:;<=>?@_!)", "\"'`|~^#$%&*+-/:;<=>?@_!"},
      {R"(日本語の\"引用\"と\\)", "日本語の\"引用\"と\\"},
  };
  for (const auto& c : cases) {
    script::testing::ScriptHarness h;
    ASSERT_TRUE(
        h.load(std::string("global string s\n*SYSTEM_START\ns = \"") + c.source + "\"\nWAIT 1\n"));
    h.frames(1);
    ASSERT_FALSE(h.aborted()) << h.lastMessage();
    EXPECT_EQ(h.text(0), sjis::fromUtf8(c.value).value()) << c.source;
  }
}

TEST(TextLiteral, ATextHoldingEveryPossibleDelimiterHasNone) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += char(b);
  EXPECT_FALSE(literalDelimiter(every));
  // Without the quote the quote is chosen; without it, another byte the text lacks.
  EXPECT_EQ(literalDelimiter("plain"), uint8_t('"'));
  EXPECT_EQ(literalDelimiter("say \\\"hi\\\""), uint8_t('\''));
}

}  // namespace
}  // namespace vx::compiler::testing
