// The three configuration files: engine settings, save location, compiled configuration.
#include "base/ByteWriter.h"
#include "resources/GameDirFixture.h"
#include "resources/Settings.h"

using namespace vx;
using namespace vx::resources;

namespace {

// Each pair sets a 32-bit word, stored little-endian at byte offset word * 4. Bytes at or past
// size are dropped, so a short file cuts words off. The default of 128 bytes holds words 0 to 31.
std::vector<uint8_t> settingsFile(std::initializer_list<std::pair<int, uint32_t>> words,
                                  size_t size = 128) {
  std::vector<uint8_t> file(size);
  for (auto [word, value] : words)
    for (int b = 0; b < 4; ++b)
      if (size_t(word * 4 + b) < size) file[word * 4 + b] = uint8_t(value >> (8 * b));
  return file;
}

// A compiled configuration: 16-byte header, then the fields at their offsets.
std::vector<uint8_t> configFile(int width, int height, std::string title, uint32_t frameThread = 0,
                                int titleLength = -1) {
  ByteWriter w;
  w.zeros(16);
  w.i32(width);                                                           // 16 width
  w.i32(height);                                                          // 20 height
  w.u32(1);                                                               // 24 main window shown
  w.bytes(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0});                  // 28 image extensions
  w.bytes(std::vector<uint8_t>{2, 1, 0, 0});                              // 36 sound extensions
  w.u32(frameThread);                                                     // 40 frame thread
  w.u32(1);                                                               // 44 debug mode
  w.u32(2);                                                               // 48 sound mode
  w.u32(1);                                                               // 52 resizable
  w.u32(3);                                                               // 56 frame style
  w.u32(0);                                                               // 60 kept
  w.u32(1);                                                               // 64 source order
  w.u32(0);                                                               // 68 second source order
  w.u32(0);                                                               // 72 not read
  // A titleLength that is not negative overrides the real title size, which lets a test write a
  // length that runs past the end of the file.
  w.u16(uint16_t(titleLength < 0 ? title.size() : size_t(titleLength)));  // 76 title length
  w.text(title);                                                          // 78 title
  return w.take();
}

class SettingsTest : public vx::test::GameDirTest {
 protected:
  // The configuration is placed in the link table under vxbin\vxcfg.vbn, so no file on the disk is
  // needed.
  int loadConfig(const std::vector<uint8_t>& file) {
    engine->resources.compilerLink = {{"vxbin\\vxcfg.vbn", file}};
    return loadCompiledConfiguration(engine->settings, engine->resources);
  }
};

}  // namespace

TEST_F(SettingsTest, DefaultsWithoutSettingsFiles) {
  EXPECT_EQ(readEngineSettings(engine->settings, engine->resources), 0);
  const auto& m = engine->settings.machine;
  EXPECT_FALSE(m.fileFound);
  // Without a settings file the worker limit is 4, the drawing flag is 1 and the window scaling
  // mode is 1.
  EXPECT_EQ(m.maxWorkers(), 4);  // worker count then is min(4, processors)
  EXPECT_EQ(m.drawingFlag, 1);
  EXPECT_EQ(m.gpuLevel, 0);
  EXPECT_EQ(m.textureFormat, 0u);
  EXPECT_EQ(m.windowScalingMode, 1);
  EXPECT_EQ(readSaveLocation(engine->settings, engine->resources, engine->platform), 0);
  // Without a save-location file the save directory is the relative "save\\".
  EXPECT_EQ(engine->process.saveDirectory, "save\\");
}

TEST_F(SettingsTest, EngineSettingsWordsAndRanges) {
  // Word 4 = 0 gives one worker, and word 13 = 1 gives texture format 26 with 16 bits. Word 0 = 7
  // is out of range for the movie option, and word 22 = 1 disables desktop composition.
  writeFile("VXCFG.DAT", settingsFile({{4, 0}, {7, 3}, {8, 3}, {13, 1}, {14, 0}, {0, 7}, {22, 1}}));
  readEngineSettings(engine->settings, engine->resources);
  const auto& m = engine->settings.machine;
  EXPECT_TRUE(m.fileFound);
  EXPECT_EQ(m.maxWorkers(), 1);
  EXPECT_EQ(m.windowScalingMode, 0);  // 3 is stored as 0
  EXPECT_EQ(m.drawingFlag, 0);
  // Word 8 = 3 leads to gpuLevel 0 and turns Direct3D and the drawing flag off.
  EXPECT_EQ(m.gpuLevel, 0);
  EXPECT_FALSE(m.direct3D);
  EXPECT_EQ(m.textureFormat, 26u);
  EXPECT_EQ(m.textureBits, 16u);
  EXPECT_FALSE(m.ditherTextures);
  EXPECT_EQ(m.movieOption, 1u);  // 7 is out of range: default kept
  EXPECT_TRUE(m.disableDesktopComposition);
  EXPECT_EQ(m.textureTileWidth, 512u);
  EXPECT_EQ(m.textureTileHeight, 256u);
}

TEST_F(SettingsTest, ShortSettingsFileLeavesRemainingWordsZero) {
  writeFile("vxcfg.dat", settingsFile({{0, 0}}, 10));  // words 0, 1 (partly) present
  readEngineSettings(engine->settings, engine->resources);
  const auto& m = engine->settings.machine;
  EXPECT_EQ(m.movieOption, 0u);
  // Here a word 8 of 0 gives gpuLevel 3, the reverse of the previous test's 3 → 0.
  EXPECT_EQ(m.gpuLevel, 3);         // word 8 read as 0
  EXPECT_EQ(m.textureFormat, 21u);  // word 13 read as 0
  EXPECT_EQ(m.maxWorkers(), 1);     // word 4 read as 0
}

TEST_F(SettingsTest, SaveLocationBuildsThePerUserFolder) {
  engine->process.titleCode = "demo";
  writeFile("vxsfs.dat", settingsFile({{21, 3}}));
  readSaveLocation(engine->settings, engine->resources, engine->platform);
  std::string documents = systemFormOfDirectory(engine->platform.documentsDirectory());
  // With word 21 = 3, the save directory becomes a per-title folder under the documents directory,
  // ending in the title code and "save\\".
  EXPECT_EQ(engine->process.saveDirectory, documents + "My Games\\PALTEN_SaveData\\demo\\save\\");
  writeFile("vxsfs.dat", settingsFile({{21, 4}}));
  // With word 21 = 4, the save directory falls back to the relative "save\\".
  readSaveLocation(engine->settings, engine->resources, engine->platform);
  EXPECT_EQ(engine->process.saveDirectory, "save\\");
}

TEST_F(SettingsTest, CompiledConfigurationCases) {
  engine->process.desktopWidth = 1600;
  engine->process.desktopHeight = 900;
  struct Case {
    int width, height;
    size_t titleBytes;
    uint32_t frameThread;
    int result;
    int message;
  };
  // Width 0 or height 0 takes the desktop size of 1600 x 900. The accepted limits are 128 wide, 16
  // to 8192 high and a 128-byte title. The frame-thread word must be 0 or 1, and each failure
  // returns 1 with one report.
  const Case cases[] = {
      {0, 0, 5, 0, 0, 0},             // desktop size
      {128, 16, 128, 1, 0, 0},        // smallest size, longest title
      {127, 480, 5, 0, 1, 901020},    // too narrow
      {640, 8193, 5, 0, 1, 901020},   // too tall
      {640, 480, 129, 0, 1, 901000},  // title too long
      {640, 480, 5, 2, 1, 901020},    // frame thread out of range
      {640, 480, 0, 0, 0, 0},         // empty title becomes a space
  };
  for (const auto& c : cases) {
    reported.clear();
    // Game settings are reset each round, so values from one case never carry into the next.
    engine->settings.game = {};
    int rc =
        loadConfig(configFile(c.width, c.height, std::string(c.titleBytes, 'T'), c.frameThread));
    EXPECT_EQ(rc, c.result) << c.width << "x" << c.height << " title " << c.titleBytes;
    if (c.message) {
      ASSERT_EQ(reported.size(), 1u);
      EXPECT_EQ(reported[0], c.message);
      continue;
    }
    const auto& g = engine->settings.game;
    EXPECT_EQ(g.screenWidth, c.width ? c.width : 1600);
    EXPECT_EQ(g.screenHeight, c.height ? c.height : 900);
    EXPECT_EQ(g.title, c.titleBytes ? std::string(c.titleBytes, 'T') : " ");
    EXPECT_EQ(g.frameThread, c.frameThread == 1);
  }
  // After the loop, g holds the last case, 640 x 480 with an empty title. Its other fields come
  // from the fixed values that configFile writes.
  const auto& g = engine->settings.game;
  EXPECT_EQ(g.imageExtensions[0], 1);
  EXPECT_EQ(g.soundExtensions[0], 2);
  EXPECT_TRUE(g.debugMode);
  EXPECT_EQ(g.soundMode, 2);
  EXPECT_TRUE(g.resizableWindow);
  EXPECT_EQ(g.sourceOrder, 1);
}

TEST_F(SettingsTest, TruncatedOrMissingConfigurationStops) {
  // A claimed title length of 40 runs past the end of the file. A 30-byte file ends inside the
  // fixed fields, and both return 1.
  EXPECT_EQ(loadConfig(configFile(640, 480, "title", 0, 40)), 1);  // title runs past the end
  EXPECT_EQ(loadConfig(std::vector<uint8_t>(30)), 1);
  engine->resources.compilerLink.clear();
  reported.clear();
  // With no configuration in the link table or on the disk, the result is -1 and the only report
  // is 104060.
  EXPECT_EQ(loadCompiledConfiguration(engine->settings, engine->resources), -1);
  EXPECT_EQ(reported, std::vector<int>{104060});
}

TEST_F(SettingsTest, TextureSidesFollowTheScreenWhenNotSet) {
  // No settings file sets the tile sides, so they follow the screen: 2049 becomes 4096 and 300
  // becomes 512, in each case the power of two at or above the screen side.
  ASSERT_EQ(loadConfig(configFile(2049, 300, "t")), 0);
  EXPECT_EQ(engine->settings.machine.textureTileWidth, 4096u);
  EXPECT_EQ(engine->settings.machine.textureTileHeight, 512u);
}
