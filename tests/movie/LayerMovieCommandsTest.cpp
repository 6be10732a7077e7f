// LAYER_MOVIE, LAYER_MOVIE_STOP and LAYER_MOVIE_INFO run from compiled scripts on a
// headless engine whose virtual clock the test advances: frames land in the layer as
// our own decode and conversion give them, at 30 per second of clock time, the movie
// ends after its last frame and clears the layer, and damaged files end quietly.
#include <gtest/gtest.h>

#include "graphics/Layer.h"
#include "movie/MovieFixtures.h"
#include "movie/TheoraStream.h"
#include "movie/commands/MovieCommands.h"
#include "support/ScriptGameTest.h"
#include "vxtool/../demosounds/SoundSynth.h"

namespace vx::movie {
namespace {

using namespace movie::testing;

constexpr const char* kClip = "theora_160x120_10fps_vorbis_mono";

// Frame `n` of a clip converted with the plain rows, as the layer must show it.
std::vector<uint8_t> expectedFrame(const std::vector<uint8_t>& bytes, uint32_t n) {
  // Frames before n are decoded with a null picture because each Theora picture may be built on
  // the ones before it; only frame n is kept.
  const MovieByteSource source = memorySource(bytes);
  auto stream = TheoraStream::open(source, "clip");
  EXPECT_TRUE(stream.ok());
  EXPECT_TRUE((*stream)->startDecoding().ok());
  YuvPicture picture;
  for (uint32_t i = 0; i <= n; ++i) EXPECT_TRUE((*stream)->decodeNext(i == n ? &picture : nullptr));
  // Four bytes a pixel with rows packed at width * 4, the same layout that `corner` reads back
  // from a layer.
  std::vector<uint8_t> out(size_t(picture.width * picture.height * 4));
  convertPicture(yuvRows(SimdLevel::Plain), picture, out.data(), size_t(picture.width) * 4);
  return out;
}

class LayerMovieCommands : public test::ScriptGameTest {
 protected:
  void SetUp() override {
    // The skip comes before the base SetUp, so no engine is started when the clip directory is
    // missing.
    if (!std::filesystem::exists(kVideoData)) GTEST_SKIP() << "no conformance data";
    ScriptGameTest::SetUp();
    // Every test below treats this clip as 160 by 120 with frames 0 to 9.
    clip = readClip(kClip);
  }
  void addLayerPicture(const char* name, int width, int height) {
    // Every pixel is opaque 0xFF204060, so the area a smaller movie leaves untouched can be told
    // apart from movie pixels.
    game->writePng(name, width, height, [](int, int) { return 0xFF204060u; });
  }
  void addMovie(const std::string& name, std::vector<uint8_t> bytes) {
    h->engine->resources.compilerLink.push_back({name, std::move(bytes)});
  }
  // A script that runs its lines once, then `everyFrame` in every frame.
  bool start(const std::string& lines, const std::string& everyFrame = "") {
    // The loop at *stay never ends, so `everyFrame` runs once in each later frame and the script
    // stays alive for `after`.
    const bool ok = runScript(lines + "*stay\n" + everyFrame + "WAIT 1\ngoto stay\n");
    if (!ok) ADD_FAILURE() << h->lastMessage();
    return ok;
  }
  // Advances the clock and runs one frame with its movie step.
  void after(uint32_t milliseconds) {
    h->engine->platform.sleep(milliseconds);
    // The movie step runs before the script pass, so scripts in the same frame read the new state.
    // At 334 ms the movie has already ended and LAYER_MOVIE_INFO writes 0 in that same call.
    movie_commands::stepLayerMovie(*h->engine);
    frame();
  }
  Layer& layer(const char* path) { return *layerOf(h->engine->trees.layers.find(path, 0)); }
  // The top-left width x height pixels of a layer, in rows of `width`.
  static std::vector<uint8_t> corner(const Layer& l, int width, int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
      out.insert(out.end(), l.source->row(y), l.source->row(y) + width * 4);
    return out;
  }
  static std::vector<uint8_t> corner(const std::vector<uint8_t>& frame, int frameWidth, int width,
                                     int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y)
      out.insert(out.end(), frame.begin() + y * frameWidth * 4,
                 frame.begin() + (y * frameWidth + width) * 4);
    return out;
  }
  std::vector<uint8_t> clip;
};

TEST_F(LayerMovieCommands, FramesFollowTheClockAndTheEndClearsTheLayer) {
  addLayerPicture("m.png", 160, 120);
  // The script asks for MV/Clip.ogv, and it finds mv\clip.ogv: the name match ignores case and
  // takes either slash.
  addMovie("mv\\clip.ogv", clip);
  ASSERT_TRUE(
      start("global int playing = 0\n"
            "LAYER name=\"m\", index=1, file=\"m.png\"\n"
            "LAYER_MOVIE layer=\"m\", layer_index=1, file=\"MV/Clip.ogv\"\n",
            "LAYER_MOVIE_INFO playing=1, result=playing\n"))
      << h->lastMessage();
  // LAYER_MOVIE starts the movie in the first script pass, so INFO already reads 1 and frame 0 is
  // in the layer before the clock moves.
  EXPECT_EQ(h->var(0), 1);
  EXPECT_EQ(corner(layer("W0/m.1"), 160, 120), expectedFrame(clip, 0));
  after(100);  // 100 ms: frame 3
  // Frames run at 30 a second of clock time: 100 * 30 / 1000 = 3.
  EXPECT_EQ(h->engine->movies.layer.currentFrame(), 3u);
  EXPECT_EQ(corner(layer("W0/m.1"), 160, 120), expectedFrame(clip, 3));
  after(233);  // 333 ms: frame 9, the last one
  EXPECT_EQ(corner(layer("W0/m.1"), 160, 120), expectedFrame(clip, 9));
  EXPECT_TRUE(h->engine->movies.layer.playing());
  after(1);  // 334 ms: frame 10 is past the end
  EXPECT_FALSE(h->engine->movies.layer.playing());
  // The end clears the layer to all-zero pixels instead of leaving frame 9.
  EXPECT_EQ(corner(layer("W0/m.1"), 160, 120), std::vector<uint8_t>(160 * 120 * 4, 0));
  EXPECT_EQ(h->var(0), 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(LayerMovieCommands, ASmallerLayerTakesTheTopLeftAndALargerOneKeepsTheRest) {
  for (const auto& [file, width, height] :
       {std::tuple{"small.png", 50, 30}, std::tuple{"large.png", 200, 150}}) {
    SCOPED_TRACE(file);
    reset();
    addLayerPicture("small.png", 50, 30);
    addLayerPicture("large.png", 200, 150);
    addMovie("clip.ogv", clip);
    ASSERT_TRUE(start(std::string("LAYER name=\"m\", index=1, file=\"") + file +
                      "\"\nLAYER_MOVIE layer=\"m\", layer_index=1, file=\"clip.ogv\"\n"))
        << h->lastMessage();
    const Layer& l = layer("W0/m.1");
    // For the 50 x 30 layer the whole layer is compared; for 200 x 150 only the movie's 160 x 120.
    const int w = std::min(width, 160), hgt = std::min(height, 120);
    EXPECT_EQ(corner(l, w, hgt), corner(expectedFrame(clip, 0), 160, w, hgt));
    if (width > 160) {
      // The bottom-right pixel lies outside the movie and keeps the picture's colour.
      EXPECT_EQ(l.source->argb(width - 1, height - 1), 0xFF204060u);
    }
  }
}

TEST_F(LayerMovieCommands, MissingFilesEndQuietlyAndAMissingLayerIsFatal) {
  addLayerPicture("m.png", 16, 16);
  ASSERT_TRUE(
      start("global int playing = 5\nLAYER name=\"m\", index=1, file=\"m.png\"\n"
            "LAYER_MOVIE layer=\"m\", layer_index=1, file=\"none.ogv\", width=10\n"
            "LAYER_MOVIE_INFO playing=1, result=playing\n"));
  // playing starts at 5, so reading 0 shows that INFO wrote it. A missing file leaves no movie and
  // raises no message.
  EXPECT_EQ(h->var(0), 0);
  EXPECT_TRUE(reported.empty());
  // Here the layer name finds no layer, and that gives message 101250 instead.
  expectMessages({{"LAYER_MOVIE layer=\"nolayer\", file=\"none.ogv\"\n", 101250}});
}

TEST_F(LayerMovieCommands, DamagedFilesEndQuietlyOrWithTheFrameBufferBox) {
  std::vector<uint8_t> truncated(clip.begin(), clip.begin() + long(clip.size() / 2));
  std::vector<uint8_t> corrupt = clip;
  // The first 200 bytes stay intact; from there every 97th byte is flipped with 0x5A.
  for (size_t i = 200; i < corrupt.size(); i += 97) corrupt[i] ^= 0x5A;
  std::vector<uint8_t> headerOnly(clip.begin(), clip.begin() + 300);
  const auto tone = demosounds::tone(1, 22050, 300, 440.0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool box;
  };
  // `box` marks the cases whose claimed size is refused with one box naming OGV_SX; every other
  // case must end with no box.
  const Case cases[] = {
      {"zero length", {}, false},
      {"truncated", truncated, false},
      {"corrupt", corrupt, false},
      {"header only", headerOnly, false},
      {"no video stream", demosounds::oggVorbis(tone), false},
      {"100000 x 100000",
       withClaimedSize(readClip("theora_100x60_odd_size_noaudio"), 100000, 100000), true},
      {"8200 x 8", withClaimedSize(readClip("theora_100x60_odd_size_noaudio"), 8200, 8), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    addLayerPicture("m.png", 16, 16);
    addMovie("bad.ogv", c.bytes);
    ASSERT_TRUE(
        start("LAYER name=\"m\", index=1, file=\"m.png\"\n"
              "LAYER_MOVIE layer=\"m\", layer_index=1, file=\"bad.ogv\"\n"));
    // Up to 40 steps of 50 ms, two seconds of clock, stopping as soon as the movie has ended.
    for (int i = 0; i < 40 && h->engine->movies.layer.playing(); ++i) after(50);
    EXPECT_FALSE(h->engine->movies.layer.playing());
    EXPECT_TRUE(reported.empty());
    if (c.box) {
      ASSERT_EQ(h->boxes.size(), 1u);
      EXPECT_NE(h->boxes[0].find("OGV_SX"), std::string::npos) << h->boxes[0];
    } else {
      EXPECT_TRUE(h->boxes.empty());
    }
  }
}

TEST_F(LayerMovieCommands, InfoSelectorsAndStop) {
  addLayerPicture("m.png", 160, 120);
  addMovie("clip.ogv", clip);
  ASSERT_TRUE(
      start("global int sample = 0\nglobal int height = 0\nglobal int volume = 0\n"
            "global int stopNow = 0\n"
            "LAYER name=\"m\", index=1, file=\"m.png\"\n"
            "LAYER_MOVIE layer=\"m\", layer_index=1, file=\"clip.ogv\", height=99\n",
            "LAYER_MOVIE_INFO sample=1, height=1, result=sample\n"
            "LAYER_MOVIE_INFO height=1, volume=1, result=height\n"
            "LAYER_MOVIE_INFO volume=1, result=volume\n"
            "if stopNow == 1\n  LAYER_MOVIE_STOP\nend\n"));
  after(200);
  // 200 ms of a 22050 Hz stream; the first selector present decides.
  EXPECT_EQ(h->var(0), 4410);
  // height=99 given to LAYER_MOVIE is read back, and volume reads 256 where none was given.
  EXPECT_EQ(h->var(1), 99);
  EXPECT_EQ(h->var(2), 256);
  // Setting stopNow makes the next frame's pass run LAYER_MOVIE_STOP.
  h->variable(3).integers[0] = 1;
  after(100);
  EXPECT_FALSE(h->engine->movies.layer.playing());
  // Stopping forgets the layer without clearing it: frame 9 (300 ms) stays.
  EXPECT_EQ(corner(layer("W0/m.1"), 160, 120), expectedFrame(clip, 9));
  after(5000);
  // Once stopped, sample reads 0 however far the clock moves.
  EXPECT_EQ(h->var(0), 0);
}

TEST(LayerMovieClock, FramesCountInUnsigned32BitArithmetic) {
  struct Case {
    uint32_t elapsed, frame;
  };
  // Frames are elapsed * 30 / 1000 with the product wrapping at 2^32. 143165576 * 30 = 4294967280
  // still fits and gives 4294967. 143165577 * 30 wraps to 14, giving 0. 143166576 * 30 wraps to
  // 29984, giving 29.
  const Case cases[] = {{0, 0},         {33, 0},        {34, 1},
                        {1000, 30},     {10000, 300},   {143165576, 4294967},
                        {143165577, 0}, {143166576, 29}};
  for (const Case& c : cases) EXPECT_EQ(LayerMovie::frameAt(c.elapsed), c.frame) << c.elapsed;
}

}  // namespace
}  // namespace vx::movie
