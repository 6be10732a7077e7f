// GIF pictures through the image loader: the layer takes the logical screen's size and
// shows the first frame, transparent-index pixels become transparent grey and set has
// alpha, and the reader's failures come out as the loader's messages.
#include <gtest/gtest.h>

#include "graphics/GifTestFiles.h"
#include "graphics/Layer.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/images/ImageLoader.h"
#include "messages/MessageNumbers.h"
#include "resources/GameDirFixture.h"

namespace vx::images {
namespace {

using namespace test::gif;

class GifLoadTest : public test::GameDirTest {
 protected:
  int load(std::string_view name) {
    return loadImageIntoLayer(layer_commands::imageLoading(*engine), layer, name, true);
  }
  Layer layer;
};

TEST_F(GifLoadTest, TransparentIndexShowsTransparentAndSetsHasAlpha) {
  // A 3 x 1 screen; the 2 x 1 image (indices 0, 1; 1 transparent) leaves pixel 2 unset.
  Bytes gif = header(3, 1, 4);
  appendControl(gif, 0, true, 0, 1);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  gif.push_back(0x3B);
  writeFile("t.gif", gif);
  ASSERT_EQ(load("t.gif"), 0);
  EXPECT_EQ(layer.width, 3);
  EXPECT_EQ(layer.height, 1);
  EXPECT_TRUE(layer.hasAlpha);
  EXPECT_EQ(layer.source->argb(0, 0), 0xFF0080FFu);  // entry 0: R 0, G 0x80, B 255
  EXPECT_EQ(layer.source->argb(1, 0), 0x00808080u);  // the transparent index
  EXPECT_EQ(layer.source->argb(2, 0), 0x00808080u);  // not covered by the first frame
}

TEST_F(GifLoadTest, FullOpaqueFirstFrameHasNoAlpha) {
  Bytes gif = header(2, 1, 4);
  appendImage(gif, 0, 0, 2, 1, 0x00, 2, kTwoPixels);
  appendImage(gif, 0, 0, 1, 1, 0x00, 2, packCodes({{4, 3}, {3, 3}, {5, 3}}));
  gif.push_back(0x3B);
  writeFile("o.gif", gif);
  ASSERT_EQ(load("o.gif"), 0);
  EXPECT_FALSE(layer.hasAlpha);
  EXPECT_EQ(layer.source->argb(0, 0), 0xFF0080FFu);  // the first frame only
  EXPECT_EQ(layer.source->argb(1, 0), 0xFF1080FEu);
}

TEST_F(GifLoadTest, ReaderFailuresBecomeMessages) {
  struct Case {
    const char* name;
    Bytes bytes;
    int message;
  };
  Bytes cut = header(2, 1, 4);
  cut.resize(10);
  const Case cases[] = {
      {"wide.gif", header(8193, 1, 2), msg::kImageTooLarge},
      {"cut.gif", cut, msg::kGifUnreadable},
  };
  for (const Case& c : cases) {
    writeFile(c.name, c.bytes);
    reported.clear();
    engine->process.abortFlag = 0;
    EXPECT_EQ(load(c.name), -1) << c.name;
    EXPECT_EQ(reported.empty() ? 0 : reported.front(), c.message) << c.name;
  }
}

}  // namespace
}  // namespace vx::images
