// Frame packs: the layout is checked before anything is read, pictures are
// unscrambled once, frame numbers are clamped, and showing a frame of another size
// replaces the layer's surface.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "graphics/ObjectTrees.h"
#include "graphics/images/FramePack.h"
#include "messages/MessageNumbers.h"
#include "resources/codecs/Jpeg.h"

namespace vx::images {
namespace {

// A flat picture of one colour (0xRRGGBB) with a flat alpha.
std::vector<uint8_t> flat(int width, int height, uint32_t rgb, uint8_t alpha = 255) {
  std::vector<uint8_t> p(size_t(width) * height * 4);
  for (size_t i = 0; i < p.size(); i += 4) {
    p[i] = rgb & 0xFF;
    p[i + 1] = (rgb >> 8) & 0xFF;
    p[i + 2] = (rgb >> 16) & 0xFF;
    p[i + 3] = alpha;
  }
  return p;
}
std::vector<uint8_t> jpeg(int width, int height, uint32_t rgb, uint8_t alpha = 255,
                          codecs::JpegPlanes planes = codecs::JpegPlanes::Colour) {
  auto p = flat(width, height, rgb, alpha);
  return codecs::encodeJpeg(p.data(), width, height, size_t(width) * 4, 95, planes);
}

bool near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
  return true;
}

class FramePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(trees.setupScreen(64, 64));
    node = trees.layers.create("W0/f", false, 1);
    ASSERT_NE(node, nullptr);
    layer = &makeLayerRecord(*node);
    layer->allocateSurface(4, 4, "");
  }
  ObjectTrees trees;
  ObjectNode* node = nullptr;
  Layer* layer = nullptr;
  codecs::JpegDecoder decoder;
};

TEST_F(FramePackTest, FramesAreClampedAndSizesFollowTheFrame) {
  FramePackSource source;
  source.colour = {jpeg(8, 8, 0xFF0000), jpeg(16, 8, 0x00FF00), jpeg(8, 8, 0x0000FF)};
  source.alpha = {jpeg(8, 8, 0, 0x40, codecs::JpegPlanes::Alpha),
                  jpeg(16, 8, 0, 0xC0, codecs::JpegPlanes::Alpha),
                  jpeg(8, 8, 0, 0xFF, codecs::JpegPlanes::Alpha)};
  source.values = {7, 0xFFFFFFFF, 42};
  auto pack = FramePack::parse(writeFramePack(source), "walk.fpk");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->frameCount(), 3);
  EXPECT_TRUE(pack->hasAlpha());
  EXPECT_EQ(pack->headerValue(0), 7u);
  EXPECT_EQ(pack->headerValue(1), 0xFFFFFFFFu);
  EXPECT_EQ(pack->headerValue(2), 42u);
  struct Case {
    int64_t frame;
    int width;
    uint32_t argb;
  };
  const Case cases[] = {
      {-5, 8, 0x40FF0000},                              // negative: the first frame
      {1, 16, 0xC000FF00},                              // a wider frame replaces the surface
      {2, 8, 0xFF0000FF},         {99, 8, 0xFF0000FF},  // beyond the count: the last frame
      {INT64_MIN, 8, 0x40FF0000},
  };
  for (const Case& c : cases) {
    resetDirtyState(trees.layers);
    Failure failure;
    ASSERT_TRUE(showFramePackFrame(*node, *layer, *pack, c.frame, decoder, failure)) << c.frame;
    EXPECT_EQ(layer->width, c.width) << c.frame;
    EXPECT_EQ(layer->height, 8);
    EXPECT_EQ(layer->nominalWidth, c.width);
    EXPECT_TRUE(layer->hasAlpha);
    EXPECT_TRUE(near(layer->source->argb(c.width - 1, 7), c.argb))
        << c.frame << " " << std::hex << layer->source->argb(c.width - 1, 7);
    EXPECT_TRUE(trees.screen().dirty.valid) << c.frame;
  }
}

TEST_F(FramePackTest, PacksWithoutAlphaAndGreyFrames) {
  auto grey = flat(4, 2, 0x505050, 0x50);
  FramePackSource source;
  // A one-component picture: its grey becomes B, G and R.
  source.colour = {codecs::encodeJpeg(grey.data(), 4, 2, 16, 95, codecs::JpegPlanes::Alpha)};
  auto pack = FramePack::parse(writeFramePack(source), "grey.fpk");
  ASSERT_NE(pack, nullptr);
  EXPECT_FALSE(pack->hasAlpha());
  Failure failure;
  layer->hasAlpha = true;
  ASSERT_TRUE(showFramePackFrame(*node, *layer, *pack, 0, decoder, failure));
  EXPECT_FALSE(layer->hasAlpha);
  EXPECT_TRUE(near(layer->source->argb(1, 1), 0xFF505050));
}

TEST_F(FramePackTest, FramesSharingOnePictureAreUnscrambledOnce) {
  FramePackSource source;
  source.colour = {jpeg(8, 8, 0x123456)};
  auto file = writeFramePack(source);
  // Turn it into a two-frame pack whose frames both point at the one picture.
  ByteWriter w;
  w.zeros(8);
  w.u32(2);  // frames
  w.u32(0);  // no alpha
  w.zeros(16);
  const uint32_t at = 32 + 12 * 2;
  const uint32_t length = static_cast<uint32_t>(file.size() - (32 + 12));
  for (uint32_t v : {at, at, length, length, 0u, 0u}) w.u32(v);
  w.bytes(std::span<const uint8_t>(file).subspan(32 + 12));
  auto pack = FramePack::parse(w.take(), "shared.fpk");
  ASSERT_NE(pack, nullptr);
  Failure failure;
  for (int frame : {0, 1}) {
    ASSERT_TRUE(showFramePackFrame(*node, *layer, *pack, frame, decoder, failure)) << frame;
    EXPECT_TRUE(near(layer->source->argb(0, 0), 0xFF123456)) << frame;
  }
}

TEST_F(FramePackTest, DamagedPacksAreRefused) {
  FramePackSource source;
  source.colour = {jpeg(8, 8, 0xFF0000)};
  const auto good = writeFramePack(source);
  auto patched = [&](size_t offset, uint32_t value) {
    auto f = good;
    for (int i = 0; i < 4; ++i) f[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 31)},
      {"huge frame count", patched(8, 0xFFFFFFFF)},
      {"tables past the end", patched(8, static_cast<uint32_t>(good.size() / 8))},
      {"offset past the end", patched(32, static_cast<uint32_t>(good.size()))},
      {"length past the end", patched(36, static_cast<uint32_t>(good.size()))},
      {"offset and length wrap", patched(32, 0xFFFFFFF0)},
      {"alpha table missing",
       [&] {
         auto f = patched(12, 1);
         f.resize(32 + 8);  // room for the offsets and lengths but not the alpha lengths
         return f;
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(FramePack::parse(c.file), nullptr) << c.what;

  // A picture that is not a JPEG is refused when shown, with the pack's name.
  auto broken = good;
  broken[32 + 12] ^= 0xFF;  // the SOI marker
  auto pack = FramePack::parse(broken, "broken.fpk");
  ASSERT_NE(pack, nullptr);
  Failure failure;
  EXPECT_FALSE(showFramePackFrame(*node, *layer, *pack, 0, decoder, failure));
  EXPECT_EQ(failure.message, msg::kJpegUnreadable);
  EXPECT_EQ(std::get<std::string>(failure.args.at(0)), "broken.fpk");

  // No frames: parsing works and showing does nothing.
  auto empty = FramePack::parse(writeFramePack({}), "empty.fpk");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->frameCount(), 0);
  EXPECT_TRUE(showFramePackFrame(*node, *layer, *empty, 3, decoder, failure));
  EXPECT_EQ(layer->width, 4);
}

}  // namespace
}  // namespace vx::images
