// Compiled scripts run on the script machine: the compiler's targets, depths, value
// counts and markers mean what the player expects. Each case is a few lines of script
// with the expected variables beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/ScriptHarness.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::compiler {
namespace {

using script::testing::ScriptHarness;

// A harness running the compiled game; a failed start fails the test.
std::unique_ptr<ScriptHarness> run(const CompiledGame& game) {
  // EXPECT rather than ASSERT, so the harness is returned even when loading fails, and the
  // caller's checks still run and report.
  auto h = std::make_unique<ScriptHarness>();
  EXPECT_TRUE(h->loadCompiled(game));
  return h;
}

// The configuration fixes the title code RUNTEST. On failure the diagnostics are printed, and
// whatever game the compiler left is still returned.
CompiledGame compile(const std::string& source) {
  CompiledGame game;
  Diagnostics d;
  EXPECT_TRUE(compileSingleScript(source, game, d, "title_code = RUNTEST\n")) << d.text();
  return game;
}

TEST(CompiledScriptRun, StatementsComputeWhatTheySay) {
  struct Case {
    const char* name;
    const char* body;  // runs after "*SYSTEM_START"; result goes to r
    int64_t expected;
  };
  // Worked results: (7 + 3) * 2 - 10 / 3 % 2 gives 20 - 1 = 19, since / and % bind tighter than -.
  // The counted loop adds 1 + 2 + 3 + 4 = 10, so LOOP_COUNTER runs from 1. Skipping 2 gives 8. The
  // calls from inside blocks return 10, 20 and 30, which with 100 makes 160. The redim fill of 5
  // plus the stored 7 makes 12.
  const Case cases[] = {
      {"arithmetic", "r = (7 + 3) * 2 - 10 / 3 % 2", 19},
      {"counted loop", "loop 4\n r += LOOP_COUNTER\nend", 10},
      {"zero-count loop", "loop 0\n r += 1\nend\nr += 100", 100},
      {"while", "while r < 5\n r += 1\nend", 5},
      {"if chain", "x = 2\nif x == 1\n r = 10\nelif x == 2\n r = 20\nelse\n r = 30\nend", 20},
      {"else branch", "x = 9\nif x == 1\n r = 10\nelif x == 2\n r = 20\nelse\n r = 30\nend", 30},
      {"break two loops",
       "loop 5\n loop 5\n  r += 1\n  if r == 3\n   break 2\n  end\n end\nend\nr += 100", 103},
      {"continue inside if",
       "loop 4\n if LOOP_COUNTER == 2\n  continue\n end\n r += LOOP_COUNTER\nend", 8},
      {"break out of while from a loop",
       "while 1\n loop 3\n  r += 1\n  if r == 2\n   break 2\n  end\n end\nend\nr += 10", 12},
      {"call and return",
       "call twice(21)\nr = RESULT_INT[1]\ngoto done\n*twice\nreturn PARAM_INT[1] * 2\n*done", 42},
      {"call with texts",
       "call join(\"ab\", \"cd\")\nif RESULT_STRING[1] == \"abcd\"\n r = 1\nend\ngoto "
       "done\n*join\nreturn PARAM_STRING[1] + PARAM_STRING[2]\n*done",
       1},
      {"array", "redim a[3][2] = 5\na[2][1] = 7\nr = a[2][1] + a[0][0]", 12},
      {"references", "x = 11\nr = DEREF_INT[`x]", 11},
      {"return from inside blocks",
       "loop 3\n call f(LOOP_COUNTER)\n r += RESULT_INT[1]\nend\nr += 100\ngoto done\n*f\nloop\n "
       "if 1\n  return PARAM_INT[1] * 10\n end\nend\n*done",
       160},
      {"text to number", "r = num(\"12\") + num(str(30))", 42},
  };
  // r is declared first, so it is integer variable 1000. After the body the script ends in a WAIT
  // loop at *stop, so it never runs off its end.
  for (const auto& c : cases) {
    std::string source =
        std::string("global int r\nglobal int x\nglobal int a[1][1]\n*SYSTEM_START\n") + c.body +
        "\nr = r\n*stop\nWAIT 1\ngoto stop\n";
    // The bodies hold no WAIT, so three frames are ample for each to finish before r is read.
    auto game = run(compile(source));
    game->frames(3);
    EXPECT_EQ(game->integerAt(1000), c.expected) << c.name;
    // Any error box raised while running fails the case, and the first box's text is shown.
    EXPECT_TRUE(game->boxes.empty())
        << c.name << ": " << (game->boxes.empty() ? "" : game->boxes[0]);
  }
}

// The message line substitutes {n} at display time, giving "Hi 5".
TEST(CompiledScriptRun, MessagesReachTheMessageBuffer) {
  auto game = run(
      compile("global int n = 5\n*SYSTEM_START\n> Hi {n}\n@\nn = 6\n*stop\nWAIT 1\ngoto stop\n"));
  // After one frame the script is held at the message end, so n is still 5. The next frame goes on
  // past it and sets n to 6.
  game->frames(1);  // TEXT_END yields
  EXPECT_EQ(game->textAt(122), "Hi 5");
  EXPECT_EQ(game->integerAt(1000), 5);
  game->frames(1);
  EXPECT_EQ(game->integerAt(1000), 6);
}

// n is increased before each two-frame WAIT, so six frames count 3.
TEST(CompiledScriptRun, WaitCountsFrames) {
  auto game = run(compile("global int n\n*SYSTEM_START\nloop\n n += 1\n WAIT frames=2\nend\n"));
  game->frames(6);
  EXPECT_EQ(game->integerAt(1000), 3);
}

TEST(CompiledScriptRun, TheDemoGameRunsItsScene) {
  namespace fs = std::filesystem;
  GameSources sources;
  fs::path dir = fs::path(VX_SOURCE_DIR) / "games/demo";
  // Only top-level files are read. game.cfg becomes the configuration, each .vxs file becomes a
  // script, and any other file is ignored.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;  // the pictures' folder
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = entry.path().filename().string();
    if (name == "game.cfg")
      sources.configText = text;
    else if (entry.path().extension() == ".vxs")
      sources.scripts.push_back({name, text});
  }
  CompiledGame compiled;
  Diagnostics d;
  ASSERT_TRUE(compileGame(sources, {}, compiled, d)) << d.text();
  auto game = run(compiled);
  // Nobody clicks: the message moves on by itself after 180 frames.
  game->frames(300);
  EXPECT_EQ(game->integerAt(1000), 60);  // frame: counted to 60, one per frame
  EXPECT_EQ(game->integerAt(1001), 55);  // total of 1 ... 10
  EXPECT_TRUE(game->boxes.empty()) << (game->boxes.empty() ? "" : game->boxes[0]);
}

}  // namespace
}  // namespace vx::compiler
