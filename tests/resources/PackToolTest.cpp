// vxtool's archive commands, run in-process.
#include <fstream>

#include "resources/ExecutableTrailer.h"
#include "resources/GameDirFixture.h"
#include "vxtool/ToolCommands.h"

using namespace vx;
using vx::test::bytesOf;
namespace fs = std::filesystem;

namespace {

class PackToolTest : public vx::test::GameDirTest {
 protected:
  std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary mode. A file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // runTool's standard output is captured and optionally handed back. The return value is the
  // tool's exit code.
  int tool(std::vector<std::string> arguments, std::string* out = nullptr) {
    ::testing::internal::CaptureStdout();
    int rc = tool::runTool(arguments);
    std::string text = ::testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return rc;
  }
};

}  // namespace

TEST_F(PackToolTest, PackListUnpackRoundTrip) {
  std::vector<uint8_t> big(5000);
  // The repeating values 0 to 6 make the 5000-byte file worth compressing in --zlib mode.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 7);
  writeFile("src/vxbin/vxcfg.vbn", bytesOf("config"));
  writeFile("src/cg/bg/Sky.PNG", big);
  writeFile("src/音声/声01.ogg", bytesOf("voice"));
  writeFile("src/empty.txt", {});
  for (const char* mode : {"--store", "--zlib"}) {
    std::vector<std::string> args = {"pack", (dir / "src").string(), "-o", (dir / "g.vpf").string(),
                                     mode};
    // --zlib takes a following level argument, here 9.
    if (std::string(mode) == "--zlib") args.push_back("9");
    ASSERT_EQ(tool(args), 0) << mode;
    std::string listing;
    ASSERT_EQ(tool({"list", (dir / "g.vpf").string()}, &listing), 0);
    // The listing shows names lower-cased with backslashes, each followed by a tab and the kind: 2
    // for .png, 6 for .ogg and 0 for .vbn.
    EXPECT_NE(listing.find("cg\\bg\\sky.png\tkind=2"), std::string::npos) << listing;
    EXPECT_NE(listing.find("音声\\声01.ogg\tkind=6"), std::string::npos) << listing;
    EXPECT_NE(listing.find("vxbin\\vxcfg.vbn\tkind=0"), std::string::npos);
    // The previous mode's output is removed, so each unpack writes into an empty folder.
    fs::remove_all(dir / "out");
    ASSERT_EQ(tool({"unpack", (dir / "g.vpf").string(), "-o", (dir / "out").string()}), 0);
    // The unpacked file keeps the lower-cased name "sky.png", not the source's "Sky.PNG".
    EXPECT_EQ(readText(dir / "out/cg/bg/sky.png"), std::string(big.begin(), big.end()));
    EXPECT_EQ(readText(dir / "out/音声/声01.ogg"), "voice");
    EXPECT_EQ(readText(dir / "out/vxbin/vxcfg.vbn"), "config");
    EXPECT_TRUE(fs::exists(dir / "out/empty.txt"));
  }
}

TEST_F(PackToolTest, UnpackRefusesNamesLeavingTheFolder) {
  auto image = *resources::writePackArchive(
      std::vector<resources::PackSourceEntry>{{"..\\evil.txt", bytesOf("x"), std::nullopt},
                                              {"fine.txt", bytesOf("y"), std::nullopt}},
      {});
  writeFile("e.vpf", image);
  // One unsafe name makes unpack exit with 1, yet the safe entry is still written.
  EXPECT_EQ(tool({"unpack", (dir / "e.vpf").string(), "-o", (dir / "out").string()}), 1);
  EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  EXPECT_EQ(readText(dir / "out/fine.txt"), "y");
}

TEST_F(PackToolTest, FindAndCatUseThePlayersOrder) {
  writePack("game/data.vpf", {{"a.txt", bytesOf("packed"), std::nullopt},
                              {"b.txt", bytesOf("only packed"), std::nullopt}});
  writeFile("game/A.TXT", bytesOf("loose"));
  std::string out;
  std::string game = (dir / "game").string();
  EXPECT_EQ(tool({"find", game, "a.txt"}, &out), 0);
  // A loose file wins over the archive entry, and its output line starts with "loose file:".
  EXPECT_EQ(out.rfind("loose file:", 0), 0u) << out;
  EXPECT_EQ(tool({"find", game, "b.txt"}, &out), 0);
  // An entry found only in an archive prints the archive's file name and the entry's kind on one
  // line.
  EXPECT_EQ(out, "archive: data.vpf (kind 0)\n");
  EXPECT_EQ(tool({"find", game, "c.txt"}, &out), 1);
  EXPECT_EQ(tool({"cat", game, "b.txt"}, &out), 0);
  // cat writes the raw bytes with no newline added.
  EXPECT_EQ(out, "only packed");
}

TEST_F(PackToolTest, BundleAppendsArchiveAndTrailer) {
  writeFile("player", bytesOf("#!fake player binary"));
  writePack("g.vpf", {{"x.txt", bytesOf("inside"), std::nullopt}});
  ASSERT_EQ(tool({"bundle", (dir / "g.vpf").string(), "-o", (dir / "mygame").string(), "--player",
                  (dir / "player").string(), "--title", "code7"}),
            0);
  auto block = resources::readExecutableTrailer(dir / "mygame");
  ASSERT_TRUE(block.present);
  // The block starts after the 20-byte player ("#!fake player binary"), so blockOffset equals the
  // player's size.
  EXPECT_EQ(block.blockOffset, 20u);
  EXPECT_EQ(block.titleCode, "code7");
  EXPECT_NE(fs::status(dir / "mygame").permissions() & fs::perms::owner_exec, fs::perms::none);
  // Bundling a bundled player again replaces the game instead of stacking it.
  ASSERT_EQ(tool({"bundle", (dir / "g.vpf").string(), "-o", (dir / "again").string(), "--player",
                  (dir / "mygame").string()}),
            0);
  auto again = resources::readExecutableTrailer(dir / "again");
  // The offset stays 20 and the title stays "code7" with no --title given. Only the original
  // player bytes are reused, and the old archive is replaced.
  EXPECT_EQ(again.blockOffset, 20u);
  EXPECT_EQ(again.titleCode, "code7");
}
