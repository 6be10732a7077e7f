// A whole game end to end: compiled scripts and loose image files in a game
// directory, started the way the player starts, run headless for a few frames; the
// picture presented in the main window must match the golden PNG.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "resources/codecs/Jpeg.h"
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
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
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

std::vector<uint8_t> jpegOf(const std::vector<uint32_t>& argb, int width, int height) {
  std::vector<uint8_t> bgra(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i)
    for (int c = 0; c < 4; ++c) bgra[i * 4 + c] = static_cast<uint8_t>(argb[i] >> (8 * c));
  return codecs::encodeJpeg(bgra.data(), width, height, static_cast<size_t>(width) * 4, 95);
}

// A GIF89a of palette indices with a four-colour global table; index 0 is transparent.
// The LZW stream holds only literal 9-bit codes, with a clear code every 100 pixels so
// the code table never grows to 10-bit codes.
std::vector<uint8_t> gifOf(const std::vector<uint8_t>& indices, int width, int height,
                           const std::array<uint32_t, 4>& palette) {
  std::vector<uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
  auto u16 = [&](unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  u16(static_cast<unsigned>(width));
  u16(static_cast<unsigned>(height));
  out.insert(out.end(), {0x81, 0, 0});  // global table of 4 entries, background 0, no aspect
  for (uint32_t rgb : palette)
    out.insert(out.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
  out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, 0, 0});  // control: index 0 transparent
  out.push_back(0x2C);                                       // image descriptor
  u16(0);
  u16(0);
  u16(static_cast<unsigned>(width));
  u16(static_cast<unsigned>(height));
  out.push_back(0);  // no local table, not interlaced
  constexpr unsigned kClear = 256, kEnd = 257;
  std::vector<uint8_t> codes;
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](unsigned code) {
    bits |= code << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) codes.push_back(bits & 0xFF);
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 100 == 0) put(kClear);
    put(indices[i]);
  }
  put(kEnd);
  if (count > 0) codes.push_back(bits & 0xFF);
  out.push_back(8);  // minimum code size
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), codes.begin() + static_cast<ptrdiff_t>(at),
               codes.begin() + static_cast<ptrdiff_t>(at + n));
  }
  out.push_back(0);     // block terminator
  out.push_back(0x3B);  // trailer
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
    sources.configText =
        "title = layer scene\ntitle_code = LAYERSCENE\nwidth = " + std::to_string(kWidth) +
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
    for (int i = 0; i < frames; ++i)
      ASSERT_EQ(runFrame(engine), 0) << engine.messages.lastMessage();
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
  // half-transparent striped box (BMP), a set holding a second copy of the sprite, a
  // photo-like picture (JPEG) and a diamond with transparent corners (GIF).
  writeBytes(
      dir_ / "image" / "bg.png",
      pngOf(picture(kWidth, kHeight,
                    [](int x, int y) { return 0xFF000000u | (x * 2) << 16 | (y * 3) << 8 | 0x40; }),
            kWidth, kHeight));
  writeBytes(dir_ / "image" / "sprite.png",
             pngOf(picture(24, 24,
                           [](int x, int y) {
                             const int dx = x - 12, dy = y - 12;
                             const int a = std::max(0, 255 - (dx * dx + dy * dy) * 2);
                             return static_cast<uint32_t>(a) << 24 | 0xF0C020;
                           }),
                   24, 24));
  writeBytes(
      dir_ / "image" / "box.bmp",
      bmpOf(picture(30, 20, [](int x, int) { return (x / 5) % 2 ? 0xFF2040E0u : 0xFFFFFFFFu; }), 30,
            20));
  writeBytes(dir_ / "image" / "photo.jpg",
             jpegOf(picture(40, 24,
                            [](int x, int y) {
                              return 0xFF000000u | (200 - x * 3) << 16 | (60 + y * 6) << 8 | 0x80;
                            }),
                    40, 24));
  std::vector<uint8_t> diamond(20 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const int d = std::abs(x - 10) + std::abs(y - 10);
      diamond[static_cast<size_t>(y) * 20 + x] = d > 9 ? 0 : d > 6 ? 3 : d > 3 ? 2 : 1;
    }
  writeBytes(dir_ / "image" / "gem.gif",
             gifOf(diamond, 20, 20, {0x000000, 0x20E040, 0xE020C0, 0xFFFFFF}));
  const std::string script =
      "*SYSTEM_START\n"
      "LAYER name=\"bg\", order=1, file=\"image/bg.png\"\n"
      "LAYER name=\"sprite\", order=2, file=\"image/sprite\", x=20, y=10\n"
      "LAYER name=\"box\", order=3, file=\"image/box.bmp\", x=70, y=30, alpha=160\n"
      "LAYER name=\"ui/\", order=4, width=40, height=20, x=84, y=4\n"
      "LAYER name=\"ui/icon\", order=1, file=\"image/sprite.png\", x=4, y=-4\n"
      "LAYER name=\"hidden\", order=5, file=\"image/box.bmp\", visible=0\n"
      "LAYER name=\"photo\", order=6, file=\"image/photo.jpg\", x=4, y=44\n"
      "LAYER name=\"gem\", order=7, file=\"image/gem\", x=100, y=46\n"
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
  EXPECT_EQ(at(0, 0), 0x000040u);                     // background; the hidden layer is not drawn
  EXPECT_EQ(at(0, 71), 0x00D540u);                    // background, bottom row
  EXPECT_EQ(at(32, 22), 0xF0C020u);                   // the sprite's opaque centre
  EXPECT_EQ(at(123, 23), 0x000000u);                  // the set's own (cleared, opaque) surface
  EXPECT_EQ(at(84 + 4 + 12, 4 - 4 + 12), 0xF0C020u);  // the sprite inside the set
  EXPECT_EQ(at(110, 56), 0x20E040u);                  // the diamond's centre (GIF)
  // Near a colour: the per-pixel alpha blend may round a shown background down by one,
  // and JPEG is lossy.
  auto near = [&](int x, int y, uint32_t rgb, int tolerance) {
    const uint32_t v = at(x, y);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((v >> shift) & 0xFF), static_cast<int>((rgb >> shift) & 0xFF),
                  tolerance)
          << "pixel " << x << ", " << y;
  };
  near(100, 46, 0xC88A40u, 1);  // the diamond's transparent corner shows the background
  near(4, 44, 0xC83C80u, 6);    // the JPEG's top-left corner: (200, 60, 128)
  EXPECT_EQ(test::compareWithGolden("graphics/golden/layer_commands_scene.png", pixels.data(),
                                    kWidth, kHeight, kWidth * 4),
            "");
}

}  // namespace
}  // namespace vx
