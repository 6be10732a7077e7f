// FILE_OP's folder, copy, delete and run steps, FILE_INFO, the clipboard commands and
// REG_READ, run from compiled scripts on the headless platform against a game folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/SystemServices.h"
#include "resources/PackWriter.h"
#include "support/ScriptGameTest.h"
#include "system/ClipboardText.h"
#include "system/ScriptPaths.h"
#include "system/SettingsStoreFile.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The compiler numbers these globals in declaration order, so h->var(0) reads n, h->text(1) reads
// s and h->real(2) reads r throughout this file.
constexpr const char* kGlobals = "global int n\nglobal string s\nglobal real r\n";

class FileCommandsTest : public test::ScriptGameTest {
 protected:
  // Each reset gives a fresh 64×48 engine and points the headless platform's configuration folder
  // inside the game folder, so the settings store that REG_READ reads lives in this test's
  // temporary folder and goes with it.
  void reset() override {
    startEngine(64, 48);
    platform::setHeadlessConfigDirectory(h->engine->platform, (game->path() / "config").string());
  }
  // Prepends the globals so that the variable numbers above hold for every script run through
  // here.
  bool runLines(const std::string& lines) { return runScript(std::string(kGlobals) + lines); }
  std::string fileText(const fs::path& relative) {
    auto bytes = game->readFile(relative);
    return {bytes.begin(), bytes.end()};
  }
  void write(const fs::path& relative, const std::string& text) {
    game->writeFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

TEST_F(FileCommandsTest, MakesFoldersWithEitherSeparatorAndTrailingBackslash) {
  ASSERT_TRUE(
      runLines("FILE_OP dir=\"Saves/Deep\" make_dir=1\n"
               "FILE_OP dir=\"other\\\\two\\\\\" make_dir=1"))
      << h->lastMessage();
  EXPECT_TRUE(fs::is_directory(game->path() / "saves" / "deep"));
  EXPECT_TRUE(fs::is_directory(game->path() / "other" / "two"));
}

// "A.TXT" must resolve to the existing a.txt before the copy replaces b.txt's content. The copy
// runs before a.txt is deleted, so b.txt must read "new". Deleting the folder "full" leaves it and
// its file in place because it is not empty, while "empty" is removed.
TEST_F(FileCommandsTest, CopiesOverwritingAndDeletesFilesAndOnlyEmptyFolders) {
  write("a.txt", "new");
  write("b.txt", "old");
  write("full/keep.txt", "k");
  fs::create_directories(game->path() / "empty");
  ASSERT_TRUE(
      runLines("FILE_OP path=\"A.TXT\" dest=\"b.txt\" copy=1\n"
               "FILE_OP path=\"a.txt\" delete=1\n"
               "FILE_OP dir=\"full\" delete=1\n"
               "FILE_OP dir=\"empty\" delete=1"));
  EXPECT_EQ(fileText("b.txt"), "new");
  EXPECT_FALSE(fs::exists(game->path() / "a.txt"));
  EXPECT_TRUE(fs::exists(game->path() / "full" / "keep.txt"));
  EXPECT_FALSE(fs::exists(game->path() / "empty"));
}

// Four writes aim at a file in a second temporary folder: a copy onto it by absolute path, a
// delete by absolute path, a delete through "../" out of the game folder, and SYSTEM_COMMAND 15
// writing text to it. The script still runs to its end, and the file must keep its word.
TEST_F(FileCommandsTest, WritesOutsideTheGamesFoldersAreRefused) {
  test::TemporaryGameDirectory elsewhere;
  std::ofstream(elsewhere / "victim.txt") << "keep";
  const std::string outside = (elsewhere / "victim.txt").string();
  write("a.txt", "new");
  ASSERT_TRUE(runLines("FILE_OP path=\"a.txt\" dest=\"" + outside + "\" copy=1\n" +
                       "FILE_OP path=\"" + outside + "\" delete=1\n" + "FILE_OP path=\"../" +
                       elsewhere.path().filename().string() + "/victim.txt\" delete=1\n" +
                       "SYSTEM_COMMAND command=15 text1=\"" + outside + "\" text2=\"x\""));
  std::ifstream in(elsewhere / "victim.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
}

// The program changes to its own folder, sleeps 0.2 s and then writes each argument followed by
// "|". The escaped quotes in params must keep "two three" as one argument. owner_all makes the
// file executable.
TEST_F(FileCommandsTest, RunAndWaitWaitsForTheProgramAndPassesItsArguments) {
  std::string program =
      "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsleep 0.2\nprintf '%s|' \"$@\" > args.txt\n";
  write("tool.sh", program);
  fs::permissions(game->path() / "tool.sh", fs::perms::owner_all);
  ASSERT_TRUE(runLines("FILE_OP path=\"tool.sh\" params=\"one \\\"two three\\\"\" run_wait=1"));
  // Waiting: the mark is there as soon as the command returns.
  EXPECT_EQ(fileText("args.txt"), "one|two three|");
}

// Each case runs against a fresh engine with the same loose files and pack. n is set to -1 first,
// so a command that stored nothing cannot pass for a 0 result. "file=" looks only on disk, while
// "resource=", "image=" and "sound=" also find packed entries. A size is expected only for a loose
// file asked for as a resource.
TEST_F(FileCommandsTest, FileInfoExistenceSizeAndKinds) {
  const struct {
    const char* line;
    int64_t expected;
  } cases[] = {
      {"FILE_INFO file=\"LOOSE.TXT\" exists=1 result=n", 1},
      {"FILE_INFO file=\"missing.txt\" exists=1 result=n", 0},
      {"FILE_INFO file=\"packed/inpack.txt\" exists=1 result=n", 0},  // disk only
      {"FILE_INFO resource=\"packed/inpack.txt\" exists=1 result=n", 1},
      {"FILE_INFO image=\"image/pic\" exists=1 result=n", 1},
      {"FILE_INFO sound=\"packed/only\" exists=1 result=n", 1},
      {"FILE_INFO file=\"missing\" sound=\"packed/only\" exists=1 result=n", 1},  // last wins
      {"FILE_INFO resource=\"loose.txt\" size=1 result=n", 5},
      {"FILE_INFO file=\"loose.txt\" size=1 result=n", 0},
      {"FILE_INFO resource=\"packed/inpack.txt\" size=1 result=n", 0},
      {"FILE_INFO resource=\"loose.txt\" program=1 result=n", 0},
  };
  for (const auto& c : cases) {
    reset();
    write("loose.txt", "12345");
    write("image/pic.png", "x");
    std::vector<resources::PackSourceEntry> entries{{"packed/only.ogg", {1, 2}, {}},
                                                    {"packed/inpack.txt", {1}, {}}};
    ASSERT_TRUE(resources::writePackArchiveFile(game->path() / "data.vpf", entries, {}));
    // The pack is opened after it is written and before the script loads, so the packed entries
    // are already visible when FILE_INFO runs in the first frame.
    ASSERT_EQ(resources::openPackArchives(h->engine->resources), 0);
    ASSERT_TRUE(h->load(std::string(kGlobals) + "*SYSTEM_START\nn = -1\n" + c.line + "\nWAIT 1\n"));
    // The extensions a game's configuration lets the lookup try, in its order.
    h->engine->settings.game.imageExtensions = {1, 2, 3, 4, 5, 6, 0};
    h->engine->settings.game.soundExtensions = {1, 2};
    // The extension lists are set after load and before the single frame runs, so FILE_INFO sees
    // them on its first lookup.
    h->frames(1);
    ASSERT_FALSE(h->aborted()) << c.line << h->lastMessage();
    EXPECT_EQ(h->var(0), c.expected) << c.line;
  }
  // The same existence query with a real variable as its result must store 1.0 into r.
  reset();
  write("loose.txt", "12345");
  ASSERT_TRUE(runLines("FILE_INFO file=\"loose.txt\" exists=1 result=r"));
  EXPECT_EQ(h->real(2), 1.0);
}

// The script put first on PATH answers "text/plain" to the filetype query and "viewer.desktop" to
// any other query. The desktop entry is found through XDG_DATA_HOME, and the expected program is
// the Exec line's first word without its "%f".
TEST_F(FileCommandsTest, FileInfoNamesTheAssociatedProgramThroughXdgMime) {
  // A stand-in for xdg-mime answers the two queries the lookup makes.
  test::TemporaryGameDirectory tools;
  std::ofstream(tools / "xdg-mime") << "#!/bin/sh\nif [ \"$2\" = filetype ]; then echo text/plain; "
                                       "else echo viewer.desktop; fi\n";
  fs::permissions(tools / "xdg-mime", fs::perms::owner_all);
  fs::create_directories(tools / "data/applications");
  std::ofstream(tools / "data/applications/viewer.desktop")
      << "[Desktop Entry]\nName=Viewer\nExec=/usr/bin/viewer %f\n";
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const std::string savedDataHome = dataHome ? dataHome : "";
  setenv("PATH", (tools.path().string() + ":" + path).c_str(), 1);
  setenv("XDG_DATA_HOME", (tools / "data").c_str(), 1);
  write("readme.txt", "x");
  bool ran = runLines(
      "FILE_INFO resource=\"readme.txt\" program=1 result=s\n"
      "FILE_INFO file=\"readme.txt\" program=1 result=n");
  // PATH and XDG_DATA_HOME are put back before any assertion, because a failed ASSERT returns at
  // once and would otherwise leave them changed for later tests.
  setenv("PATH", path.c_str(), 1);
  if (dataHome)
    setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(ran) << h->lastMessage();
  EXPECT_EQ(h->text(1), "/usr/bin/viewer");
  EXPECT_EQ(h->var(0), 0);
}

// Line breaks and tabs are dropped. The result is limited to 1024 bytes: 1023 'a' plus the
// two-byte character would make 1025, so the whole character is left out rather than split. 2000
// 'b' is cut to exactly 1024.
TEST(ClipboardText, DropsControlBytesAndKeepsDoubleByteCharactersWhole) {
  EXPECT_EQ(sjis::toUtf8Lossy(system::clipboardTextForScript("一行目\r\n二行目\tend")),
            "一行目二行目end");
  // 1,023 bytes of ASCII then a double-byte character: it would cross the limit.
  std::string text = std::string(1023, 'a') + "あ";
  EXPECT_EQ(system::clipboardTextForScript(text), std::string(1023, 'a'));
  EXPECT_EQ(system::clipboardTextForScript(std::string(2000, 'b')).size(), 1024u);
  EXPECT_EQ(system::clipboardTextForScript("😀x"), "?x");  // nothing in CP932 for it
}

// The first CLIPBOARD_GET finds nothing and ends the frame. The next frame sets n to 1 and stops
// at WAIT 1. The third frame sets the clipboard, reads it back and sets n to 2. Reading back drops
// the "\n", while the platform clipboard keeps it.
TEST_F(FileCommandsTest, ClipboardRoundTripAndAnEmptyClipboardYields) {
  ASSERT_TRUE(
      runLines("s = \"before\"\nCLIPBOARD_GET enable=1 result=s\nn = 1\nWAIT 1\n"
               "CLIPBOARD_SET enable=1 text=\"コピー\\nされた\"\n"
               "CLIPBOARD_GET enable=1 result=s\nn = 2"));
  // With nothing on the clipboard the command yielded without storing.
  EXPECT_EQ(h->text(1), "before");
  EXPECT_EQ(h->var(0), 0);
  h->frames(1);
  EXPECT_EQ(h->var(0), 1);
  h->frames(1);
  EXPECT_EQ(h->var(0), 2);
  EXPECT_EQ(sjis::toUtf8Lossy(h->text(1)), "コピーされた");
  EXPECT_EQ(*h->engine->platform.clipboardText(), "コピー\nされた");
}

// The store file is written after load but before the first frame, which is when REG_READ runs.
// Both key spellings, with "/" and with doubled backslashes, must find the same key.
TEST_F(FileCommandsTest, RegReadReadsTheStoreWithEitherSeparatorAndEmptiesOnFailure) {
  ASSERT_TRUE(
      h->load(std::string(kGlobals) +
              "*SYSTEM_START\n"
              "REG_READ key=\"HKEY_CURRENT_USER/Software/Demo\" value_name=\"Note\" "
              "result=s\n"
              "REG_READ key=\"HKEY_CURRENT_USER\\\\Software\\\\Demo\" value_name=\"Volume\" "
              "result=n\n"
              "REG_READ key=\"HKEY_CURRENT_USER\\\\Software\\\\Demo\" value_name=\"Missing\" "
              "result=r\nWAIT 1\n"));
  system::SettingsStore store;
  system::StoredValue note;
  note.key = "HKEY_CURRENT_USER\\Software\\Demo";
  note.name = "Note";
  note.bytes = "作者より";
  store.set(note);
  system::StoredValue volume = note;
  volume.name = "Volume";
  volume.type = system::ValueType::Dword;
  volume.number = 80;
  store.set(volume);
  const fs::path file =
      system::settingsStorePath(game->path() / "config", h->engine->process.titleCode);
  ASSERT_TRUE(system::saveSettingsStore(file, store, *h->engine->saves.files).ok());
  // r is set to 5.0 beforehand, so the 0.0 expected from the missing value proves that a failed
  // read empties the result rather than leaving it alone.
  h->m().variables.find(1002)->reals[0] = 5.0;
  h->frames(1);
  ASSERT_FALSE(h->aborted()) << h->lastMessage();
  EXPECT_EQ(sjis::toUtf8Lossy(h->text(1)), "作者より");
  EXPECT_EQ(h->var(0), 80);
  EXPECT_EQ(h->real(2), 0.0);
}

// Paths that do not exist yet, such as new/deeper/x, are allowed when they lie inside. "..", a
// symlink leading out and an empty path are all refused. A guard built with true as its second
// argument allows a path outside its folders.
TEST(PathGuard, AllowsOnlyWhatLiesInsideItsFolders) {
  test::TemporaryGameDirectory game, other;
  fs::create_directories(game / "sub");
  fs::create_symlink(other.path(), game / "link");
  system::PathGuard guard({game.path()}, false);
  EXPECT_TRUE(guard.allows(game / "sub" / "new.txt"));
  EXPECT_TRUE(guard.allows(game / "new" / "deeper" / "x"));
  EXPECT_FALSE(guard.allows(game / ".." / "x"));
  EXPECT_FALSE(guard.allows(game / "link" / "x"));  // a link out of the folder
  EXPECT_FALSE(guard.allows(other / "x"));
  EXPECT_FALSE(guard.allows({}));
  EXPECT_TRUE(system::PathGuard({game.path()}, true).allows(other / "x"));
}

}  // namespace
}  // namespace vx
