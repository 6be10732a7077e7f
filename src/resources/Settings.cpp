/*
 * Reads the three configuration files into Settings and derives the process's save directory. The
 * engine settings and the save location are read as fixed prefixes of 32 words, and each word
 * replaces its default only when it is in range. applyGameConfiguration checks the compiled
 * configuration field by field and stops at the first bad one with return 1. It fills texture tile
 * sizes only where they are still 0, so readEngineSettings must run first if the 512/256 values
 * from "vxcfg.dat" are to win over sizes taken from the screen.
 */
#include "resources/Settings.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ProcessState.h"
#include "messages/MessageNumbers.h"
#include "messages/MessageSink.h"
#include "platform/Platform.h"
#include "resources/FileLayer.h"
#include "resources/ResourceStore.h"

namespace vx::resources {

namespace {

constexpr size_t kSettingsWords = 32;
constexpr size_t kMaxTitle = 128;

std::array<uint32_t, kSettingsWords> wordsOf(std::span<const uint8_t> file) {
  std::array<uint32_t, kSettingsWords> words{};
  ByteReader r(file);
  // A shorter file leaves the remaining words 0.
  for (auto& w : words) {
    // A trailing piece shorter than a whole word is ignored. A 10-byte file gives words 0 and 1,
    // and every other word stays 0.
    if (r.remaining() < 4) break;
    w = r.u32();
  }
  return words;
}

bool isFlag(uint32_t v) {
  return v <= 1;
}

// Picks the smallest side from the list that holds `pixels`: 1280 gives 2048, 720 gives 1024, 512
// gives 512. Anything above 2048 gives 4096.
uint32_t textureSideFor(int pixels) {
  for (uint32_t side : {256u, 512u, 1024u, 2048u})
    if (static_cast<uint32_t>(pixels) <= side) return side;
  return 4096;
}

}  // namespace

void applyMachineSettings(MachineSettings& s, std::span<const uint8_t> file) {
  const auto w = wordsOf(file);
  if (isFlag(w[0])) s.movieOption = w[0];
  if (isFlag(w[1])) s.word1 = w[1];
  if (isFlag(w[2])) s.allowSecondKernelLevel = w[2] == 1;
  if (isFlag(w[3])) s.allowThirdKernelLevel = w[3] == 1;
  // Unlike its neighbours, this word is not range-checked. Any nonzero value turns multi-threaded
  // drawing on.
  s.multiThreadedDrawing = w[4] != 0;
  if (isFlag(w[5])) s.word5 = w[5];
  if (isFlag(w[6])) s.fullscreenDisplayMode = w[6] == 1;
  static constexpr uint8_t kScaling[4] = {1, 2, 3, 0};
  // Word values 0, 1, 2, 3 are stored as 1, 2, 3, 0. For example, word 7 = 3 stores scaling mode
  // 0.
  if (w[7] <= 3) s.windowScalingMode = kScaling[w[7]];
  // Word 8 values 0 to 3 map to GPU levels 3 down to 0. Any other value leaves all three fields at
  // their earlier values.
  switch (w[8]) {
    case 0:
      s.gpuLevel = 3;
      s.drawingFlag = 1;
      break;
    case 1:
      s.gpuLevel = 2;
      s.drawingFlag = 1;
      break;
    case 2:
      s.gpuLevel = 1;
      s.drawingFlag = 1;
      s.direct3D = false;
      break;
    case 3:
      s.gpuLevel = 0;
      s.drawingFlag = 0;
      s.direct3D = false;
      break;
    default:
      break;
  }
  if (isFlag(w[9])) s.captionDoubleClickFullscreen = w[9] == 1;
  if (isFlag(w[10])) s.scriptValue = w[10];
  if (isFlag(w[12])) s.noHardwareVertexProcessing = w[12] == 1;
  if (isFlag(w[13])) {
    s.textureFormat = w[13] == 1 ? 26 : 21;
    s.textureBits = w[13] == 1 ? 16 : 32;
  }
  if (isFlag(w[14])) s.ditherTextures = w[14] == 1;
  if (w[15] <= 2) s.word15 = w[15];
  if (isFlag(w[22])) s.disableDesktopComposition = w[22] == 1;
  // These run whenever a file image is applied, even an empty one. The 512/256 tile sizes then
  // block the screen-size choice in applyGameConfiguration.
  s.fileFound = true;
  s.textureTileWidth = 512;
  s.textureTileHeight = 256;
  s.secondDirect3DSwitch = false;
  s.drawingFlag = std::min<uint8_t>(s.drawingFlag, 1);
}

int saveLocationFrom(std::span<const uint8_t> file) {
  const auto w = wordsOf(file);
  // Values above 3 fall back to 0, the "save\" folder.
  return w[21] <= 3 ? static_cast<int>(w[21]) : 0;
}

int readEngineSettings(Settings& settings, ResourceStore& store) {
  auto file = readFilePrefix(toNativePath(store, store.process.gameDirectory + "vxcfg.dat"),
                             kSettingsWords * 4);
  if (file) applyMachineSettings(settings.machine, *file);
  return 0;
}

int readSaveLocation(Settings& settings, ResourceStore& store, platform::Platform& platform) {
  auto file = readFilePrefix(toNativePath(store, store.process.gameDirectory + "vxsfs.dat"),
                             kSettingsWords * 4);
  // A missing "vxsfs.dat" resets the location to 0 instead of keeping an earlier value.
  settings.saveLocation = file ? saveLocationFrom(*file) : 0;
  composeSaveDirectory(settings, store, platform);
  return 0;
}

void composeSaveDirectory(const Settings& settings, ResourceStore& store,
                          platform::Platform& platform) {
  const int location = settings.saveLocation;
  if (location == 0) {
    store.process.saveDirectory = "save\\";
    return;
  }
  std::string base = systemFormOfDirectory(location == 1 ? platform.appDataDirectory()
                                                         : platform.documentsDirectory());
  // Example: a base of "X\" becomes "X" and ends as "X\PALTEN_SaveData\<title code>\save\". An
  // empty title code still leaves a path.
  base.pop_back();  // the tail brings its own separators
  if (location == 3) base += "\\My Games";
  store.process.saveDirectory = base + "\\PALTEN_SaveData\\" + store.process.titleCode + "\\save\\";
}

int applyGameConfiguration(Settings& settings, ResourceStore& store,
                           std::span<const uint8_t> file) {
  ByteReader r(file);
  // Fixed layout: width at byte 16, height 20, shown flag 24, eight image bytes 28, four sound
  // bytes 36, then words at 40 to 68. The title length sits at 76 and the title starts at 78.
  r.seek(16);
  int32_t width = r.i32();
  int32_t height = r.i32();
  uint32_t shown = r.u32();
  auto images = r.bytes(8);
  auto sounds = r.bytes(4);
  uint32_t frameThread = r.u32();
  uint32_t debug = r.u32();
  uint32_t soundMode = r.u32();
  uint32_t resizable = r.u32();
  uint32_t frameStyle = r.u32();
  uint32_t word60 = r.u32();
  uint32_t sourceOrder = r.u32();
  uint32_t secondSourceOrder = r.u32();
  r.skip(4);
  uint16_t titleLength = r.u16();
  if (!r.ok()) {
    // Too short to hold the fixed fields: the file is not a configuration.
    store.messages.report(msg::kBadConfiguration, true);
    return 1;
  }
  GameConfiguration& c = settings.game;
  // A 0x0 size takes the desktop's size unchecked. Otherwise 1280x720 passes, while 100x720 fails
  // because the width is below 128.
  if (width == 0 && height == 0) {
    width = store.process.desktopWidth;
    height = store.process.desktopHeight;
  } else if (width < 128 || width > 8192 || height < 16 || height > 8192) {
    store.messages.report(msg::kBadConfiguration, true);
    return 1;
  }
  c.screenWidth = width;
  c.screenHeight = height;
  c.mainWindowShown = (shown & 0xFF) == 1;
  if (titleLength > kMaxTitle) {
    store.messages.report(msg::kTitleTooLong, true);
    return 1;
  }
  auto title = r.text(titleLength);
  if (!r.ok()) {
    store.messages.report(msg::kBadConfiguration, true);
    return 1;
  }
  // An empty title is stored as one space, which keeps the 1 to 128 byte range.
  c.title = title.empty() ? std::string(" ") : std::string(title);
  if (frameThread > 1) {
    store.messages.report(msg::kBadConfiguration, true);
    return 1;
  }
  // Only the first 7 of the 8 image bytes and 2 of the 4 sound bytes are kept.
  std::copy_n(images.begin(), 7, c.imageExtensions.begin());
  std::copy_n(sounds.begin(), 2, c.soundExtensions.begin());
  c.frameThread = frameThread == 1;
  c.debugMode = (debug & 0xFF) != 0;
  c.soundMode = static_cast<uint8_t>(soundMode);
  c.resizableWindow = (resizable & 0xFF) == 1;
  c.windowFrameStyle = static_cast<uint8_t>(frameStyle);
  c.word60 = word60;
  c.sourceOrder = static_cast<uint8_t>(sourceOrder);
  c.secondSourceOrder = static_cast<uint8_t>(secondSourceOrder);
  c.loaded = true;
  auto& m = settings.machine;
  if (m.textureTileWidth == 0) m.textureTileWidth = textureSideFor(width);
  if (m.textureTileHeight == 0) m.textureTileHeight = textureSideFor(height);
  return 0;
}

int loadCompiledConfiguration(Settings& settings, ResourceStore& store) {
  ResourceBuffer buffer;
  // A loader failure has already shown its message, so this returns -1. Content errors in the file
  // return 1 from the applier.
  if (loadResourceFile(store, "vxbin\\vxcfg.vbn", buffer) != 0) return -1;
  return applyGameConfiguration(settings, store, buffer.bytes);
}

}  // namespace vx::resources
