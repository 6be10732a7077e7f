// Mapping engine path texts onto the case-sensitive disk.
#include "base/ShiftJis.h"
#include "resources/GameDirFixture.h"

using namespace vx;
using namespace vx::resources;
using vx::test::bytesOf;

namespace {
class FileLayerTest : public vx::test::GameDirTest {};
}  // namespace

// Every spelling below must reach the single file written as Save/Slot01.DAT. The spellings use
// backslashes, forward slashes, other letter cases, the game directory as a prefix, and "." and
// ".." segments.
TEST_F(FileLayerTest, MapsRelativeAndAbsoluteTextsCaseInsensitively) {
  writeFile("Save/Slot01.DAT", bytesOf("s"));
  const auto& game = engine->process.gameDirectory;
  struct Case {
    std::string text;
    std::filesystem::path expected;
  };
  // The last case names folders that do not exist on the disk. The existing "Save" folder is still
  // matched to its stored case, and "new/file.txt" keeps the case it was typed in.
  const Case cases[] = {
      {"save\\slot01.dat", dir / "Save/Slot01.DAT"},
      {"SAVE/SLOT01.dat", dir / "Save/Slot01.DAT"},
      {game + "save\\slot01.dat", dir / "Save/Slot01.DAT"},
      {".\\save\\..\\save\\slot01.dat", dir / "Save/Slot01.DAT"},
      {"save\\new\\file.txt", dir / "Save/new/file.txt"},  // missing parts kept as typed
  };
  for (const auto& c : cases)
    EXPECT_EQ(toNativePath(engine->resources, c.text), c.expected) << c.text;
  // The game directory itself may be written in any case.
  std::string upper = game;
  // The whole game-directory prefix is upper-cased, so the prefix itself must also be compared
  // without regard to case.
  sjis::upperAscii(upper);
  EXPECT_EQ(toNativePath(engine->resources, upper + "SAVE\\SLOT01.DAT"), dir / "Save/Slot01.DAT");
}

TEST_F(FileLayerTest, RelativeNamesFollowTheDataDirectory) {
  writeFile("Data/VXBIN/A.vbn", bytesOf("a"));
  // Once the data directory points at "data\\", a relative name resolves under the Data folder and
  // not under the game directory. The folder stored as "Data" is matched by the lower-case text.
  engine->process.dataDirectory = engine->process.gameDirectory + "data\\";
  EXPECT_EQ(toNativePath(engine->resources, "vxbin\\a.VBN"), dir / "Data/VXBIN/A.vbn");
}

TEST_F(FileLayerTest, FilesCreatedAfterAListingAreFound) {
  writeFile("a/one.txt", bytesOf("1"));
  EXPECT_EQ(toNativePath(engine->resources, "a\\ONE.txt"), dir / "a/one.txt");
  // Two.txt is written after the folder "a" has already been looked up once. The second lookup
  // must still find it, so any listing kept from the first lookup cannot hide new files.
  writeFile("a/Two.txt", bytesOf("2"));
  EXPECT_EQ(toNativePath(engine->resources, "a\\two.txt"), dir / "a/Two.txt");
}

// The explicit length of 3 keeps the trailing 0x82 byte in the string. toNative must then return a
// false value instead of a path.
TEST_F(FileLayerTest, UnconvertibleTextIsRefused) {
  // A lone lead byte at the end is no CP932 text.
  EXPECT_FALSE(engine->resources.disk.toNative(engine->process, std::string("a\\\x82", 3)));
}

// Each of the kMaxEntries inserts holds 2 bytes, so the total of 1024 means 512 entries. Replacing
// entry 1 with 10 bytes gives 1024 - 2 + 10 = 1032. remove(0, 2) drops entries 0 and 1, which is 2
// + 10 = 12 bytes, leaving 1020 bytes and 510 entries that now start at "n2".
TEST(PreloadGroup, LimitReplaceAndRemove) {
  PreloadGroup group;
  for (size_t i = 0; i < PreloadGroup::kMaxEntries; ++i)
    ASSERT_TRUE(group.insert(i, {"n" + std::to_string(i), std::vector<uint8_t>(2), 0}));
  // Once the group holds kMaxEntries entries, a further insert is refused, even at index 0.
  EXPECT_FALSE(group.insert(0, {"full", {}, 0}));
  EXPECT_EQ(group.totalBytes, 1024u);
  EXPECT_TRUE(group.replace(1, {"r", std::vector<uint8_t>(10), 2}));
  EXPECT_EQ(group.totalBytes, 1032u);
  group.remove(0, 2);
  EXPECT_EQ(group.entries.size(), 510u);
  EXPECT_EQ(group.entries[0].name, "n2");
  EXPECT_EQ(group.totalBytes, 1020u);
  // Index 600 lies past the 510 remaining entries, so replace reports failure.
  EXPECT_FALSE(group.replace(600, {}));
}
