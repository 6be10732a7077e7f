// The trailer of packaged executables and the embedded archive behind it.
#include "resources/ExecutableTrailer.h"
#include "resources/GameDirFixture.h"

using namespace vx;
using namespace vx::resources;
using vx::test::bytesOf;

TEST(ExecutableTrailer, PlainExecutableHasNoBlock) {
  std::vector<uint8_t> exe(100, 0x90);
  // An empty header span is passed, since there is no archive header to check here.
  auto block = parseTrailer(exe, exe.size(), {});
  EXPECT_FALSE(block.present);
  auto titleOnly = exe;
  auto trailer = buildTitleTrailer("mygame");
  titleOnly.insert(titleOnly.end(), trailer.begin(), trailer.end());
  block = parseTrailer(titleOnly, titleOnly.size(), {});
  // A trailer holding only a title gives no block, yet it still yields the title code and a
  // program size of 100, the byte count before the trailer.
  EXPECT_FALSE(block.present);
  EXPECT_EQ(block.titleCode, "mygame");
  EXPECT_EQ(block.programSize, exe.size());
}

TEST(ExecutableTrailer, DamagedTrailersAreRefused) {
  std::vector<uint8_t> exe(64, 0);
  auto appended = buildAppendedData(exe.size(), bytesOf("ARCHIVE"), "t");
  exe.insert(exe.end(), appended.begin(), appended.end());
  // The 16 bytes right after the 64-byte program are the archive header that parseTrailer checks
  // against the trailer.
  auto header = std::span(exe).subspan(64, 16);
  ASSERT_TRUE(parseTrailer(exe, exe.size(), header).present);
  struct Case {
    size_t fromEnd;  // byte counted from the end of the file
    uint8_t value;
  };
  const Case cases[] = {
      {24, 0xFF},  // block offset beyond the file
      {16, 100},   // title length too large
      {12, 2},     // unknown version
      {1, 'X'},    // signature
  };
  for (const auto& c : cases) {
    auto damaged = exe;
    // For the block-offset case, the write lands 7 bytes into the field that starts 24 bytes from
    // the end. Every other case writes exactly c.fromEnd bytes from the end.
    damaged[damaged.size() - c.fromEnd + (c.fromEnd == 24 ? 7 : 0)] = c.value;
    EXPECT_FALSE(parseTrailer(damaged, damaged.size(), header).present) << c.fromEnd;
  }
  auto badHeader = std::vector<uint8_t>(header.begin(), header.end());
  // The header itself is damaged here while the file stays unchanged, and that alone must refuse
  // the block.
  badHeader[4] = 0xFF;  // archive offset beyond the trailer
  EXPECT_FALSE(parseTrailer(exe, exe.size(), badHeader).present);
}

class PackagedGameTest : public vx::test::GameDirTest {};

TEST_F(PackagedGameTest, EmbeddedArchiveIsTheOnlyArchive) {
  // This loose archive on the disk must be ignored once an archive is embedded.
  writePack("loose.vpf", {{"other.txt", bytesOf("not used"), std::nullopt}});
  auto archive = *writePackArchive(
      std::vector<PackSourceEntry>{{"vxbin\\vxcfg.vbn", bytesOf("cfg"), std::nullopt},
                                   {"Data/A.TXT", bytesOf("embedded"), std::nullopt}},
      {});
  std::vector<uint8_t> exe(4096, 0xCC);
  std::vector<uint8_t> preview = bytesOf("BMPBYTES");
  auto appended = buildAppendedData(exe.size(), archive, "title1", preview);
  exe.insert(exe.end(), appended.begin(), appended.end());
  writeFile("game.bin", exe);
  engine->process.executablePath = engine->process.gameDirectory + "game.bin";

  // Finding the appended block turns on packaged, release and screen-saver modes. It also takes
  // the title code from the trailer.
  ASSERT_EQ(checkAppendedBlock(engine->resources, dir / "game.bin"), 0);
  EXPECT_TRUE(engine->process.packagedMode);
  EXPECT_TRUE(engine->process.releaseMode);
  EXPECT_TRUE(engine->process.screenSaverMode);
  EXPECT_EQ(engine->process.titleCode, "title1");
  // The preview bytes stored with the block come back unchanged.
  EXPECT_EQ(readScreenSaverPreview(dir / "game.bin", engine->resources.appended), preview);
  ASSERT_EQ(openPackArchives(engine->resources), 0);
  EXPECT_EQ(engine->resources.packs.archives().size(), 1u);
  // The embedded entry was written as "Data/A.TXT" and is found as "data\\a.txt".
  EXPECT_EQ(load("data\\a.txt"), "embedded");
  LookupRecord record;
  // The archive on the disk was never registered, so its entry is not found.
  EXPECT_EQ(locateResource(engine->resources, "other.txt", record), 0);
}
