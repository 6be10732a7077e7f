// SYSTEM_COMMAND end to end on the headless platform: every sub-command of the table
// runs from a compiled script and shows its effect; none stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "app/GameWindows.h"
#include "platform/SystemServices.h"
#include "platform/headless/Headless.h"
#include "resources/PackWriter.h"
#include "support/ScriptGameTest.h"
#include "system/FileListing.h"
#include "system/SettingsStoreFile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Numbered in declaration order: n=0, s=1, r=2, toks=3, codes=4, state=5, words=6, lengths=7. The
// checks below read the arrays by these numbers.
constexpr const char* kGlobals =
    "global int n\nglobal string s\nglobal real r\nglobal string toks[8]\n"
    "global int codes[8]\nglobal int state\nglobal string words[4]\nglobal int lengths[4]\n";

class SystemCommandTest : public test::ScriptGameTest {
 public:
  // The cases of the table below reach the fixture from outside its members.
  using ScriptGameTest::frame;
  using ScriptGameTest::game;
  using ScriptGameTest::h;

  // A fresh 64×48 engine for each case. The configuration folder sits inside the game folder, so
  // the store that storeFile() names is removed with the test.
  void reset() override {
    startEngine(64, 48);
    platform::setHeadlessConfigDirectory(h->engine->platform,
                                         (game->path() / "user-config").string());
  }
  Engine& engine() { return *h->engine; }
  int64_t n() { return h->var(0); }
  std::string s() { return h->text(1); }
  std::string fileText(const fs::path& relative) {
    auto bytes = game->readFile(relative);
    return {bytes.begin(), bytes.end()};
  }
  // Substring match over every box recorded since the engine started. The harness appends each box
  // text to h->boxes.
  bool boxShown(const std::string& text) {
    return std::any_of(h->boxes.begin(), h->boxes.end(),
                       [&](const std::string& b) { return b.find(text) != std::string::npos; });
  }
  void writeProgram(const fs::path& relative, const std::string& body) {
    std::string text = "#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + body + "\n";
    game->writeFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
    fs::permissions(game->path() / relative, fs::perms::owner_all);
  }
  // A program started without waiting leaves its mark a moment later.
  bool waitForFile(const fs::path& relative) {
    // Polls every 10 ms, up to 500 times, which is about five seconds, before giving up.
    for (int i = 0; i < 500; ++i) {
      if (fs::exists(game->path() / relative)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Typing reaches the backend with the next event poll.
  void type(const std::string& text) {
    platform::Event typed;
    typed.type = platform::EventType::TextInput;
    typed.text = text;
    platform::headlessControl(engine().platform)->queueEvent(typed);
    // Drains every queued event now, so the text reaches the backend before the next script frame
    // rather than whenever the engine polls.
    platform::Event event;
    while (engine().platform.pollEvent(event)) {
    }
  }
  fs::path storeFile() {
    return system::settingsStorePath(game->path() / "user-config", engine().process.titleCode);
  }
  // Loads the current store, which must load, then sets one value and saves it through the
  // engine's save files. The value's type is left at StoredValue's default.
  void writeStore(const std::string& key, const std::string& name, const std::string& text) {
    auto store = system::loadSettingsStore(storeFile());
    ASSERT_TRUE(store);
    system::StoredValue v;
    v.key = key;
    v.name = name;
    v.bytes = text;
    store->set(v);
    ASSERT_TRUE(system::saveSettingsStore(storeFile(), *store, *engine().saves.files).ok());
  }
};

// number is the sub-command being covered. before runs after the script loads and before its first
// frame. check runs after that frame.
struct SubCommandCase {
  int number;
  std::string script;                              // after the globals
  std::function<void(SystemCommandTest&)> before;  // may be empty
  std::function<void(SystemCommandTest&)> check;
};

// Runs every case from a fresh start; the list must cover the whole table.
TEST_F(SystemCommandTest, EverySubCommandOfTheTableWorksEndToEnd) {
  const std::vector<SubCommandCase> cases = {
      {1, "SYSTEM_COMMAND command=1 result=n", {}, [](auto& t) { EXPECT_EQ(t.n(), 502); }},
      {2,
       "SYSTEM_COMMAND command=2 text1=\"hello\"",
       {},
       [](auto& t) { EXPECT_TRUE(t.boxShown("= hello")); }},
      {10,
       "SYSTEM_COMMAND command=10",
       {},
       [](auto& t) { EXPECT_TRUE(t.boxShown("COM:10 Deleted.")); }},
      {12, "SYSTEM_COMMAND command=12 text1=\"data/note.txt\" text2=\"copy.txt\"",
       [](auto& t) {
         // The NUL byte shows that command 12 copies bytes rather than text.
         t.game->writeFile("data/note.txt", std::vector<uint8_t>{'a', 'b', 0, 'c'});
       },
       [](auto& t) { EXPECT_EQ(t.fileText("copy.txt"), std::string("ab\0c", 4)); }},
      {15,
       "SYSTEM_COMMAND command=15 text1=\"out.txt\" text2=\"line\"",
       {},
       [](auto& t) { EXPECT_EQ(t.fileText("out.txt"), "line\r\n"); }},
      {21,
       "SYSTEM_COMMAND command=21 text1=\"list\" text2=\"txt\" int1=1\nn = FILE_LIST_COUNT\n"
       "s = FILE_LIST[2]",
       [](auto& t) {
         // The expected listing keeps a.txt and b.TXT, so the extension filter ignores case. c.png
         // is left out. The folder appears as "sub/", and its own x.txt is not listed.
         for (const char* f : {"list/b.TXT", "list/a.txt", "list/c.png", "list/sub/x.txt"})
           t.game->writeFile(f, std::vector<uint8_t>{1});
       },
       [](auto& t) {
         EXPECT_EQ(t.n(), 3);  // a.txt, b.TXT, sub/
         EXPECT_EQ(t.s(), "sub/");
       }},
      {22,
       "SYSTEM_COMMAND command=22 result=n text1=\"a += \\\"x y\\\" -5 ( // rest\" int1=`toks "
       "int2=`codes int3=`state",
       {},
       [](auto& t) {
         // Six entries are expected. The "// rest" part yields no text token, and the sixth entry
         // is "\r" with code 0. state must end at 0.
         ASSERT_EQ(t.n(), 6);
         const char* texts[] = {"a", "+=", "\"x y\"", "-5", "(", "\r"};
         const int codes[] = {32, 12, 31, 32, 52, 0};
         for (int i = 0; i < 6; ++i) {
           EXPECT_EQ(t.h->text(3, i), texts[i]) << i;
           EXPECT_EQ(t.h->var(4, i), codes[i]) << i;
         }
         EXPECT_EQ(t.h->var(5), 0);
       }},
      {23,
       "words[0] = \"abc\"\nwords[1] = \"de\"\nSYSTEM_COMMAND command=23 result=n int1=`words "
       "int2=`lengths",
       {},
       [](auto& t) {
         // Only the two filled words get lengths. lengths[2] must stay 0.
         EXPECT_EQ(t.n(), 2);
         EXPECT_EQ(t.h->var(7, 0), 3);
         EXPECT_EQ(t.h->var(7, 1), 2);
         EXPECT_EQ(t.h->var(7, 2), 0);
       }},
      {24,
       "SYSTEM_COMMAND command=24 text1=\"IMAGE\\\\PIC\"\nn = FILE_LIST_COUNT\ns = FILE_LIST[0]",
       [](auto& t) {
         std::vector<resources::PackSourceEntry> entries{{"image/pic_a.png", {1}, {}},
                                                         {"sound/b.ogg", {2}, {}},
                                                         {"image/pic_b.png", {3}, {}},
                                                         {"image/pi.png", {4}, {}}};
         ASSERT_TRUE(resources::writePackArchiveFile(t.game->path() / "data.vpf", entries, {}));
         ASSERT_EQ(resources::openPackArchives(t.engine().resources), 0);
       },
       [](auto& t) {
         // Only the two packed names starting with "image/pic" match. "pi.png" is too short and
         // the sound is in another folder. The match ignores case, and the name comes back in
         // lower case with a backslash.
         EXPECT_EQ(t.n(), 2);
         EXPECT_EQ(t.s(), "image\\pic_a.png");
       }},
      {25, "SYSTEM_COMMAND command=25 result=s text1=\"shot.bmp\"",
       [](auto& t) {
         platform::headlessControl(t.engine().platform)
             ->queueAnswer(platform::BoxReply::entered("/tmp/chosen.bmp"));
       },
       [](auto& t) {
         // The queued reply becomes s, and the save box must have shown its prompt.
         EXPECT_EQ(t.s(), "/tmp/chosen.bmp");
         EXPECT_TRUE(t.boxShown("保存する場所を指定してください。"));
       }},
      {26, "s = \"kept\"\nSYSTEM_COMMAND command=26 result=s text1=\"shot.png\"",
       [](auto& t) {
         platform::headlessControl(t.engine().platform)->queueAnswer(platform::BoxAnswer::Cancel);
       },
       [](auto& t) { EXPECT_EQ(t.s(), "kept"); }},  // cancel stores nothing
      {27,
       "SYSTEM_COMMAND command=27",
       {},
       [](auto& t) { EXPECT_TRUE(t.engine().frame.forcedDrawing); }},
      {28,
       "SYSTEM_COMMAND command=27\nSYSTEM_COMMAND command=28",
       {},
       [](auto& t) { EXPECT_FALSE(t.engine().frame.forcedDrawing); }},
      {30,
       "SYSTEM_COMMAND command=30",
       {},
       [](auto& t) { EXPECT_TRUE(t.boxShown("COM:30 Deleted.")); }},
      {31,
       "SYSTEM_COMMAND command=31",
       {},
       [](auto& t) { EXPECT_TRUE(t.boxShown("COM:31 Deleted.")); }},
      {32,
       "SYSTEM_COMMAND command=32 text1=\"Sub\"\nSYSTEM_COMMAND command=15 text1=\"in.txt\" "
       "text2=\"x\"",
       [](auto& t) { fs::create_directories(t.game->path() / "sub"); },
       [](auto& t) { EXPECT_EQ(t.fileText("sub/in.txt"), "x\r\n"); }},
      {33, "SYSTEM_COMMAND command=33 text1=\"Software\\\\Demo\" text2=\"Volume\"",
       [](auto& t) { t.writeStore("HKEY_CURRENT_USER\\Software\\Demo", "Volume", "80"); },
       [](auto& t) {
         auto store = system::loadSettingsStore(t.storeFile());
         ASSERT_TRUE(store);
         // Command 33 is given the key without its root and reaches HKEY_CURRENT_USER. Removing
         // the value also removes the key.
         EXPECT_FALSE(store->hasKey("HKEY_CURRENT_USER\\Software\\Demo"));  // the key went too
       }},
      {34,
       "SYSTEM_COMMAND command=34 result=n text1=\"c:\\\\\"",
       {},
       [](auto& t) { EXPECT_GT(t.n(), 0); }},
      {36, "SYSTEM_COMMAND command=36 text1=\"Software\\\\Demo\" text2=\"Path\"",
       [](auto& t) { t.writeStore("HKEY_LOCAL_MACHINE\\Software\\Demo", "Path", "x"); },
       [](auto& t) {
         auto store = system::loadSettingsStore(t.storeFile());
         ASSERT_TRUE(store);
         EXPECT_EQ(store->find("HKEY_LOCAL_MACHINE\\Software\\Demo", "Path"), nullptr);
         // Command 36, in contrast, removes only the value under HKEY_LOCAL_MACHINE and leaves the
         // key.
         EXPECT_TRUE(store->hasKey("HKEY_LOCAL_MACHINE\\Software\\Demo"));  // the key stays
       }},
      {37, "SYSTEM_COMMAND command=37 text1=\"Software\\\\Demo\"",
       [](auto& t) { t.writeStore("HKEY_LOCAL_MACHINE\\Software\\Demo", "Path", "x"); },
       [](auto& t) {
         auto store = system::loadSettingsStore(t.storeFile());
         ASSERT_TRUE(store);
         EXPECT_FALSE(store->hasKey("HKEY_LOCAL_MACHINE\\Software\\Demo"));
       }},
      {38,
       "n = 7\nSYSTEM_COMMAND command=38 result=n",
       {},
       [](auto& t) {
         // n starts at 7, so a command that stored nothing fails the check on either platform
         // answer.
         EXPECT_EQ(t.n(), platform::systemServices(t.engine().platform)->isAdministrator() ? 1 : 0);
       }},
      {51,
       "SYSTEM_COMMAND command=52 text1=\"x\"\nSYSTEM_COMMAND command=51",
       {},
       [](auto& t) { EXPECT_FALSE(fs::exists(t.game->path() / "debuglog.txt")); }},
      {52,
       "SYSTEM_COMMAND command=52 text1=\"logged line\"",
       {},
       [](auto& t) {
         EXPECT_NE(t.fileText("debuglog.txt").find("logged line"), std::string::npos);
       }},
      {80,
       "SYSTEM_COMMAND command=80",
       {},
       [](auto& t) { EXPECT_TRUE(t.engine().frame.renderSuspend); }},
      {81,
       "SYSTEM_COMMAND command=80\nSYSTEM_COMMAND command=81",
       {},
       [](auto& t) { EXPECT_FALSE(t.engine().frame.renderSuspend); }},
      {100, "SYSTEM_COMMAND command=100",
       [](auto& t) { ASSERT_TRUE(createMainWindow(t.engine(), true)); },
       [](auto& t) { EXPECT_FALSE(t.engine().windows[0].shown); }},
      {110, "SYSTEM_COMMAND command=100\nSYSTEM_COMMAND command=110",
       [](auto& t) { ASSERT_TRUE(createMainWindow(t.engine(), true)); },
       [](auto& t) { EXPECT_TRUE(t.engine().windows[0].shown); }},
      // A page that is neither http(s) nor a file of the game is refused; a program of
      // the game starts (without waiting: the test waits for its mark).
      {120,
       "SYSTEM_COMMAND command=120 text1=\"javascript:run.sh\"\n"
       "SYSTEM_COMMAND command=120 text1=\"Run.sh\"",
       [](auto& t) { t.writeProgram("run.sh", "echo started >> mark.txt"); },
       [](auto& t) {
         // Only Run.sh may start, matched to run.sh by ignoring case. A single "started" line
         // proves that the javascript: page started nothing.
         ASSERT_TRUE(t.waitForFile("mark.txt"));
         EXPECT_EQ(t.fileText("mark.txt"), "started\n");  // once
       }},
      {10102,
       "SYSTEM_COMMAND command=10102 text1=\"名前\" int1=4 int2=5 int3=50 int4=14\n"
       "SYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) { EXPECT_EQ(sjis::toUtf8Lossy(t.s()), "名前"); }},
      {10103,
       "SYSTEM_COMMAND command=10102 text1=\"a\"\nSYSTEM_COMMAND command=10103\n"
       "s = \"x\"\nSYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) { EXPECT_EQ(t.s(), ""); }},
      {10104,
       "SYSTEM_COMMAND command=10102 text1=\"a\"\nSYSTEM_COMMAND command=10104 text1=\"b\"\n"
       "SYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) { EXPECT_EQ(t.s(), "b"); }},
      {10105,
       "SYSTEM_COMMAND command=10102 text1=\"Ali\"\nSYSTEM_COMMAND command=20005\nWAIT 1\n"
       "SYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) {
         // Command 20005 gave the box focus before the WAIT. The text typed in the next frame is
         // appended to "Ali".
         t.type("ce");
         t.frame();
         EXPECT_EQ(t.s(), "Alice");
       }},
      {10201,
       "SYSTEM_COMMAND command=10201 result=n text1=\"old\"\nSYSTEM_COMMAND command=10205 "
       "result=s",
       [](auto& t) {
         platform::headlessControl(t.engine().platform)
             ->queueAnswer(platform::BoxReply::entered("新しい"));
       },
       [](auto& t) {
         EXPECT_EQ(t.n(), 1);
         EXPECT_EQ(sjis::toUtf8Lossy(t.s()), "新しい");
       }},
      {10205,
       "n = 5\nSYSTEM_COMMAND command=10201 result=n text1=\"old\"\nSYSTEM_COMMAND "
       "command=10205 result=s",
       [](auto& t) {
         platform::headlessControl(t.engine().platform)->queueAnswer(platform::BoxAnswer::Cancel);
       },
       [](auto& t) {
         EXPECT_EQ(t.n(), 0);   // cancel
         EXPECT_EQ(t.s(), "");  // nothing was entered yet
       }},
      {20005,
       "SYSTEM_COMMAND command=10102 text1=\"\"\nSYSTEM_COMMAND command=20005\nWAIT 1\n"
       "SYSTEM_COMMAND command=20006\nWAIT 1\nSYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) {
         // The script removes the focus in the frame after "x" is typed, so "y" arrives too late.
         t.type("x");
         t.frame();
         t.type("y");  // after the focus went: not typed into the box
         t.frame();
         EXPECT_EQ(t.s(), "x");
       }},
      {20006,
       "SYSTEM_COMMAND command=10102 text1=\"\"\nSYSTEM_COMMAND command=20005\n"
       "SYSTEM_COMMAND command=20006\nWAIT 1\nSYSTEM_COMMAND command=10105 result=s",
       {},
       [](auto& t) {
         // Here the focus is removed in the same frame that gave it, so nothing typed afterwards
         // lands.
         t.type("x");
         t.frame();
         EXPECT_EQ(t.s(), "");
       }},
      {20011, "SYSTEM_COMMAND command=20011", {}, [](auto&) {}},
      {20012, "SYSTEM_COMMAND command=20012", {}, [](auto&) {}},
      {20013, "SYSTEM_COMMAND command=20013", {}, [](auto&) {}},
      {20014, "SYSTEM_COMMAND command=20014", {}, [](auto&) {}},
      {20021,
       "n = 9\nSYSTEM_COMMAND command=20021 result=n",
       {},
       [](auto& t) { EXPECT_EQ(t.n(), 0); }},
      {21000, "SYSTEM_COMMAND command=21000 result=s text1=\"c:\\\\\" text2=\"フォルダ\"",
       [](auto& t) {
         platform::headlessControl(t.engine().platform)
             ->queueAnswer(platform::BoxReply::entered("/home/user/shots"));
       },
       [](auto& t) {
         EXPECT_EQ(t.s(), "/home/user/shots");
         EXPECT_TRUE(t.boxShown("フォルダ"));
       }},
      {21031,
       "SYSTEM_COMMAND command=21031 result=s",
       {},
       [](auto& t) { EXPECT_EQ(t.s(), "c:\\windows"); }},
  };
  std::set<int> covered;
  for (const SubCommandCase& c : cases) {
    SCOPED_TRACE("sub-command " + std::to_string(c.number));
    reset();
    covered.insert(c.number);
    // The trailing WAIT 1 ends the first frame, and any further frame a check runs continues from
    // there.
    ASSERT_TRUE(h->load(std::string(kGlobals) + "*SYSTEM_START\n" + c.script + "\nWAIT 1\n"));
    if (c.before) c.before(*this);
    // Exactly one frame runs before check. Cases that need more input run more frames themselves
    // through frame().
    h->frames(1);
    ASSERT_FALSE(h->aborted()) << h->lastMessage();
    c.check(*this);
    EXPECT_FALSE(h->aborted()) << h->lastMessage();
  }
  // The switches of the main loop have their own tests (MainLoopCommandsTest); here
  // they only must not stop the run. Every other number of the table was checked.
  EXPECT_EQ(covered.size(), 43u);
}

TEST_F(SystemCommandTest, NumbersOutsideTheTableDoNothing) {
  ASSERT_TRUE(runScript(std::string(kGlobals) +
                        "n = 3\nSYSTEM_COMMAND command=3 result=n\nSYSTEM_COMMAND command=99999 "
                        "result=n"));
  // n starts at 3, and neither an unlisted number (3) nor 99999 changes it.
  EXPECT_EQ(n(), 3);
}

TEST_F(SystemCommandTest, AListingThatReachesTheLimitStopsThereAndSaysSoOnce) {
  // A count of 8192 is expected at the limit, so with a kMaxNames of 8192 the folder holds 9000
  // files, 808 of them past the limit.
  const int total = static_cast<int>(system::Listing::kMaxNames) + 808;
  fs::create_directories(game->path() / "many");
  for (int i = 0; i < total; ++i)
    std::ofstream(game->path() / "many" / ("f" + std::to_string(i) + ".dat"));
  ASSERT_TRUE(runScript(std::string(kGlobals) +
                        "SYSTEM_COMMAND command=21 text1=\"many\"\nn = FILE_LIST_COUNT"));
  EXPECT_EQ(n(), 8192);
  const std::string limitBox = "リストが 8192 個に達しました. 取得を中断します。";
  // The box announcing the limit must appear once, not once for each name past the limit.
  EXPECT_EQ(
      std::count_if(h->boxes.begin(), h->boxes.end(),
                    [&](const std::string& b) { return b.find(limitBox) != std::string::npos; }),
      1);
}

}  // namespace
}  // namespace vx
