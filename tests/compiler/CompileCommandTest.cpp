// `vxtool compile` and `vxtool dis` through the tool's own door: files on disk,
// assets copied, nothing written on error, the catalogue complete in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "base/ShiftJis.h"
#include "messages/MessageCatalogue.h"
#include "messages/MessageTexts.h"
#include "vxtool/ToolCommands.h"
#include "vxtool/compiler/MessageTexts.h"

namespace vx::compiler {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name)
      : path(fs::temp_directory_path() /
             ("vx_compile_" + name + "_" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((path / name).parent_path());
    std::ofstream(path / name, std::ios::binary) << text;
  }
};

TEST(CompileCommand, WritesVxbinTitleCodeAndAssets) {
  TempDir src("src"), out("out");
  src.write("game.cfg", "title_code = DEMO1\n");
  src.write("main.vxs", "*SYSTEM_START\nWAIT 1\n");
  src.write("image/bg.png", "not really a png");
  ASSERT_EQ(tool::runTool({"compile", src.path.string(), "-o", out.path.string()}), 0);
  for (const char* name : {"vxc.vbn", "vxcfg.vbn", "vxe.vbn", "vxt.vbn", "vxt_list.vbn",
                           "vxt00000.vbn", "vxv.vbn", "vxl.vbn"})
    EXPECT_TRUE(fs::exists(out.path / "vxbin" / name)) << name;
  EXPECT_TRUE(fs::exists(out.path / "image/bg.png"));
  std::ifstream title(out.path / "vxtitle.txt");
  std::string code;
  title >> code;
  EXPECT_EQ(code, "DEMO1");
  EXPECT_EQ(tool::runTool({"dis", out.path.string()}), 0);
}

TEST(CompileCommand, WritesNothingOnError) {
  TempDir src("bad"), out("badout");
  fs::remove_all(out.path);
  src.write("main.vxs", "*SYSTEM_START\nnot_a_command 1\n");
  EXPECT_EQ(tool::runTool({"compile", src.path.string(), "-o", out.path.string()}), 1);
  EXPECT_FALSE(fs::exists(out.path));
}

TEST(CompileCommand, WritesOneArchiveWithTheTitleCodeBesideIt) {
  TempDir src("pk"), out("pkout");
  src.write("game.cfg", "title_code = PACKED\n");
  src.write("main.vxs", "*SYSTEM_START\nWAIT 1\n");
  fs::path archive = out.path / "game.vpf";
  ASSERT_EQ(tool::runTool({"compile", src.path.string(), "-o", archive.string()}), 0);
  EXPECT_TRUE(fs::exists(archive));
  // The title code travels inside the archive, so nothing is written beside it and the
  // disassembler finds the code in the archive.
  EXPECT_FALSE(fs::exists(out.path / "vxtitle.txt"));
  EXPECT_EQ(tool::runTool({"dis", archive.string()}), 0);
}

TEST(MessageCatalogue, HoldsEveryDeclaredTextInBothLanguages) {
  std::set<int> declared;
  for (const auto& m : msg::kMessageTexts) declared.insert(m.number);
  for (Language language : {Language::Japanese, Language::English}) {
    auto catalogue = messageCatalogue(language);
    std::set<int> numbers;
    for (const auto& e : catalogue) {
      numbers.insert(e.number);
      EXPECT_FALSE(e.text.empty()) << e.number;
    }
    EXPECT_EQ(numbers, declared);
    EXPECT_LE(catalogue.size(), kMaxCatalogueEntries);
  }
}

TEST(MessageCatalogue, ThePlayersBuiltInTextsAreTheDeclaredJapaneseOnes) {
  // The compiled catalogue tries to replace every text; built-in numbers keep theirs.
  MessageCatalogue player;
  ASSERT_TRUE(player.load(encodeCatalogue(messageCatalogue(Language::English))));
  for (const auto& m : msg::kMessageTexts) {
    const char* expected = m.origin == msg::kBuiltIn ? m.japanese : m.english;
    // The licence notice has no fixed text: it is composed from the linked libraries.
    if (expected == nullptr) continue;
    EXPECT_EQ(player.text(m.number), *sjis::fromUtf8(expected)) << m.number;
  }
}

}  // namespace
}  // namespace vx::compiler
