// Commands of the script machine end to end: assignment operators, dimensions and
// array bounds, ARRAY_STRING, CSV and text resources, MATH, the projection command,
// variable information, the key-table system variables and the debug log.
#include <filesystem>
#include <fstream>

#include "app/HandlerTable.h"
#include "script/commands/Commands.h"
#include "support/ScriptHarness.h"

namespace vx::script::testing {
namespace {

TEST(CommandsRun, AssignmentOperatorsAndDivisionByZero) {
  ScriptHarness h;
  // 17 - 2 = 15, * 3 = 45, / 4 = 11 with the fraction dropped, and a /= 0 leaves 11. r /= 0.0
  // likewise leaves 7.5, so r ends at 8.5. 6 & 3 = 2 and 2 | 8 = 10.
  ASSERT_TRUE(h.load(
      "global int a\nglobal int b\nglobal real r\nglobal string s\nglobal int c\n*SYSTEM_START\n"
      "a = 17\na -= 2\na *= 3\na /= 4\na /= 0\n"  // 11, divide by zero leaves it
      "b = 7 / 0\n"                               // the expression operator gives 0
      "r = 7.5\nr /= 0.0\nr += 1.0\n"
      "s = \"ab\"\ns += \"cd\"\n"
      "c = 6 & 3 | 8\n"
      "WAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 11);
  EXPECT_EQ(h.var(1), 0);
  EXPECT_EQ(h.real(2), 8.5);
  EXPECT_EQ(h.text(3), "abcd");
  EXPECT_EQ(h.var(4), 10);
}

TEST(CommandsRun, DimensionsAndSilentOutOfRangeStores) {
  ScriptHarness h;
  // redim makes grid 3 by 4 with all twelve elements 7; grid[2][3] is flat element 2 * 4 + 3 = 11.
  ASSERT_TRUE(
      h.load("global int grid[1][1]\nglobal int ten[10]\n*SYSTEM_START\n"
             "redim grid[3][4] = 7\ngrid[2][3] = 99\nten[9] = 1\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.variable(0).count, 12);
  EXPECT_EQ(h.var(0, 11), 99);
  EXPECT_EQ(h.var(0, 0), 7);
  EXPECT_EQ(h.var(1, 9), 1);
}

TEST(CommandsRun, AStoreThroughAnIndexBeyond32BitsNeverLandsOnAnElement) {
  ScriptHarness h;
  // 4294967296 + 5 would be 5 if cut to 32 bits; the store must instead stop with the
  // array-out-of-range message and leave a[5] at 0.
  ASSERT_TRUE(h.load("global int a[10]\n*SYSTEM_START\na[4294967296 + 5] = 1\nWAIT 1\n"));
  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_NE(h.lastMessage().find("配列の範囲外"), std::string::npos) << h.lastMessage();
  EXPECT_EQ(h.var(0, 5), 0);
}

TEST(CommandsRun, CommandsNotInThisBuildStopWithTheirName) {
  // Every slot still waiting for its subsystem says so instead of going on as if done.
  for (const HandlerBinding& row : handlerTable()) {
    if (row.handler != &commands::notYetAvailable) continue;
    const std::string name(row.name);
    ScriptHarness h;
    // after = 1 follows the command, so an after still at 0 shows the run stopped there; the
    // message names the command in brackets, then says it cannot be used in this build.
    ASSERT_TRUE(h.load("global int after\n*SYSTEM_START\n" + name + "\nafter = 1\nWAIT 1\n"));
    h.frames(1);
    EXPECT_TRUE(h.aborted()) << name;
    EXPECT_EQ(h.var(0), 0) << name;
    EXPECT_NE(h.lastMessage().find("[" + name + "]\nこのコマンドはこのビルドでは使用できません。"),
              std::string::npos)
        << h.lastMessage();
  }
  // A layer without a model player ignores MODEL_CONTROL.
  ScriptHarness h;
  // With no layer x at all, the run passes MODEL_CONTROL and sets after.
  ASSERT_TRUE(
      h.load("global int after\n*SYSTEM_START\nMODEL_CONTROL name=\"x\"\nafter = 1\nWAIT 1\n"));
  h.frames(1);
  EXPECT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 1);
}

TEST(CommandsRun, TooManyElementsIsRefused) {
  ScriptHarness h;
  // 2000 * 2001 = 4,002,000 elements are refused, and big keeps its single element.
  ASSERT_TRUE(h.load("global int big[1][1]\n*SYSTEM_START\nredim big[2000][2001] = 0\nWAIT 1\n"));
  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_EQ(h.variable(0).count, 1);
}

TEST(CommandsRun, ArrayStringOperations) {
  ScriptHarness h;
  // insert=0 shifts arr to 0, 1, 2 with the 3 pushed out, remove=0 turns del into 2, 3, 0, and
  // resize+=2 then grows arr to five. start counts from 1: start=8 is the W of World, and delete
  // from 6 for 7 takes ", World".
  ASSERT_TRUE(h.load(
      "global int arr[3]\nglobal string s\nglobal string out[6]\nglobal int n\nglobal real x\n"
      "global int del[3]\n*SYSTEM_START\n"
      "arr[0] = 1\narr[1] = 2\narr[2] = 3\nARRAY_STRING arr, insert=0\n"
      "del[0] = 1\ndel[1] = 2\ndel[2] = 3\nARRAY_STRING del, remove=0\n"
      "s = \"Hello, World\"\n"
      "ARRAY_STRING s, out[0], substring=1, start=8, length=5\n"
      "ARRAY_STRING s, out[1], upper=1\n"
      "ARRAY_STRING s, out[2], lower=1\n"
      "ARRAY_STRING s, out[3], to_wide=1\n"
      "ARRAY_STRING s, out[4], delete=1, start=6, length=7\n"
      "s = \"0x1F\"\nARRAY_STRING s, n, convert=1\n"
      "s = \"2.5\"\nARRAY_STRING s, x, convert=1\n"
      "ARRAY_STRING n, out[5], convert=1\n"
      "ARRAY_STRING arr, resize+=2\n"
      "WAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0, 0), 0);
  EXPECT_EQ(h.var(0, 1), 1);
  EXPECT_EQ(h.var(0, 2), 2);
  EXPECT_EQ(h.variable(0).count, 5);
  EXPECT_EQ(h.var(5, 0), 2);
  EXPECT_EQ(h.var(5, 1), 3);
  EXPECT_EQ(h.var(5, 2), 0);
  EXPECT_EQ(h.text(2, 0), "World");
  EXPECT_EQ(h.text(2, 1), "HELLO, WORLD");
  EXPECT_EQ(h.text(2, 2), "hello, world");
  // to_wide turns each character into its full-width form.
  EXPECT_EQ(sjis::toUtf8Lossy(h.text(2, 3)), "Ｈｅｌｌｏ，　Ｗｏｒｌｄ");
  EXPECT_EQ(h.text(2, 4), "Hello");
  // "0x1F" converts as hex to 31, "2.5" to the real 2.5, and 31 back to the string "31".
  EXPECT_EQ(h.var(3), 31);
  EXPECT_EQ(h.real(4), 2.5);
  EXPECT_EQ(h.text(2, 5), "31");
}

TEST(CommandsRun, ArrayStringRefusals) {
  struct Case {
    const char* body;
    bool aborts;
  };
  // s is "abc": start=10 passes its end while skipping, start=2 with length 9 while taking.
  // resize-=5 would leave arr with no elements; that refusal is only a box, and arr keeps its
  // five.
  const Case cases[] = {
      {"ARRAY_STRING s, substring=1, start=10, length=1\n", true},  // runs out while skipping
      {"ARRAY_STRING s, substring=1, start=2, length=9\n", true},   // runs out while taking
      {"ARRAY_STRING arr, resize-=5\n", false},                     // invalid size: a plain box
      {"ARRAY_STRING arr, upper=1\n", true},                        // string operation on numbers
      {"ARRAY_STRING arr, arr[1], convert=1\n", true},              // number to number
  };
  for (const auto& c : cases) {
    ScriptHarness h;
    ASSERT_TRUE(
        h.load(std::string("global int arr[5]\nglobal string s\n*SYSTEM_START\ns = \"abc\"\n") +
               c.body + "WAIT 1\n"));
    h.frames(1);
    EXPECT_EQ(h.aborted(), c.aborts) << c.body << h.lastMessage();
    if (!c.aborts) {
      EXPECT_EQ(h.variable(0).count, 5);
    }
  }
}

TEST(CommandsRun, CsvQuotingAndCounting) {
  ScriptHarness h;
  // Files are registered under lower-case paths, and CSV_READ still finds the file as
  // "DATA/Table.csv".
  h.files["data/table.csv"] = {};
  std::string csv = "a, \"b,c\" ,'d,e'\r\n\nlast";
  h.files["data/table.csv"].assign(csv.begin(), csv.end());
  ASSERT_TRUE(
      h.load("global string f[10]\nglobal int n\n*SYSTEM_START\n"
             "CSV_READ \"DATA/Table.csv\", f[0]\nCSV_COUNT \"data/table.csv\", 1, n\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // Quotes of either kind keep their commas and stay in the field; the leading space goes and the
  // trailing one stays. The blank line gives an empty field, five fields in all, as CSV_COUNT
  // reports.
  EXPECT_EQ(h.text(0, 0), "a");
  EXPECT_EQ(h.text(0, 1), "\"b,c\" ");
  EXPECT_EQ(h.text(0, 2), "'d,e'");
  EXPECT_EQ(h.text(0, 3), "");  // the empty line
  EXPECT_EQ(h.text(0, 4), "last");
  EXPECT_EQ(h.var(1), 5);
}

TEST(CommandsRun, TextReadSplitsLines) {
  ScriptHarness h;
  std::string text = "one\r\ntwo\nthree";
  h.files["notes.txt"].assign(text.begin(), text.end());
  ASSERT_TRUE(
      h.load("global string l[6]\n*SYSTEM_START\nl[5] = \"keep\"\nTEXT_READ \"notes.txt\", "
             "l[0]\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // The \r of the CRLF stays on "one", and "three" also ends in \r; the element after the last
  // line is emptied, while l[5] keeps its text.
  EXPECT_EQ(h.text(0, 0), "one\r");
  EXPECT_EQ(h.text(0, 2), "three\r");
  EXPECT_EQ(h.text(0, 3), "");
  EXPECT_EQ(h.text(0, 5), "keep");
}

TEST(CommandsRun, MathExpressionTextAndFunctions) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int v[8]\nglobal real r\nglobal int rnd[50]\n*SYSTEM_START\n"
             "MATH v[0], text=\"2*(3+4)\", eval=1\nMATH v[1], text=\"-5+2\", eval=1\n"
             "MATH v[2], text=\"7%0\", eval=1\nMATH v[3], text=\"1+x\", eval=1\n"
             "MATH v[4], text=\"5*\", eval=1\nMATH v[5], text=\"123456789\", crc32=1\n"
             "MATH r, 2.0, 10.0, pow=1\nMATH v[6], 2.9, value=1\n"
             "loop 50\n  MATH rnd[LOOP_COUNTER - 1], 5, 1, random=1\nend\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // "7%0" yields 7, "1+x" yields 1 and "5*" yields 5: each keeps the value before the part that
  // cannot be computed. 0xCBF43926 is the standard CRC-32 of "123456789", 2 ^ 10 = 1024, and
  // value=1 cuts 2.9 to 2.
  EXPECT_EQ(h.var(0, 0), 14);
  EXPECT_EQ(h.var(0, 1), -3);
  EXPECT_EQ(h.var(0, 2), 7);
  EXPECT_EQ(h.var(0, 3), 1);
  EXPECT_EQ(h.var(0, 4), 5);
  EXPECT_EQ(h.var(0, 5), 0xCBF43926);
  EXPECT_EQ(h.real(1), 1024.0);
  EXPECT_EQ(h.var(0, 6), 2);
  // random=1 with 5 and 1 must keep all fifty draws within 1 to 5 inclusive.
  for (int i = 0; i < 50; ++i) {
    EXPECT_GE(h.var(2, i), 1);
    EXPECT_LE(h.var(2, i), 5);
  }
}

TEST(CommandsRun, ProjectionExamples) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int a[8]\nglobal real b[35]\nglobal real c[35]\n*SYSTEM_START\n"
             "a[7] = 1\nb[13] = 100.0\nb[18] = 10.0\nb[16] = 200.0\nPROJECTION a, b\n"
             "a[7] = 0\na[1] = 3\na[2] = 3\na[5] = 640\na[6] = 480\nc[16] = 100.0\nc[17] = "
             "100.0\nPROJECTION a, c\n"
             "WAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // The second call's expected 320 and 240 are half of the 640 and 480 set in a[5] and a[6]; the
  // results land in elements 31 to 34.
  EXPECT_EQ(h.real(1, 31), 80.0);
  EXPECT_EQ(h.real(1, 33), 200.0);
  EXPECT_EQ(h.real(2, 31), 320.0);
  EXPECT_EQ(h.real(2, 32), 240.0);
  EXPECT_EQ(h.real(2, 33), 100.0);
  EXPECT_EQ(h.real(2, 34), 100.0);
}

TEST(CommandsRun, VarInfoAndLabelExists) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global string names[4]\nglobal int info[8]\nglobal int grid[2][5]\n*SYSTEM_START\n"
      "names[0] = \"pear\"\nnames[1] = \"apple\"\nnames[2] = \"fig\"\nnames[3] = \"zoo\"\n"
      "VAR_INFO names[0], info[0], kind=1\nVAR_INFO grid, info[1], dim2=1\n"
      "VAR_INFO names, info[2], find=1, find_string=\"fig\"\nVAR_INFO names, info[3], find_min=1\n"
      "VAR_INFO names[1], info[4], length=1\nLABEL_EXISTS \"SYSTEM_START\", info[5], 1\n"
      "LABEL_EXISTS \"nowhere\", info[6], 1\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // A string element reports kind 3; grid's second dimension is 5; "fig" sits at index 2 and
  // "apple", the smallest, at 1; "apple" is 5 long.
  EXPECT_EQ(h.var(1, 0), 3);
  EXPECT_EQ(h.var(1, 1), 5);
  EXPECT_EQ(h.var(1, 2), 2);
  EXPECT_EQ(h.var(1, 3), 1);
  EXPECT_EQ(h.var(1, 4), 5);
  EXPECT_EQ(h.var(1, 5), 1);
  EXPECT_EQ(h.var(1, 6), 0);
}

TEST(CommandsRun, KeyTableSystemVariables) {
  ScriptHarness h;
  ASSERT_TRUE(
      h.load("global int k[8]\n*SYSTEM_START\n"
             "k[0] = KEY_ENTER\nk[1] = KEYPRESS_ENTER\nk[2] = KEYCODE_ENTER\nk[3] = KEY_STATE[0]\n"
             "k[4] = KEY_STATE[65]\nk[5] = JOYCODE_UP[1]\nk[6] = JOYCODE_BUTTON[33]\nWAIT 1\n"
             "KEY_ENTER = 5\nk[7] = KEY_ENTER\nKEY_ENTER = -5\nk[0] = KEY_ENTER\nWAIT 1\n"));
  // Enter held for four frames after one press; A released three frames ago.
  input::KeyStates& keys = h.engine->input.keys;
  for (int i = 0; i < 4; ++i) keys.stepWith(13, true);
  keys.stepWith(65, true);
  for (int i = 0; i < 3; ++i) keys.stepWith(65, false);
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // KEY_ENTER counts the four frames Enter has been held, KEYPRESS_ENTER is 1 and KEYCODE_ENTER
  // gives 13; a key released three frames ago reads -3, and KEY_STATE[0] is 0.
  EXPECT_EQ(h.var(0, 0), 4);
  EXPECT_EQ(h.var(0, 1), 1);
  EXPECT_EQ(h.var(0, 2), 13);
  EXPECT_EQ(h.var(0, 3), 0);
  EXPECT_EQ(h.var(0, 4), -3);
  EXPECT_EQ(h.var(0, 5), 420);
  EXPECT_EQ(h.var(0, 6), 425);
  // The script's second part, after its first WAIT 1, writes 5 and then -5 to KEY_ENTER with Enter
  // released.
  keys.stepWith(13, false);
  h.frames(1);  // the key is up: a positive counter is refused, a negative one kept
  EXPECT_EQ(h.var(0, 7), 0);
  EXPECT_EQ(h.var(0, 0), -5);
}

TEST(CommandsRun, WritingReadOnlySystemVariableIsRefused) {
  ScriptHarness h;
  ASSERT_TRUE(h.load("*SYSTEM_START\nMAXIMISE_REQUEST = 0\nOS_GENERATION = 1\nWAIT 1\n"));
  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_NE(h.lastMessage().find("3 行目"), std::string::npos) << h.lastMessage();
}

TEST(CommandsRun, MessageBufferCommands) {
  ScriptHarness h;
  ASSERT_TRUE(h.load(
      "global string after\nglobal string cls\n*SYSTEM_START\n"
      "> Hi {42}\n@\nafter = MESSAGE_TEXT\nMESSAGE_CLASS = \"x\"\ncls = MESSAGE_CLASS\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  // {42} comes out as 42 in the buffer text, and @ leaves the message pending, so the assignments
  // after it wait for the next frame.
  EXPECT_EQ(h.m().messageBuffer.text(), "Hi 42");
  EXPECT_EQ(h.m().messageBuffer.classes(), "11111E");
  EXPECT_TRUE(h.m().messageBuffer.pending);
  h.frames(1);  // the task runs again after its message ended: the buffer is cleared first
  EXPECT_EQ(h.text(0), "");
  EXPECT_EQ(h.text(1), "x");
}

TEST(CommandsRun, DebugLogWritesAndDeletes) {
  ScriptHarness h;
  auto dir = std::filesystem::temp_directory_path() /
             ("vx-debuglog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  // The log goes into the game directory; an old debuglog.txt is placed there to show the first
  // write replaces it.
  h.engine->process.gameDirectoryNative = dir.string();
  std::ofstream(dir / "debuglog.txt") << "old run\n";
  // A fixed local time: tm_year counts from 1900 and tm_mon from 0, which is why tm_mon = 2
  // appears as 03 in the stamp checked below.
  h.engine->debugLog.localTime = [] {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 2;
    t.tm_hour = 13;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
  };
  ASSERT_TRUE(
      h.load("global int rev\n*SYSTEM_START\nSYSTEM_COMMAND 52, text1=\"first\"\n"
             "SYSTEM_COMMAND 52, text1=\"second\"\nSYSTEM_COMMAND 1, rev\nWAIT 1\n"));
  h.frames(1);
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  EXPECT_EQ(h.var(0), 502);
  std::ifstream in(dir / "debuglog.txt", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), {});
  std::string utf8 = sjis::toUtf8Lossy(log);
  // Both texts follow one time stamp, each on a line of its own, and the old run's text is gone.
  EXPECT_EQ(utf8.find("old run"), std::string::npos);
  EXPECT_NE(utf8.find("//■26/03/02 time=13:05:09\n"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("\nfirst\nsecond\n"), std::string::npos);
  h.engine->debugLog.remove();
  EXPECT_FALSE(std::filesystem::exists(dir / "debuglog.txt"));
  std::filesystem::remove_all(dir);
}

TEST(CommandsRun, UnknownAndNoOperationSlots) {
  // Slot 17 stops at run time, not at load; handled through the handler table.
  ScriptHarness h;
  ASSERT_TRUE(h.load("global int x\n*SYSTEM_START\nx = 1\nWAIT 1\n"));
  format::ScriptFile file;
  file.instructions = {{9, 1, 0}, {17, 0, 0}};
  file.arguments = {{0, 0, 1, 0, 3, 0}};
  file.expressions = {'?', 0, 0};  // would fail if the no-op slot evaluated it
  file.lines = {1, 2};
  ASSERT_EQ(h.m().installScript(0, file), 1);
  taskOf(*h.m().tasks.systemTask()).view = h.m().scripts.loaded[0].get();
  taskOf(*h.m().tasks.systemTask()).index = 0;
  h.frames(1);
  EXPECT_TRUE(h.aborted());
  EXPECT_NE(h.lastMessage().find("2 行目"), std::string::npos) << h.lastMessage();
}

}  // namespace
}  // namespace vx::script::testing
