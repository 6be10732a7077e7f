// The resource store over loose files, the compiler-link table and pack archives.
#include <fstream>

#include "base/ShiftJis.h"
#include "resources/GameDirFixture.h"
#include "resources/PackFormat.h"

using namespace vx;
using namespace vx::resources;
using vx::test::bytesOf;

namespace {

class ResourceStoreTest : public vx::test::GameDirTest {
 protected:
  // openPackArchives returns 0 on success and -1 on failure in these tests. It can be called more
  // than once, and each call sees every archive on the disk.
  int open() { return openPackArchives(engine->resources); }
};

PackSourceEntry entry(std::string name, std::string text) {
  // The third field is left empty for every entry built here.
  return {std::move(name), bytesOf(text), std::nullopt};
}

}  // namespace

// The same name exists as a loose file, as an archive entry and in the link table. locateResource
// returns 1 for a loose file, 2 for an archive entry and 0 when nothing is found. The loose file
// wins even though its case differs on the disk.
TEST_F(ResourceStoreTest, LooseFileBeatsArchiveAndLinkTable) {
  writePack("data.vpf", {entry("bg\\a.png", "packed"), entry("only.txt", "pack only")});
  writeFile("BG/A.PNG", bytesOf("loose"));  // different case on the disk
  engine->resources.compilerLink.push_back({"bg\\a.png", bytesOf("linked")});
  engine->resources.compilerLink.push_back({"VXBIN\\X.VBN", bytesOf("linked x")});
  ASSERT_EQ(open(), 0);
  LookupRecord record;
  EXPECT_EQ(locateResource(engine->resources, "bg\\a.png", record), 1);
  EXPECT_EQ(record.kind, 2);  // PNG from the extension
  EXPECT_EQ(load("bg\\a.png"), "loose");
  // This name exists only in the link table, and it is found although the table stores it in upper
  // case.
  EXPECT_EQ(load("vxbin\\x.vbn"), "linked x");  // link names compare without case
  EXPECT_EQ(locateResource(engine->resources, "only.txt", record), 2);
  EXPECT_EQ(load("only.txt"), "pack only");
}

// Without a loose file, only the archive's hash can answer. "BG\\a.png" hashes differently from
// "bg\\a.png", so the lookup returns 0.
TEST_F(ResourceStoreTest, PackHashIsCaseSensitiveButLooseLookupIsNot) {
  writePack("data.vpf", {entry("bg\\a.png", "packed")});
  ASSERT_EQ(open(), 0);
  LookupRecord record;
  EXPECT_EQ(locateResource(engine->resources, "bg\\a.png", record), 2);
  EXPECT_EQ(record.kind, 2);
  EXPECT_EQ(locateResource(engine->resources, "BG\\a.png", record), 0);
}

// A directory named like a file gives 0 from locateResource. A zero-length file still loads with
// result 0.
TEST_F(ResourceStoreTest, DirectoryIsNeverAFileAndEmptyFileLoads) {
  std::filesystem::create_directories(dir / "sound.ogg");
  writeFile("empty.bin", {});
  LookupRecord record;
  EXPECT_EQ(locateResource(engine->resources, "sound.ogg", record), 0);
  ResourceBuffer buffer;
  ASSERT_EQ(loadResourceFile(engine->resources, "empty.bin", buffer), 0);
  EXPECT_EQ(buffer.size(), 0u);
}

TEST_F(ResourceStoreTest, JapaneseLooseNameIsConvertedForTheDisk) {
  writeFile(std::filesystem::path("画像") / "背景.PNG", bytesOf("jp"));
  // fromUtf8 returns an empty optional when the text cannot be converted. Here the CP932 name must
  // be turned back into the disk's encoding, and the extension is also matched without regard to
  // case (.PNG on the disk).
  auto name = sjis::fromUtf8("画像\\背景.png");
  ASSERT_TRUE(name);
  EXPECT_EQ(load(*name), "jp");
}

// A missing resource gives exactly one report, 104060, and sets the abort flag to 1.
TEST_F(ResourceStoreTest, NotFoundReports104060) {
  EXPECT_EQ(load("vxbin\\missing.vbn"), "<fail>");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], 104060);
  EXPECT_EQ(engine->process.abortFlag.load(), 1);
}

// In these cases code 1 picks the .png file (kind 2) and code 2 picks the .bmp file (kind 1). The
// codes are tried in array order, so whichever file comes first wins. Codes 9 and 0 match nothing
// here, and the search goes on to the next slot.
TEST_F(ResourceStoreTest, ExtensionOrderDecidesBetweenPngAndBmp) {
  writeFile("cg/face.png", bytesOf("png"));
  writeFile("cg/face.bmp", bytesOf("bmp"));
  writeFile("w0/se/hit.wav", bytesOf("wav"));
  struct Case {
    std::array<uint8_t, 7> order;
    const char* expected;
    uint8_t kind;
  };
  const Case cases[] = {
      {{1, 2, 0, 0, 0, 0, 0}, "cg\\face.png", 2},
      {{2, 1, 0, 0, 0, 0, 0}, "cg\\face.bmp", 1},
      {{9, 0, 2, 0, 0, 0, 0}, "cg\\face.bmp", 1},  // unknown codes are skipped
  };
  for (const auto& c : cases) {
    engine->settings.game.imageExtensions = c.order;
    LookupRecord record;
    std::string name = "CG/Face";
    // A result of 0 means found. The name is rewritten in place to the lower-case, backslash form
    // with the chosen extension.
    EXPECT_EQ(locateWithExtensions(engine->resources, record, name, ExtensionMode::Image), 0);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(record.kind, c.kind);
  }
  // With no extension codes at all, a name without an extension is not found, and the result is 1.
  engine->settings.game.imageExtensions = {};
  LookupRecord record;
  std::string name = "cg/face";
  EXPECT_EQ(locateWithExtensions(engine->resources, record, name, ExtensionMode::Image), 1);
  name = "cg/face.bmp";  // a given extension is used as it is
  EXPECT_EQ(locateWithExtensions(engine->resources, record, name, ExtensionMode::Image), 0);
  engine->settings.game.soundExtensions = {1, 2};
  name = "../se/./hit";
  // The last argument acts as the current location. ".." removes "x" from "w0/x" and "." is
  // dropped, giving w0\se, where hit.wav exists.
  EXPECT_EQ(locateWithExtensions(engine->resources, record, name, ExtensionMode::Sound, "w0/x"), 0);
  EXPECT_EQ(name, "w0\\se\\hit.wav");
}

TEST_F(ResourceStoreTest, NormalisesNamesLikeLayerPaths) {
  // Names are lower-cased, slashes become backslashes, and ".." removes the segment before it.
  EXPECT_EQ(normaliseDataName("A\\B/../C.PNG", ""), "a\\c.png");
  // A leading slash ignores the current directory, while a relative name is placed under it.
  EXPECT_EQ(normaliseDataName("/x/y", "cur/dir"), "x\\y");
  EXPECT_EQ(normaliseDataName("y", "cur/dir"), "cur\\dir\\y");
}

// Two ordinary archives holding the same name make open fail with a single 104150. The last
// message text contains the duplicated name.
TEST_F(ResourceStoreTest, DuplicateInTwoOrdinaryArchivesReports104150) {
  writePack("a.vpf", {entry("vxbin\\vxc.vbn", "one")});
  writePack("b.vpf", {entry("vxbin\\vxc.vbn", "two")});
  EXPECT_EQ(open(), -1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], 104150);
  EXPECT_NE(engine->messages.lastMessage().find("vxbin\\vxc.vbn"), std::string::npos);
}

TEST_F(ResourceStoreTest, LaterUpdateReplacesOrdinaryAndEarlierUpdate) {
  writePack("a.vpf", {entry("vxbin\\vxc.vbn", "base"), entry("keep.txt", "kept")});
  writePack("pac/Update2.vpf", {entry("vxbin\\vxc.vbn", "update2"), entry("new.txt", "added")});
  writePack("update1.vpf", {entry("vxbin\\vxc.vbn", "update1")});
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(load("vxbin\\vxc.vbn"), "update2");
  EXPECT_EQ(load("keep.txt"), "kept");
  EXPECT_EQ(load("new.txt"), "added");
  EXPECT_TRUE(reported.empty());
  const auto& archives = engine->resources.packs.archives();
  ASSERT_EQ(archives.size(), 3u);
  EXPECT_EQ(archives[1].path, "update1.vpf");
  EXPECT_EQ(archives[2].path, "pac\\update2.vpf");
}

// A file whose magic does not match is skipped silently, and only good.vpf is registered.
TEST_F(ResourceStoreTest, WrongMagicSkippedAndOldVersionRefused) {
  writeFile("junk.vpf", bytesOf("definitely not an archive at all"));
  writePack("good.vpf", {entry("a.txt", "a")});
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(engine->resources.packs.archives().size(), 1u);

  PackWriteOptions old;
  old.version = 233;
  writePack("old.vpf", {entry("b.txt", "b")}, old);
  // The second open sees the archive written with version 233 and refuses it with 104120.
  EXPECT_EQ(open(), -1);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), 104120);
}

// Exactly 100 archives open normally. After a 101st is added, the next open fails with 104130.
TEST_F(ResourceStoreTest, HundredArchivesStartTheHundredAndFirstStops) {
  for (int i = 0; i < 100; ++i)
    writePack("p" + std::to_string(1000 + i) + ".vpf", {entry("f" + std::to_string(i), "x")});
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(engine->resources.packs.archives().size(), 100u);
  EXPECT_EQ(load("f99"), "x");
  writePack("p2000.vpf", {entry("g", "x")});
  EXPECT_EQ(open(), -1);
  EXPECT_EQ(reported.back(), 104130);
}

TEST_F(ResourceStoreTest, EntryLimitReports104140) {
  // Only the header counts at registration: two archives claiming 150 000 entries each.
  for (const char* name : {"a.vpf", "b.vpf"}) {
    auto image = *writePackArchive(std::vector<PackSourceEntry>{}, {});
    image[8] = 0xF0;
    image[9] = 0x49;
    // Bytes 8 to 10 are set to 0xF0, 0x49 and 0x02. Read little-endian this is 0x0249F0 = 150000,
    // so the two headers together claim 300000 entries and open fails with 104140.
    image[10] = 0x02;  // 150000
    writeFile(name, image);
  }
  EXPECT_EQ(open(), -1);
  EXPECT_EQ(reported.back(), 104140);
}

// Only the game directory and a single "pac" folder below it are searched, and "PAC" counts as
// that folder. Archives in pac/pac or in any other folder are never registered.
TEST_F(ResourceStoreTest, ArchiveInPacInsidePacIsNotFound) {
  writePack("pac/pac/deep.vpf", {entry("deep.txt", "d")});
  writePack("PAC/shallow.vpf", {entry("shallow.txt", "s")});
  writePack("other/ignored.vpf", {entry("other.txt", "o")});
  ASSERT_EQ(open(), 0);
  LookupRecord record;
  EXPECT_EQ(locateResource(engine->resources, "deep.txt", record), 0);
  EXPECT_EQ(locateResource(engine->resources, "other.txt", record), 0);
  EXPECT_EQ(load("shallow.txt"), "s");
}

// Release mode stays off until an archive holding the compiled configuration entry is opened. The
// second open also re-reads data.vpf.
TEST_F(ResourceStoreTest, ConfigurationInArchiveSwitchesReleaseModeOn) {
  writePack("data.vpf", {entry("a.txt", "a")});
  ASSERT_EQ(open(), 0);
  EXPECT_FALSE(engine->process.releaseMode);
  writePack("game.vpf", {entry("VXBIN\\VXCFG.VBN", "cfg")});
  ASSERT_EQ(open(), 0);
  EXPECT_TRUE(engine->process.releaseMode);
}

// A stored entry of 3000 bytes: blocks of 1024, 1024 and 952 bytes.
class RepairTest : public ResourceStoreTest {
 protected:
  // The pattern i * 31 + 7, taken modulo 256, gives varied bytes. A flipped byte therefore changes
  // the comparison against data.
  std::vector<uint8_t> data = [] {
    std::vector<uint8_t> v(3000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 31 + 7);
    return v;
  }();
  // Writes the archive, damages `offsets` (relative to the entry's data) and returns
  // the loaded text or "<fail>".
  std::string loadDamaged(std::vector<size_t> offsets, bool compress, bool repair) {
    PackWriteOptions options;
    options.compress = compress;
    options.repairRecords = repair;
    auto image =
        *writePackArchive(std::vector<PackSourceEntry>{{"d.bin", data, std::nullopt}}, options);
    // The header takes 32 bytes, then the index record takes 27 bytes plus the 5 bytes of the name
    // "d.bin". Offsets passed in therefore count from the entry's first stored byte.
    size_t dataStart = 32 + 27 + 5;
    // XOR with 0x5A always changes the byte, whatever its value.
    for (size_t o : offsets) image[dataStart + o] ^= 0x5A;
    writeFile("r.vpf", image);
    if (open() != 0) return "open failed";
    ResourceBuffer buffer;
    if (loadResourceFile(engine->resources, "d.bin", buffer) != 0) return "<fail>";
    return buffer.bytes == data ? "ok" : "wrong bytes";
  }
};

TEST_F(RepairTest, OneDamagedByteIsRepaired) {
  // Offset 1500 lies in the second block, at 1024..2047.
  EXPECT_EQ(loadDamaged({1500}, false, true), "ok");
}

TEST_F(RepairTest, DamageSpreadOverOneBlockIsRepaired) {
  // All three offsets lie in the third block, at 2048..2999, so several damaged bytes inside one
  // block can still be rebuilt.
  EXPECT_EQ(loadDamaged({2048, 2100, 2999}, false, true), "ok");
}

TEST_F(RepairTest, WithoutParityDamageReports104100) {
  EXPECT_EQ(loadDamaged({1500}, false, false), "<fail>");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], 104100);
}

TEST_F(RepairTest, SamePositionInTwoBlocksCannotBeUndone) {
  // Offset 1034 is 1034 - 1024 = 10 in block 1, the same position as offset 10 in block 0. Damage
  // at one position in two blocks cannot be repaired, and the load fails with 104100.
  EXPECT_EQ(loadDamaged({10, 1034}, false, true), "<fail>");
  EXPECT_EQ(reported.back(), 104100);
}

TEST_F(RepairTest, DamagedZlibStreamIsRepairedAndRetried) {
  // The damaged compressed stream is repaired and decompressed again. This produces no report.
  EXPECT_EQ(loadDamaged({20}, true, true), "ok");
  EXPECT_TRUE(reported.empty());
}

TEST_F(ResourceStoreTest, TruncatedIndexShowsTheExaminationBox) {
  auto image = *writePackArchive(std::vector<PackSourceEntry>{entry("abc.txt", "abc")}, {});
  // Byte 12 is set to 10, which the existing comment calls the index size.
  image[12] = 10;  // index size shorter than the one record
  writeFile("t.vpf", image);
  EXPECT_EQ(open(), -1);
  ASSERT_EQ(boxes().size(), 1u);
  // Failure to examine the archive is shown as one message box rather than as a reported number.
  EXPECT_NE(boxes()[0].find("パックファイルの調査に失敗しました。"), std::string::npos);
}

TEST_F(ResourceStoreTest, GarbledEntryFieldsNeverReadOutsideTheFile) {
  auto image = *writePackArchive(std::vector<PackSourceEntry>{entry("abc.txt", "abcdef")},
                                 PackWriteOptions{.compress = false});
  // Record: hash 4, length 1, name 7, kind 1, compression 1, unpacked 4 at offset 32+14.
  image[32 + 14 + 3] = 0x7F;  // unpacked size ~2 GB
  writeFile("g.vpf", image);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(load("abc.txt"), "<fail>");
  EXPECT_EQ(reported.back(), 104100);
}

TEST_F(ResourceStoreTest, UnknownCompressionReports901040) {
  auto image = *writePackArchive(std::vector<PackSourceEntry>{entry("abc.txt", "abcdef")},
                                 PackWriteOptions{.compress = false});
  // The compression value is only checked when the entry is loaded. Opening therefore still
  // succeeds, and the load reports 901040.
  image[32 + 13] = 2;  // compression byte
  writeFile("c.vpf", image);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(load("abc.txt"), "<fail>");
  EXPECT_EQ(reported.back(), 901040);
}

TEST(PackFormat, NameEncodingRoundTripsAndPermutationIsABijection) {
  std::array<int, 256> seen{};
  // Each of the 256 values must occur exactly once in kNamePermutation.
  for (uint8_t v : pack::kNamePermutation) ++seen[v];
  for (int count : seen) EXPECT_EQ(count, 1);
  for (int length = 0; length < 256; ++length)
    EXPECT_EQ(pack::decodeNameLength(pack::encodeNameLength(uint8_t(length))), length);
  EXPECT_EQ(pack::decodeName(pack::encodeName("vxbin\\vxcfg.vbn")), "vxbin\\vxcfg.vbn");
}
