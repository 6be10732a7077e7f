// A whole game end to end: compiled scripts and loose image files in a game
// directory, started the way the player starts, run headless for a few frames; the
// picture presented in the main window must match the golden PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "resources/codecs/Png.h"
#include "support/GoldenPng.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 128, kHeight = 72;

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pictures as 0xAARRGGBB per pixel.
template <class F>
std::vector<uint32_t> picture(int width, int height, F pixel) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = pixel(x, y);
  return out;
}

std::vector<uint8_t> pngOf(const std::vector<uint32_t>& argb, int width, int height) {
  std::vector<uint8_t> bgra(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i)
    for (int c = 0; c < 4; ++c) bgra[i * 4 + c] = static_cast<uint8_t>(argb[i] >> (8 * c));
  return codecs::encodePng(bgra.data(), width, height, width * 4);
}

// A 24-bit bottom-up BMP (the common kind), rows padded to four bytes.
std::vector<uint8_t> bmpOf(const std::vector<uint32_t>& argb, int width, int height) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(54 + imageBytes);  // file size
  u32(0);                // reserved
  u32(54);               // pixel data offset
  u32(40);               // info header size
  u32(static_cast<uint32_t>(width));
  u32(static_cast<uint32_t>(height));  // positive: bottom row first
  u16(1);                              // planes
  u16(24);                             // bits per pixel
  u32(0);                              // no compression
  u32(imageBytes);
  u32(2835);  // 72 dpi
  u32(2835);
  u32(0);  // palette entries
  u32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t v = argb[static_cast<size_t>(y) * width + x];
      out.push_back(v & 0xFF);
      out.push_back((v >> 8) & 0xFF);
      out.push_back((v >> 16) & 0xFF);
    }
    out.resize(out.size() + (rowBytes - static_cast<uint32_t>(width) * 3));
  }
  return out;
}

class LayerSceneGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx-layer-scene-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Compiles the game into the directory, starts it and runs `frames` frames; the
  // main window's last picture (opaque, as a window shows it) ends in `pixels`.
  void play(const std::string& script, int frames, std::vector<uint8_t>& pixels) {
    compiler::GameSources sources;
    sources.configText = "title = layer scene\ntitle_code = LAYERSCENE\nwidth = " + std::to_string(kWidth) +
                         "\nheight = " + std::to_string(kHeight) + "\n";
    sources.scripts = {{"main.vxs", script}};
    compiler::CompiledGame game;
    compiler::Diagnostics diagnostics;
    ASSERT_TRUE(compiler::compileGame(sources, {}, game, diagnostics)) << diagnostics.text();
    for (const auto& [name, bytes] : game.files) writeBytes(dir_ / name, bytes);

    platform::HeadlessOptions headless;
    headless.boxLog = [this](std::string_view text) { boxes_.emplace_back(text); };
    auto platform = platform::createHeadlessPlatform(headless);
    Engine engine(*platform);
    PlayerOptions options;
    options.gameDirectory = dir_.string();
    setUpProcess(engine, options);
    engine.process.titleCode = game.titleCode;
    InstanceLocks locks;
    locks.keyB = "vxtest-layer-scene-" + std::to_string(std::random_device{}());
    ASSERT_EQ(initialise(engine, locks), StartupResult::Run) << engine.messages.lastMessage();
    for (int i = 0; i < frames; ++i) ASSERT_EQ(runFrame(engine), 0) << engine.messages.lastMessage();
    int width = 0, height = 0;
    ASSERT_TRUE(platform::headlessControl(*platform)->lastPresented(0, pixels, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    shutdown(engine);
  }

  fs::path dir_;
  std::vector<std::string> boxes_;
};

TEST_F(LayerSceneGolden, ImagesLoadedIntoLayersAtTheirPlaces) {
  // A background gradient, a soft round sprite with per-pixel alpha (PNG), a
  // half-transparent striped box (BMP), and a set holding a second copy of the sprite.
  writeBytes(dir_ / "image" / "bg.png",
             pngOf(picture(kWidth, kHeight, [](int x, int y) { return 0xFF000000u | (x * 2) << 16 | (y * 3) << 8 | 0x40; }),
                   kWidth, kHeight));
  writeBytes(dir_ / "image" / "sprite.png", pngOf(picture(24, 24,
                                                          [](int x, int y) {
                                                            const int dx = x - 12, dy = y - 12;
                                                            const int a = std::max(0, 255 - (dx * dx + dy * dy) * 2);
                                                            return static_cast<uint32_t>(a) << 24 | 0xF0C020;
                                                          }),
                                                  24, 24));
  writeBytes(dir_ / "image" / "box.bmp",
             bmpOf(picture(30, 20, [](int x, int) { return (x / 5) % 2 ? 0xFF2040E0u : 0xFFFFFFFFu; }), 30, 20));
  // Image names start with "/": relative ones are resolved against the layer tree's
  // current directory ("W0"), "/" takes them from the game directory.
  const std::string script =
      "*SYSTEM_START\n"
      "LAYER name=\"bg\", order=1, file=\"/image/bg.png\"\n"
      "LAYER name=\"sprite\", order=2, file=\"/image/sprite\", x=20, y=10\n"
      "LAYER name=\"box\", order=3, file=\"/image/box.bmp\", x=70, y=30, alpha=160\n"
      "LAYER name=\"ui/\", order=4, width=40, height=20, x=84, y=4\n"
      "LAYER name=\"ui/icon\", order=1, file=\"/image/sprite.png\", x=4, y=-4\n"
      "LAYER name=\"hidden\", order=5, file=\"/image/box.bmp\", visible=0\n"
      "*idle\n"
      "WAIT 1\n"
      "goto idle\n";
  std::vector<uint8_t> pixels;
  ASSERT_NO_FATAL_FAILURE(play(script, 3, pixels));
  // A few pixels said by hand, so that a wrong golden cannot hide a wrong scene.
  auto at = [&](int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  };
  EXPECT_EQ(at(0, 0), 0x000040u);           // background; the hidden layer is not drawn
  EXPECT_EQ(at(0, 71), 0x00D540u);          // background, bottom row
  EXPECT_EQ(at(32, 22), 0xF0C020u);         // the sprite's opaque centre
  EXPECT_EQ(at(123, 23), 0x000000u);        // the set's own (cleared, opaque) surface
  EXPECT_EQ(at(84 + 4 + 12, 4 - 4 + 12), 0xF0C020u);  // the sprite inside the set
  EXPECT_EQ(test::compareWithGolden("graphics/golden/layer_commands_scene.png", pixels.data(), kWidth, kHeight,
                                    kWidth * 4),
            "");
}

}  // namespace
}  // namespace vx
