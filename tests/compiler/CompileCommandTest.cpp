// `vxtool compile` and `vxtool dis` through the tool's own door: files on disk,
// assets copied, nothing written on error, the catalogue complete in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "script/format/MessageFile.h"
#include "vxtool/ToolCommands.h"
#include "vxtool/compiler/MessageTexts.h"

namespace vx::compiler {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name)
      : path(fs::temp_directory_path() / ("vx_compile_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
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

TEST(MessageCatalogue, HoldsEveryNumberInUseInBothLanguages) {
  // The numbers the player raises.
  const std::set<int> inUse = {
      100000, 100010, 100030, 100070, 100080, 100090, 100091, 100092, 100200, 100210, 100215,
      100220, 100230, 100240, 100242, 100243, 100260, 100310, 101000, 101010, 101020, 101030,
      101100, 101110, 101140, 101150, 101210, 101220, 101230, 101240, 101250, 101280, 101281,
      101282, 101283, 101284, 101291, 101292, 101293, 101295, 101296, 101297, 101298, 101300,
      101310, 101320, 101330, 101400, 101420, 101450, 101510, 101600, 102000, 102030, 102040,
      102100, 102110, 102120, 102130, 102140, 102150, 102160, 102170, 104010, 104030, 104060,
      104100, 104110, 104111, 104120, 104130, 104140, 104150, 105000, 105010, 105210, 106010, 107010,
      107020, 108010, 108030, 108040, 108050, 108070, 108080, 108090, 108100, 108110, 108120,
      108180, 108200, 108210, 108220, 108230, 110010, 110200, 120010, 120020, 120110, 120120,
      160010, 900000, 900020, 900030, 900040, 900050, 900060, 900070, 901000, 901020, 901030, 901040};
  for (Language language : {Language::Japanese, Language::English}) {
    auto catalogue = messageCatalogue(language);
    std::set<int> numbers;
    for (const auto& e : catalogue.entries) {
      numbers.insert(e.number);
      EXPECT_FALSE(e.text.empty()) << e.number;
    }
    EXPECT_EQ(numbers, inUse);
    EXPECT_LE(catalogue.entries.size(), script::format::kMaxMessageEntries);
  }
}

}  // namespace
}  // namespace vx::compiler
