// The GIF reader and canvas against two public conformance sets: Robert Ancell's pygif
// test suite (84 described cases with raw RGBA references) and Peter Nelson's animated
// GIFs with ImageMagick's composited frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/codecs/GifCanvas.h"
#include "graphics/codecs/GifReader.h"
#include "resources/codecs/Png.h"

namespace {

using vx::codecs::decodeGif;
using vx::codecs::GifCanvas;
using vx::codecs::GifError;
using vx::codecs::GifImage;

std::filesystem::path testdata() {
  // VX_TESTDATA overrides the build-time location (worktrees sit elsewhere).
  if (const char* dir = std::getenv("VX_TESTDATA")) return dir;
  return VX_TESTDATA_DIR;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// section -> key -> value of a small INI file.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

Ini readIni(const std::filesystem::path& path) {
  Ini ini;
  std::ifstream in(path);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const auto equals = line.find('=');
    if (equals != std::string::npos)
      ini[section][trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
  }
  return ini;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream split(text);
  for (std::string item; std::getline(split, item, ',');)
    if (!trim(item).empty()) items.push_back(trim(item));
  return items;
}

// Compares a canvas (B, G, R, A) with a reference in the given channel order. Colour
// only counts where either side is visible. Returns an empty text when they agree.
std::string compareCanvas(const GifCanvas& canvas, const std::vector<uint8_t>& reference,
                          bool referenceIsRgba) {
  const auto& pixels = canvas.pixels();
  if (pixels.size() != reference.size())
    return "size " + std::to_string(pixels.size()) + " vs " + std::to_string(reference.size());
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint8_t* got = pixels.data() + i;
    const uint8_t* want = reference.data() + i;
    const uint8_t wantB = referenceIsRgba ? want[2] : want[0];
    const uint8_t wantR = referenceIsRgba ? want[0] : want[2];
    const bool same =
        got[3] == want[3] && ((got[3] == 0 && want[3] == 0) ||
                              (got[0] == wantB && got[1] == want[1] && got[2] == wantR));
    if (!same) {
      const size_t pixel = i / 4;
      return "pixel (" + std::to_string(pixel % canvas.width()) + "," +
             std::to_string(pixel / canvas.width()) + ")";
    }
  }
  return {};
}

// How the pygif suite turns image blocks into displayed frames: a frame is shown after
// every block with a delay (and after every block when the file is meant to animate
// without delays); blocks without a delay are drawn together with the next ones, and
// whatever follows the last delay forms the final frame.
std::vector<size_t> displayedFrameEnds(const GifImage& image, bool forceAnimation) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < image.frames.size(); ++i)
    if (forceAnimation || image.frames[i].delay > 0) ends.push_back(i);
  if (!image.frames.empty() && (ends.empty() || ends.back() + 1 != image.frames.size()))
    ends.push_back(image.frames.size() - 1);
  return ends;
}

// Checks one pygif case; returns the first disagreement, empty when it matches.
std::string checkPygifCase(const std::filesystem::path& dir, const std::string& name) {
  Ini ini = readIni(dir / (name + ".conf"));
  auto& config = ini["config"];
  if (config.empty()) return "no description";
  const auto file = readFile(dir / config["input"]);
  const int width = std::stoi(config["width"]);
  const int height = std::stoi(config["height"]);
  const auto result = decodeGif(file);

  if (width > vx::codecs::kGifMaxSide || height > vx::codecs::kGifMaxSide)
    return result.error == GifError::BadSize ? "" : "expected message 100091";
  if (width == 0 || height == 0)
    return result.error == GifError::Damaged ? "" : "expected message 100215 for an empty screen";
  const auto frameNames = splitList(config["frames"]);
  if (frameNames.empty() && !result.ok()) return {};  // no reference: refusing cleanly is fine
  if (!result.ok()) return "refused with " + std::to_string(result.message());

  const GifImage& image = result.image;
  if (image.screenWidth != width || image.screenHeight != height) return "screen size";
  const std::string loop = config["loop-count"];
  int wantLoop = loop == "infinite" ? 0 : loop == "0" ? -1 : std::stoi(loop);
  // This file has no looping extension at all; its description assumes that viewers
  // forcing it to animate also loop it forever (the upstream runner skips the case).
  if (name == "gif87a-animation") wantLoop = -1;
  if (image.loopCount != wantLoop) return "loop count " + std::to_string(image.loopCount);
  const std::string comment = config["comment"];
  // Only plain comments are compared: the descriptions spell other bytes as escapes.
  const bool plain = std::all_of(comment.begin(), comment.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != '\\';
  });
  if (plain && comment.size() >= 2 && image.comment != comment.substr(1, comment.size() - 2))
    return "comment";

  const auto ends = displayedFrameEnds(image, config["force-animation"] == "yes");
  if (frameNames.empty()) return {};
  // With no image block at all the one expected frame is the empty canvas.
  if (ends.size() != frameNames.size() && !(ends.empty() && frameNames.size() == 1))
    return "displayed frames " + std::to_string(ends.size());
  GifCanvas canvas(image);
  for (size_t i = 0; i < frameNames.size(); ++i) {
    auto& frame = ini[frameNames[i]];
    if (!ends.empty()) canvas.show(ends[i]);
    const auto difference = compareCanvas(canvas, readFile(dir / frame["pixels"]), true);
    if (!difference.empty()) return frameNames[i] + ": " + difference;
    if (!frame["delay"].empty() && image.frames[ends[i]].delay != std::stoi(frame["delay"]))
      return frameNames[i] + ": delay";
  }
  return {};
}

TEST(GifConformance, PygifSuite) {
  const auto dir = testdata() / "gif/pygif-test-suite";
  if (!std::filesystem::exists(dir / "TESTS")) GTEST_SKIP() << "no test data at " << dir;
  std::ifstream list(dir / "TESTS");
  int cases = 0, matches = 0;
  for (std::string name; std::getline(list, name);) {
    name = trim(name);
    if (name.empty()) continue;
    ++cases;
    const auto difference = checkPygifCase(dir, name);
    if (difference.empty())
      ++matches;
    else
      ADD_FAILURE() << name << ": " << difference;
  }
  EXPECT_EQ(cases, 84);
  std::cout << "pygif suite: " << matches << " of " << cases << " cases match\n";
}

struct AnimatedCase {
  const char* name;
  int frames;
  int loopCount;
};

// Every file holds 100 x 100 frames of one second each, except the third frame of the
// variable-delay file (a tenth of a second).
constexpr AnimatedCase kAnimatedCases[] = {
    {"animated_loop", 4, 0},
    {"animated_loop_interlaced", 4, 0},
    {"animated_loop_variable_delay", 4, 0},
    {"animated_noloop", 4, -1},
    {"animated_transparent_firstframerestoreprev_loop", 4, 0},
    {"animated_transparent_frame_norestore_loop", 4, 0},
    {"animated_transparent_frame_restorebackground_loop", 4, 0},
    {"animated_transparent_frame_restoreprev_loop", 4, 0},
    {"animated_transparent_loop", 4, 0},
    {"animated_transparent_loop_frames_out_of_bounds", 4, 0},
    {"animated_transparent_restoreprev_loop", 4, 0},
    {"static_nontransparent", 1, -1},
    {"static_transparent", 1, -1},
};
static_assert(std::size(kAnimatedCases) == 13);

TEST(GifConformance, ComposedAnimationsMatchCoalescedFrames) {
  const auto dir = testdata() / "gif/peterdn-gif-test-suite/gifs";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no test data at " << dir;
  int matches = 0;
  for (const auto& test : kAnimatedCases) {
    SCOPED_TRACE(test.name);
    const auto result = decodeGif(readFile(dir / (std::string(test.name) + ".gif")));
    ASSERT_TRUE(result.ok()) << test.name;
    const GifImage& image = result.image;
    bool same = image.screenWidth == 100 && image.screenHeight == 100 &&
                static_cast<int>(image.frames.size()) == test.frames &&
                image.loopCount == test.loopCount;
    EXPECT_TRUE(same) << test.name << ": header, frame count or loop count";
    GifCanvas canvas(image);
    for (int k = 0; same && k < test.frames; ++k) {
      const bool slow = std::string(test.name) == "animated_loop_variable_delay" && k == 2;
      if (test.frames > 1) {
        EXPECT_EQ(image.frames[k].delay, slow ? 10 : 100) << test.name;
      }
      const std::string reference =
          test.frames == 1 ? "frames/" + std::string(test.name) + ".png"
                           : "frames/" + std::string(test.name) + "-" + std::to_string(k) + ".png";
      vx::codecs::PngImage png;
      ASSERT_TRUE(vx::codecs::decodePng(readFile(dir / reference), png)) << reference;
      canvas.show(static_cast<size_t>(k));
      const auto difference = compareCanvas(canvas, png.pixels, false);
      EXPECT_TRUE(difference.empty()) << test.name << " frame " << k << ": " << difference;
      same = same && difference.empty();
    }
    if (same) ++matches;
  }
  std::cout << "animated GIF set: " << matches << " of " << std::size(kAnimatedCases)
            << " files match every frame\n";
}

}  // namespace
