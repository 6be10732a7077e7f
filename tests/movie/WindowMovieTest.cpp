// Window movies from compiled scripts on a headless engine with its main window: the
// movie made at test time is drawn in the movie rectangle over the presented picture,
// follows the virtual clock, ends by itself (MOVIE_INFO playing reads 0 and the game's
// picture comes back), starts again without a file at a new place, and damaged files
// end quietly. The rectangle follows the window's scale.
#include <gtest/gtest.h>

#include <cstring>

#include "app/GameWindows.h"
#include "movie/EncodedTestMovie.h"
#include "movie/WindowMovie.h"
#include "movie/commands/MovieCommands.h"
#include "platform/headless/Headless.h"
#include "support/ScriptGameTest.h"

namespace vx::movie {
namespace {

using namespace movie::testing;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Ten frames at 25 per second: five red, then five blue (400 ms in all).
std::vector<uint8_t> redThenBlue() {
  return encodeTestMovie(32, 32, 10, [](int n) { return n < 5 ? kRed : kBlue; });
}

bool near(uint32_t argb, Rgb want) {
  const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
  return std::abs(r - want.r) < 40 && std::abs(g - want.g) < 40 && std::abs(b - want.b) < 40;
}

class WindowMovieCommands : public test::ScriptGameTest {
 protected:
  void reset() override {
    startEngine(64, 48);
    Engine& e = *h->engine;
    e.windows.main().logicalWidth = 64;
    e.windows.main().logicalHeight = 48;
    ASSERT_TRUE(createMainWindow(e, true));
    resources::MachineSettings single;
    single.multiThreadedDrawing = false;
    auto compositor = Compositor::start(single, 1);
    ASSERT_TRUE(compositor);
    e.compositor = std::move(*compositor);
  }
  void addMovie(const std::string& name, std::vector<uint8_t> bytes) {
    h->engine->resources.compilerLink.push_back({name, std::move(bytes)});
  }
  // Lines run once, then every frame reads the playing flag into the first variable.
  bool start(const std::string& lines) {
    return runScript("global int playing = 0\n" + lines +
                     "*stay\nMOVIE_INFO playing=1, result=playing\nWAIT 1\ngoto stay\n");
  }
  // `milliseconds` later, one frame as the main loop runs it: the movie's events, the
  // scripts, composing and presenting the windows.
  void after(uint32_t milliseconds) {
    Engine& e = *h->engine;
    e.platform.sleep(milliseconds);
    movie_commands::pumpMovieEvents(e);
    frame();
    ASSERT_TRUE(composeWindows(e));
    ASSERT_TRUE(presentWindows(e));
  }
  uint32_t shown(int x, int y) {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!platform::headlessControl(h->engine->platform)->lastPresented(0, pixels, width, height))
      return 0;
    if (x >= width || y >= height) return 0;
    uint32_t value = 0;
    std::memcpy(&value, pixels.data() + (size_t(y) * width + x) * 4, 4);
    return value;
  }
};

TEST_F(WindowMovieCommands, PlaysInItsRectangleByTheClockAndEnds) {
  addMovie("mv\\m.m1v", redThenBlue());
  // The test moves the script on by setting `step`; each step's commands run once.
  ASSERT_TRUE(
      start("global int step = 0\nglobal int done = 0\n*steps\nif step != done\n  done = step\n"
            "  if step == 1\n"
            "    MOVIE file=\"MV/M.m1v\", x=16, y=8, width=24, height=16, play=1\n  end\n"
            "  if step == 2\n    MOVIE x=0, play=1\n  end\n"
            "  if step == 3\n    MOVIE_CLOSE\n  end\nend\n"
            "MOVIE_INFO playing=1, result=playing\nWAIT 1\ngoto steps\n"))
      << h->lastMessage();
  const auto toStep = [&](int64_t n) { h->variable(1).integers[0] = n; };
  after(0);
  const uint32_t background = shown(20, 12);
  toStep(1);
  after(0);  // the movie starts in this frame's script pass
  after(10);
  EXPECT_EQ(h->var(0), 1);
  EXPECT_TRUE(near(shown(16, 8), kRed)) << std::hex << shown(16, 8);
  EXPECT_TRUE(near(shown(39, 23), kRed)) << std::hex << shown(39, 23);
  EXPECT_EQ(shown(15, 8), background);
  EXPECT_EQ(shown(40, 24), background);
  after(200);  // 210 ms: frame 5, the first blue one
  EXPECT_TRUE(near(shown(20, 12), kBlue)) << std::hex << shown(20, 12);
  after(180);  // 390 ms: the last frame still shows
  EXPECT_TRUE(near(shown(20, 12), kBlue));
  EXPECT_TRUE(h->engine->movies.window.playing());
  after(20);  // 410 ms: past the last frame's time
  EXPECT_FALSE(h->engine->movies.window.playing());
  EXPECT_EQ(h->var(0), 0);
  EXPECT_EQ(shown(20, 12), background);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(h->boxes.empty());

  // play 1 with x and no file plays the last file again at the new place.
  toStep(2);
  after(0);
  after(1);
  EXPECT_TRUE(h->engine->movies.window.playing());
  EXPECT_EQ(h->var(0), 1);
  EXPECT_TRUE(near(shown(0, 8), kRed)) << std::hex << shown(0, 8);
  EXPECT_EQ(shown(30, 12), background);
  // MOVIE_CLOSE stops it at once.
  toStep(3);
  after(1);
  EXPECT_FALSE(h->engine->movies.window.playing());
  EXPECT_EQ(h->var(0), 0);
  EXPECT_EQ(shown(4, 12), background);
}

TEST_F(WindowMovieCommands, FollowsTheWindowWhenItChangesSize) {
  addMovie("m.m1v", redThenBlue());
  ASSERT_TRUE(start("MOVIE file=\"m.m1v\", x=16, y=8, width=24, height=16, play=1\n"))
      << h->lastMessage();
  GameWindow& main = h->engine->windows.main();
  resizeClient(*h->engine, main, 128, 96);
  ASSERT_EQ(main.fit.width, 128);
  after(10);
  // Twice the logical size: the rectangle is 32, 16 to 79, 47 of the client area.
  EXPECT_EQ(h->engine->movies.window.rect(), (MovieRect{32, 16, 48, 32}));
  EXPECT_TRUE(near(shown(32, 16), kRed)) << std::hex << shown(32, 16);
  EXPECT_TRUE(near(shown(79, 47), kRed)) << std::hex << shown(79, 47);
  EXPECT_FALSE(near(shown(31, 16), kRed));
  EXPECT_FALSE(near(shown(80, 48), kRed));
}

TEST_F(WindowMovieCommands, PlayWithoutAnyFileIsTheNoMovieMessage) {
  ASSERT_TRUE(runScript("MOVIE play=1\n")) << h->lastMessage();
  EXPECT_EQ(reported, std::vector<int>{101510});
  EXPECT_FALSE(h->engine->movies.window.playing());
}

TEST_F(WindowMovieCommands, DamagedFilesEndQuietly) {
  const std::vector<uint8_t> good = redThenBlue();
  std::vector<uint8_t> garbage(4096);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 2654435761u >> 13);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool opens;  // false: the playback error box with -100
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"garbage", garbage, false},
      // Cut inside a picture: the whole ones play, then the movie ends.
      {"half", {good.begin(), good.begin() + long(good.size() / 2 + 5)}, true},
      // Too few pictures left for FFmpeg to recognise the stream.
      {"a third", {good.begin(), good.begin() + long(good.size() / 3 + 7)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    addMovie("bad.m1v", c.bytes);
    ASSERT_TRUE(start("MOVIE file=\"bad.m1v\", play=1\n")) << h->lastMessage();
    after(60);
    EXPECT_EQ(h->engine->movies.window.playing(), c.opens);
    for (int i = 0; i < 10; ++i) after(60);
    EXPECT_FALSE(h->engine->movies.window.playing());
    EXPECT_EQ(h->var(0), 0);
    EXPECT_TRUE(reported.empty()) << reported.front();
    if (c.opens) {
      EXPECT_TRUE(h->boxes.empty()) << h->boxes.front();
    } else {
      ASSERT_EQ(h->boxes.size(), 1u);
      EXPECT_NE(h->boxes[0].find("(Error No.-100)"), std::string::npos) << h->boxes[0];
    }
  }
}

TEST(WindowMovieRectangle, ScalesFromTheLogicalScreenToTheShownPicture) {
  struct Case {
    MoviePlacement placement;
    int x, y, width, height;
    MovieRect want;
  };
  const Case cases[] = {
      // Twice the logical size: x 100, width 320 show at OX + 200, 640 wide.
      {{640, 480, 10, 20, 1280, 960}, 100, 50, 320, 240, {210, 120, 640, 480}},
      {{640, 480, 0, 0, 640, 480}, 16, 8, 24, 16, {16, 8, 24, 16}},
      {{640, 480, 0, 0, 320, 240}, 101, 51, 33, 17, {50, 25, 16, 8}},
      // No logical size yet: factor 1.
      {{0, 0, 5, 6, 320, 240}, 10, 10, 30, 40, {15, 16, 30, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(movieRectangle(c.placement, c.x, c.y, c.width, c.height), c.want)
        << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace vx::movie
