// SAVE, LOAD and SAVE_CLEAR run from compiled scripts: appending and rewriting files,
// memory slots and their package, restoring into variables, elements and layers, and
// every message of the load paths.
#include "save/SaveContainer.h"
#include "save/SaveFixture.h"

namespace vx::save {
namespace {

using testing::SaveFixture;
class SaveCommands : public SaveFixture {};

// The block numbers a container's table holds, in number order.
std::vector<int> blocksIn(const std::vector<uint8_t>& image) {
  ContainerHeader header;
  EXPECT_FALSE(readContainerHeader(image, header));
  std::vector<int> blocks;
  // Table entry n - 1 holds block n's offset and 0 marks a block the file lacks, so walking 1 to
  // kMaxBlock yields the stored numbers in order.
  for (int n = 1; n <= kMaxBlock; ++n)
    if (header.table[n - 1] != 0) blocks.push_back(n);
  return blocks;
}

TEST_F(SaveCommands, BlocksAppendedToAFileReadBackExactly) {
  // Blocks 1, 3 and 5 wait in memory until a SAVE names the file, while the SAVE with both file
  // and block writes game.sd at once; LOAD reaches the same file as "game" and as "GAME.SD".
  ASSERT_TRUE(
      run("global int a = 11\nglobal int b = 22\nglobal int c\nglobal string s\n*SYSTEM_START\n"
          "SAVE block=1, variable=a\nSAVE file=\"game\", block=2, variable=b\n"
          "s = \"three\"\nSAVE block=3, variable=s\nc = 55\nSAVE block=5, variable=c\nSAVE "
          "file=\"game\"\n"
          "a = 0\nb = 0\nc = 0\ns = \"\"\n"
          "LOAD file=\"game\", block=5, variable=a\nLOAD file=\"GAME.SD\", block=3, variable=s\n"
          "LOAD file=\"game\", block=1, variable=b\n"))
      << h->lastMessage();
  // a (variable 0) gets c's 55 from block 5 and b gets a's 11 from block 1; crossing the variables
  // shows the data is not tied to the variable it was saved from.
  EXPECT_EQ(h->var(0), 55);
  EXPECT_EQ(h->var(1), 11);
  EXPECT_EQ(h->text(3), "three");
  const std::vector<uint8_t> file = saveBytes("game.sd");
  EXPECT_EQ(blocksIn(file), (std::vector<int>{1, 2, 3, 5}));
  ContainerHeader header;
  ASSERT_FALSE(readContainerHeader(file, header));
  EXPECT_EQ(header.count, 4u);
  // Appending keeps the old records where they were and adds the new ones after them.
  EXPECT_EQ(header.table[0], kFirstRecordOffset);
  EXPECT_LT(header.table[1], header.table[2]);
  EXPECT_LT(header.table[2], header.table[4]);
}

TEST_F(SaveCommands, RewritingABlockKeepsTheOthers) {
  // Blocks 1 and 2 go in with the first file write, 3 and 5 are appended by the second, and block
  // 2 is then rewritten with 20 straight to the file.
  ASSERT_TRUE(
      run("global int v\nglobal int got\n*SYSTEM_START\n"
          "v = 1\nSAVE block=1, variable=v\nv = 2\nSAVE block=2, variable=v\nSAVE file=\"g\"\n"
          "v = 3\nSAVE block=3, variable=v\nv = 5\nSAVE block=5, variable=v\nSAVE file=\"g\"\n"
          "v = 20\nSAVE file=\"g\", block=2, variable=v\n"))
      << h->lastMessage();
  const std::vector<uint8_t> file = saveBytes("g.sd");
  EXPECT_EQ(blocksIn(file), (std::vector<int>{1, 2, 3, 5}));
  ContainerHeader header;
  ASSERT_FALSE(readContainerHeader(file, header));
  EXPECT_EQ(header.count, 4u);
  // The new block 2 sits where the old one was: second in the file.
  EXPECT_GT(header.table[1], header.table[0]);
  EXPECT_LT(header.table[1], header.table[2]);
  const std::pair<int, int64_t> expected[] = {{1, 1}, {2, 20}, {3, 3}, {5, 5}};
  // Each block is read in a fresh engine (reset keeps the save folder) into got, variable 1, so a
  // wrong value names the block that went wrong.
  for (auto [block, value] : expected) {
    reset();
    ASSERT_TRUE(run("global int v\nglobal int got\n*SYSTEM_START\nLOAD file=\"g\", block=" +
                    std::to_string(block) + ", variable=got\n"))
        << h->lastMessage();
    EXPECT_EQ(h->var(1), value) << "block " << block;
  }
}

TEST_F(SaveCommands, MemorySlotsNeverHoldBlocks1023And1024) {
  // 1022 and 1023 both wait when slot 4 is written; only 1022 lands in the slot, yet both leave
  // the waiting list. SAVE_CLEAR empties it again, so the last capture of 1023 is the one still
  // waiting at the end.
  ASSERT_TRUE(
      run("global int v = 7\nglobal int w = 8\n*SYSTEM_START\n"
          "SAVE block=1022, variable=v\nSAVE block=1023, variable=w\nSAVE slot=4\n"
          // Both waiting blocks went: capturing them again is no 102170.
          "SAVE block=1023, variable=w\nSAVE_CLEAR\nSAVE block=1023, variable=w\n"))
      << h->lastMessage();
  const std::vector<uint8_t>& slot = h->engine->saves.slots.slots[4];
  EXPECT_EQ(blocksIn(slot), (std::vector<int>{1022}));
  EXPECT_TRUE(h->engine->saves.waiting.has(1023));
}

TEST_F(SaveCommands, SlotPackageGoesIntoAFileAndBackWithEmptySlots) {
  // Slots 0 and 499 are filled, and the whole set of slots goes into slots.sd as one block, 1024.
  ASSERT_TRUE(
      run("global int v = 41\nglobal string t = \"slot text\"\n*SYSTEM_START\n"
          "SAVE slot=0, block=1, variable=v\nSAVE slot=499, block=7, variable=t\n"
          "SAVE slot=99999\nSAVE file=\"slots\"\n"))
      << h->lastMessage();
  EXPECT_EQ(blocksIn(saveBytes("slots.sd")), (std::vector<int>{1024}));
  reset();
  // Slot 3 holds something before the restore; the package says it is empty.
  ASSERT_TRUE(
      run("global int v\nglobal string t\nglobal int absent\n*SYSTEM_START\n"
          "SAVE slot=3, block=1, variable=v\nLOAD file=\"slots\", block=1024\n"
          "LOAD slot=0, block=1, variable=v\nLOAD slot=499, block=7, variable=t\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(0), 41);
  EXPECT_EQ(h->text(1), "slot text");
  EXPECT_TRUE(h->engine->saves.slots.slots[3].empty());
  reset();
  // In a fresh engine slot 3 is empty once the package loads, so reading block 1 from it fails as
  // an absent block and the run ends.
  EXPECT_FALSE(
      run("global int v\n*SYSTEM_START\nLOAD file=\"slots\", block=1024\nLOAD slot=3, block=1, "
          "variable=v\n"));
  EXPECT_EQ(lastReported(), messages::kBlockAbsent);
}

TEST_F(SaveCommands, ArraysNeedTheSameSizesButOneElementGoesIntoAnyElement) {
  // a[2] = 9 is saved twice: the whole array as block 1 and the one element as block 2. Block 2
  // then goes into c[1][2], flat element 1 * 3 + 2 = 5, and into b[0].
  ASSERT_TRUE(run(
      "global int a[4]\nglobal int b[5]\nglobal int c[2][3]\n*SYSTEM_START\n"
      "a[2] = 9\nSAVE file=\"arr\", block=1, variable=a[]\nSAVE file=\"arr\", block=2, "
      "variable=a[2]\n"
      "LOAD file=\"arr\", block=2, variable=c[1][2]\nLOAD file=\"arr\", block=2, variable=b[0]\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(2, 5), 9);
  EXPECT_EQ(h->var(1, 0), 9);
  struct Case {
    const char* load;
    int message;
  };
  // Block 1 holds all of a[4]: b[5] differs in size, c[2][3] in dimension count, the element b[1]
  // in dimension count as well, and s[] holds strings.
  const Case cases[] = {
      {"LOAD file=\"arr\", block=1, variable=b[]", messages::kDimensionSizes},
      {"LOAD file=\"arr\", block=1, variable=c[]", messages::kDimensionCount},
      {"LOAD file=\"arr\", block=1, variable=b[1]", messages::kDimensionCount},
      {"LOAD file=\"arr\", block=1, variable=s[]", messages::kKindMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    reset();
    EXPECT_FALSE(
        run(std::string("global int a[4]\nglobal int b[5]\nglobal int c[2][3]\nglobal string s[4]\n"
                        "*SYSTEM_START\n") +
            c.load));
    EXPECT_EQ(lastReported(), c.message);
  }
}

TEST_F(SaveCommands, GroupCaptureTakesTheHighestGroupAndKind) {
  // Both int_group1 and real_group2 are given, yet only the group-2 reals r1 and r2 come back; i2
  // and the group-1 real r0 stay at the zeros set before the LOAD.
  ASSERT_TRUE(
      run("global(2) real r1 = 1.5\nglobal(2) int i2 = 4\nglobal(1) real r0 = 9.0\n"
          "global(2) real r2[3]\n*SYSTEM_START\nr2[1] = 2.5\n"
          "SAVE file=\"grp\", block=1, int_group1=1, real_group2=1\n"
          "r1 = 0.0\nr2[1] = 0.0\ni2 = 0\nr0 = 0.0\n"
          "LOAD file=\"grp\", block=1\n",
          2))
      << h->lastMessage();
  EXPECT_EQ(h->real(0), 1.5);
  EXPECT_EQ(h->real(3, 1), 2.5);
  EXPECT_EQ(h->var(1), 0);     // integers were not captured
  EXPECT_EQ(h->real(2), 0.0);  // group 1 was not captured
}

TEST_F(SaveCommands, LayerPicturesComeBackAsANewLayer) {
  // blue.png is 3 by 2 and dot.png 1 by 1, so the width, height and colour checked below can only
  // come from the saved picture.
  writeSolidPng("blue.png", 3, 2, 0xFF102030);
  writeSolidPng("dot.png", 1, 1, 0xFFFFFFFF);
  ASSERT_TRUE(
      run("*SYSTEM_START\nLAYER name=\"pic\", order=1, file=\"blue.png\"\n"
          "SAVE file=\"pic\", block=9, layer=\"pic\"\nLAYER_DELETE name=\"pic\"\n"
          "LAYER name=\"pic\", order=1, file=\"dot.png\", x=5\nLOAD file=\"pic\", block=9, "
          "layer=\"pic\"\n"))
      << h->lastMessage();
  const Layer* layer = layerOf(h->engine->trees.layers.find("W0/pic", 0));
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->source, nullptr);
  EXPECT_EQ(layer->width, 3);
  EXPECT_EQ(layer->nominalHeight, 2);
  EXPECT_EQ(layer->x, 0);  // a new layer with the default properties
  EXPECT_EQ(layer->source->argb(2, 1), 0xFF102030u);
  EXPECT_FALSE(layer->hasAlpha);  // an opaque picture comes back opaque
}

TEST_F(SaveCommands, RestoredLayerKeepsTheTransparencyOfItsPixels) {
  writeSolidPng("glass.png", 2, 2, 0x00000000);  // transparent: stored as 0x00808080
  // The layer is saved and at once loaded back, with no delete in between.
  ASSERT_TRUE(
      run("*SYSTEM_START\nLAYER name=\"pic\", order=1, file=\"glass.png\"\n"
          "SAVE file=\"pic\", block=9, layer=\"pic\"\n"
          "LOAD file=\"pic\", block=9, layer=\"pic\"\n"))
      << h->lastMessage();
  const Layer* layer = layerOf(h->engine->trees.layers.find("W0/pic", 0));
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->source, nullptr);
  EXPECT_EQ(layer->source->argb(1, 1), 0x00808080u);
  EXPECT_TRUE(layer->hasAlpha);
}

TEST_F(SaveCommands, LoadPathsEndInTheirMessages) {
  struct Case {
    const char* script;
    int message;
  };
  // Each case runs in a fresh engine with v = 3, string t and layer p already made, and checks the
  // last message reported. The 33-character name and the name holding a slash are refused on SAVE;
  // layer nothing is reported missing although no x.sd exists, so the layer is checked before the
  // file.
  const Case cases[] = {
      {"LOAD file=\"none\", block=1, variable=v", messages::kFileNotFound},
      {"SAVE file=\"f\", block=1, variable=v\nLOAD file=\"f\", block=2, variable=v",
       messages::kBlockAbsent},
      {"LOAD slot=12, block=1, variable=v", messages::kBlockAbsent},
      {"SAVE file=\"f\", block=1, layer=\"p\"\nLOAD file=\"f\", block=1, variable=v",
       messages::kImageWithoutLayer},
      {"SAVE file=\"f\", block=1, variable=v\nLOAD file=\"f\", block=1, layer=\"p\"",
       messages::kVariableIntoLayer},
      {"SAVE file=\"f\", block=1, variable=v\nLOAD file=\"f\", block=1, variable=t",
       messages::kKindMismatch},
      {"SAVE block=1, variable=v\nSAVE block=1, variable=v", messages::kBlockWaiting},
      {"SAVE file=\"abcdefghijabcdefghijabcdefghijabc\", block=1, variable=v",
       messages::kNameTooLong},
      {"SAVE file=\"dir/name\", block=1, variable=v", messages::kBackslashInName},
      {"LOAD file=\"x\", block=1, layer=\"nothing\"", messages::kLayerMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    reset();
    writeSolidPng("p.png", 2, 2, 0xFFFFFFFF);
    EXPECT_FALSE(run(std::string("global int v = 3\nglobal string t\n*SYSTEM_START\n"
                                 "LAYER name=\"p\", order=1, file=\"p.png\"\n") +
                     c.script));
    EXPECT_EQ(lastReported(), c.message);
  }
}

TEST_F(SaveCommands, AGroupWithALayerIsRefusedWithABox) {
  writeSolidPng("p.png", 2, 2, 0xFFFFFFFF);
  // The refusal is a box, not a fatal message, so run still returns true; the one box names the
  // group, and block 1 is never queued.
  EXPECT_TRUE(
      run("global int v\n*SYSTEM_START\nLAYER name=\"p\", order=1, file=\"p.png\"\n"
          "SAVE block=1, layer=\"p\", int_group1=1\n"));
  ASSERT_EQ(h->boxes.size(), 1u);
  EXPECT_NE(h->boxes[0].find("group"), std::string::npos);
  EXPECT_FALSE(h->engine->saves.waiting.has(1));
}

TEST_F(SaveCommands, FilesThatAreNoSaveFilesAreLeftUntouched) {
  struct Case {
    std::vector<uint8_t> bytes;
    int message;
  };
  std::vector<uint8_t> otherVersion = {'V', 'X', 'S', 'D', 0xE1, 0x01, 0, 0};  // version 481
  otherVersion.resize(kFirstRecordOffset, 0);
  // A foreign header and a save header of another version are refused by SAVE and LOAD alike, and
  // the file keeps every byte.
  const Case cases[] = {{{'P', 'N', 'G', 0, 1, 2, 3, 4}, messages::kNotSaveFile},
                        {otherVersion, messages::kWrongVersion}};
  for (const Case& c : cases) {
    for (const char* command :
         {"SAVE file=\"x\", block=1, variable=v", "LOAD file=\"x\", block=1, variable=v"}) {
      SCOPED_TRACE(command);
      reset();
      writeSaveBytes("x.sd", c.bytes);
      EXPECT_FALSE(run(std::string("global int v\n*SYSTEM_START\n") + command));
      EXPECT_EQ(lastReported(), c.message);
      EXPECT_EQ(saveBytes("x.sd"), c.bytes);
    }
  }
}

TEST_F(SaveCommands, AFailedWriteKeepsTheOldFileAndReportsTheCreationMessage) {
  ASSERT_TRUE(run("global int v = 1\n*SYSTEM_START\nSAVE file=\"keep\", block=1, variable=v\n"));
  const std::vector<uint8_t> before = saveBytes("keep.sd");
  ASSERT_FALSE(before.empty());
  platform::WriteFaults shortWrite, noSpace, rename;
  shortWrite.shortWriteAfter = 100;
  noSpace.noSpaceAfter = 4000;  // inside the table: the file is a little over 4112 bytes
  rename.failRename = true;
  // Each fault meets both a rewrite of block 1 and a new block 2; reset gives a fresh engine whose
  // replacer is then swapped for the faulted one.
  for (const platform::WriteFaults& faults : {shortWrite, noSpace, rename}) {
    for (const char* save :
         {"SAVE file=\"keep\", block=1, variable=v", "SAVE file=\"keep\", block=2, variable=v"}) {
      SCOPED_TRACE(std::string(save) + (faults.failRename             ? " (rename)"
                                        : faults.noSpaceAfter == 4000 ? " (no space)"
                                                                      : " (short write)"));
      reset();
      h->engine->saves.files = platform::createFileReplacer(faults);
      EXPECT_FALSE(run(std::string("global int v = 2\n*SYSTEM_START\n") + save));
      // All three faults end in the same creation message, and keep.sd still holds the bytes of
      // the first save.
      EXPECT_EQ(lastReported(), messages::kCannotCreate);
      EXPECT_EQ(saveBytes("keep.sd"), before);
    }
  }
}

}  // namespace
}  // namespace vx::save
