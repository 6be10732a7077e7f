// The GIF reader on tiny hand-made files: transparency, interlacing, the size limits,
// damaged and short data, and the bounds on what a file can make the reader allocate.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/GifTestFiles.h"
#include "graphics/LayerSurface.h"
#include "graphics/codecs/GifCanvas.h"
#include "graphics/codecs/GifReader.h"

namespace {

using vx::codecs::decodeGif;
using vx::codecs::GifError;
using namespace vx::test::gif;

TEST(GifReader, TransparentIndexGivesAlphaZeroAndHasAlpha) {
  Bytes gif = header(2, 1, 4);
  appendControl(gif, 0, true, 7, 1);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  gif.push_back(0x3B);  // trailer

  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  const auto& frame = result.image.frames.at(0);
  EXPECT_TRUE(frame.transparent);
  EXPECT_EQ(frame.transparentIndex, 1);
  EXPECT_EQ(frame.delay, 7);
  EXPECT_TRUE(result.image.hasAlpha);
  EXPECT_EQ(frame.indices, (Bytes{0, 1}));

  auto surface = vx::LayerSurface::allocate(2, 1, "t");
  ASSERT_TRUE(surface);
  vx::codecs::drawGifFrame(frame, *surface);
  EXPECT_EQ(surface->argb(0, 0), 0xFF0080FFu);  // entry 0: R 0, G 0x80, B 255, opaque
  EXPECT_EQ(surface->argb(1, 0) >> 24, 0u);     // the transparent index
}

TEST(GifReader, OpaqueWithoutTheFlagEvenWhenAnIndexIsNamed) {
  Bytes gif = header(2, 1, 4);
  appendControl(gif, 0, false, 0, 1);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.image.hasAlpha);
  auto surface = vx::LayerSurface::allocate(2, 1, "t");
  vx::codecs::drawGifFrame(result.image.frames.at(0), *surface);
  EXPECT_EQ(surface->argb(1, 0), 0xFF1080FEu);
}

TEST(GifReader, InterlacedRowsLandInTheirPasses) {
  // A 1 x 5 image: the data holds rows 0 | 4 | 2 | 1, 3 (passes 1 to 4), each pixel's
  // index being its row. Minimum code size 3: 4-bit codes, clear 8, end 9.
  Bytes gif = header(1, 5, 8);
  appendImage(gif, 0, 0, 1, 5, 0x40, 3,
              packCodes({{8, 4}, {0, 4}, {4, 4}, {2, 4}, {1, 4}, {3, 4}, {9, 4}}));
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.image.frames.at(0).interlaced);
  EXPECT_EQ(result.image.frames.at(0).indices, (Bytes{0, 1, 2, 3, 4}));
}

TEST(GifReader, ScreenSizeLimits) {
  struct Case {
    unsigned width, height;
    GifError error;
  };
  const Case cases[] = {
      {8193, 1, GifError::BadSize}, {1, 8193, GifError::BadSize}, {65535, 65535, GifError::BadSize},
      {8192, 8192, GifError::None}, {0, 1, GifError::Damaged},    {1, 0, GifError::Damaged},
  };
  for (const auto& c : cases) {
    Bytes gif = header(c.width, c.height, 2);
    gif.push_back(0x3B);
    EXPECT_EQ(decodeGif(gif).error, c.error) << c.width << " x " << c.height;
  }
}

TEST(GifReader, ShortHeadersAreDamaged) {
  Bytes gif = header(2, 1, 4);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  // Cut inside the signature, the screen descriptor and the global table.
  for (size_t size : {size_t{0}, size_t{3}, size_t{6}, size_t{12}, size_t{20}})
    EXPECT_EQ(decodeGif(std::span(gif.data(), size)).error, GifError::Damaged) << size;
  Bytes wrong = gif;
  wrong[4] = '8';  // "GIF88a"
  EXPECT_EQ(decodeGif(wrong).error, GifError::Damaged);
}

TEST(GifReader, DataEndingInsideAnImageKeepsWhatArrived) {
  // A 3 x 2 image whose data delivers four pixels and then the file ends: indices 1,
  // 2, 3 as 3-bit codes, after which the table reaches 8 entries and the four padding
  // bits are read as one more 4-bit code (index 0).
  Bytes gif = header(3, 2, 4);
  appendImage(gif, 0, 0, 3, 2, 0x00, 2, packCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}}));
  gif.pop_back();  // no sub-block terminator, no trailer
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  const auto& frame = result.image.frames.at(0);
  EXPECT_EQ(frame.height, 2);
  EXPECT_EQ(frame.rowFill, (std::vector<uint16_t>{3, 1}));
  EXPECT_TRUE(result.image.hasAlpha);

  vx::codecs::GifCanvas canvas(result.image);
  canvas.show(0);
  EXPECT_EQ(canvas.pixels()[3 * 4 + 3], 255);  // row 1, column 0 arrived
  EXPECT_EQ(canvas.pixels()[4 * 4 + 3], 0);    // row 1, column 1 did not
}

TEST(GifReader, CodeNotYetInTheTableEndsTheImageThere) {
  Bytes gif = header(2, 2, 4);
  // Clear, index 1, then code 7 while the next free entry is 6.
  appendImage(gif, 0, 0, 2, 2, 0x00, 2, packCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}}));
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.image.frames.at(0).height, 1);
  EXPECT_EQ(result.image.frames.at(0).rowFill, (std::vector<uint16_t>{1}));
}

TEST(GifReader, MinimumCodeSizeOutsideTheTableIsDamaged) {
  for (uint8_t minCodeSize : {uint8_t{0}, uint8_t{12}, uint8_t{255}}) {
    Bytes gif = header(2, 1, 4);
    appendImage(gif, 0, 0, 2, 1, 0x00, minCodeSize, {0xFF, 0xFF});
    gif.push_back(0x3B);
    EXPECT_EQ(decodeGif(gif).error, GifError::Damaged) << int{minCodeSize};
  }
  // An image without pixels has nothing to decode, whatever its code size says.
  Bytes empty = header(2, 1, 4);
  appendImage(empty, 0, 0, 0, 1, 0x00, 255, {});
  empty.push_back(0x3B);
  EXPECT_TRUE(decodeGif(empty).ok());
}

TEST(GifReader, ExtraPixelsAndDataAfterTheEndCodeAreIgnored) {
  Bytes gif = header(1, 1, 4);
  // Index 2 fills the image; two more indices, the end code and one more code follow.
  appendImage(gif, 0, 0, 1, 1, 0x00, 2,
              packCodes({{4, 3}, {2, 3}, {1, 3}, {1, 3}, {5, 3}, {7, 3}}));
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.image.frames.at(0).indices, (Bytes{2}));
  EXPECT_TRUE(result.image.frames.at(0).rowFill.empty());
}

TEST(GifReader, LargeClaimsWithLittleDataAllocateLittle) {
  // An 8192 x 8192 image whose data holds two pixels keeps one short row.
  Bytes gif = header(8192, 8192, 4);
  appendImage(gif, 0, 0, 8192, 8192, 0x00, 2, kTwoPixels);
  // A 65535 x 65535 image far off the screen keeps nothing.
  appendImage(gif, 9000, 9000, 65535, 65535, 0x00, 2, kTwoPixels);
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.image.frames.size(), 2u);
  EXPECT_EQ(result.image.frames[0].height, 1);
  EXPECT_EQ(result.image.frames[0].indices.size(), 8192u);
  EXPECT_EQ(result.image.frames[0].rowFill, (std::vector<uint16_t>{2}));
  EXPECT_EQ(result.image.frames[1].width, 0);
  EXPECT_TRUE(result.image.frames[1].indices.empty());
}

TEST(GifReader, ImageBlocksBeyondTheLimitAreNotKept) {
  Bytes gif = header(2, 1, 4);
  for (size_t i = 0; i < vx::codecs::kGifMaxFrames + 3; ++i)
    appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  // A looping extension after the last kept block still counts.
  append(gif, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 5,
               0,  // sub-block: id 1, loop count 5
               0});
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.image.frames.size(), vx::codecs::kGifMaxFrames);
  EXPECT_EQ(result.image.loopCount, 5);
  EXPECT_EQ(result.image.frames.back().loopCount, -1);
}

TEST(GifReader, ControlValuesBelongToTheNextImageOnly) {
  Bytes gif = header(2, 1, 4);
  appendControl(gif, 3, false, 40, 0);
  append(gif, {0x21, 0xFE, 2, 'h', 'i', 0});  // comment
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  gif.push_back(0x3B);
  const auto result = decodeGif(gif);
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.image.frames.size(), 2u);
  EXPECT_EQ(result.image.frames[0].disposal, 3);
  EXPECT_EQ(result.image.frames[0].delay, 40);
  EXPECT_EQ(result.image.frames[1].disposal, 0);
  EXPECT_EQ(result.image.frames[1].delay, 0);
  EXPECT_EQ(result.image.comment, "hi");
  EXPECT_EQ(result.image.loopCount, -1);
}

TEST(GifCanvas, DisposalClearsOrRestoresTheFrameRectangle) {
  // Frame 0 fills the 2 x 1 screen; frame 1 paints pixel 0 and is disposed per case;
  // frame 2 paints nothing visible (all transparent) so the disposal shows.
  for (uint8_t disposal : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
    Bytes gif = header(2, 1, 4);
    appendImage(gif, 0, 0, 2, 1, 0x00, 2, packCodes({{4, 3}, {2, 3}, {2, 3}, {5, 3}}));
    appendControl(gif, disposal, false, 10, 0);
    appendImage(gif, 0, 0, 1, 1, 0x00, 2, packCodes({{4, 3}, {3, 3}, {5, 3}}));
    appendControl(gif, 0, true, 10, 0);
    appendImage(gif, 1, 0, 1, 1, 0x00, 2, packCodes({{4, 3}, {0, 3}, {5, 3}}));
    gif.push_back(0x3B);
    const auto result = decodeGif(gif);
    ASSERT_TRUE(result.ok());
    vx::codecs::GifCanvas canvas(result.image);
    canvas.show(1);
    EXPECT_EQ(canvas.pixels()[0], 255 - 3);  // blue of entry 3
    canvas.show(2);
    const uint8_t expectedBlue = disposal == 1 ? 255 - 3 : disposal == 2 ? 0 : 255 - 2;
    const uint8_t expectedAlpha = disposal == 2 ? 0 : 255;
    EXPECT_EQ(canvas.pixels()[0], expectedBlue) << int{disposal};
    EXPECT_EQ(canvas.pixels()[3], expectedAlpha) << int{disposal};
    canvas.show(0);  // going back starts again
    EXPECT_EQ(canvas.pixels()[0], 255 - 2);
  }
}

}  // namespace
