/*
 * Saves and loads B, G, R, A pictures as PNG files through the engine's PNG codec, and compares a
 * rendered picture with a golden file under the source tree's tests folder. compareWithGolden
 * either rewrites the golden (update mode) or reads it, checks size, then pixels, and on the first
 * difference writes the actual picture into the build folder beside the description it returns.
 */
#include "support/GoldenPng.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "resources/codecs/Png.h"

namespace vx::test {

// An empty encoder result counts as failure. Otherwise the result is the stream state after the
// write, so a path that cannot be opened also gives false.
bool writePng(const std::string& path, const uint8_t* bgra, int width, int height, size_t pitch) {
  const std::vector<uint8_t> bytes =
      codecs::encodePng(bgra, width, height, static_cast<int>(pitch));
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Reads the whole file, then decodes it. On any failure the function returns before touching
// `image`, so the caller's image stays as it was.
bool readPng(const std::string& path, BgraImage& image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  codecs::PngImage decoded;
  if (!codecs::decodePng(bytes, decoded)) return false;
  image.width = decoded.width;
  image.height = decoded.height;
  image.pixels = std::move(decoded.pixels);
  return true;
}

std::string compareWithGolden(const std::string& relative, const uint8_t* bgra, int width,
                              int height, size_t pitch) {
  const std::string golden = std::string(VX_SOURCE_DIR) + "/tests/" + relative;
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  // Update mode needs the value to be exactly "1". It writes the golden, creating missing folders,
  // and returns empty without comparing.
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    return writePng(golden, bgra, width, height, pitch) ? "" : "cannot write " + golden;
  }
  BgraImage expected;
  if (!readPng(golden, expected))
    return "missing golden " + golden + " (VX_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream why;
  // A size mismatch is reported alone; pixels are compared only when the sizes match.
  if (expected.width != width || expected.height != height) {
    why << "size " << width << "x" << height << " != golden " << expected.width << "x"
        << expected.height;
  } else {
    // The actual rows are `pitch` bytes apart, while golden rows are packed. With width 64 and
    // pitch 256, pixel (2,1) sits at 256+8=264 in the actual and at (64+2)*4=264 in the golden.
    // The tellp check stops the row loop after the first difference.
    for (int y = 0; y < height && why.tellp() == 0; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* a = bgra + pitch * y + x * 4;
        const uint8_t* e = expected.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
        if (std::memcmp(a, e, 4) != 0) {
          why << "pixel " << x << "," << y << " differs from golden " << relative;
          break;
        }
      }
  }
  // Only the golden's file stem names the copy, so "demo/title.png" produces "title.actual.png" in
  // the build folder.
  if (why.tellp() != 0) {
    const std::string actual = std::string(VX_BINARY_DIR) + "/" +
                               std::filesystem::path(relative).stem().string() + ".actual.png";
    writePng(actual, bgra, width, height, pitch);
    why << " (actual written to " << actual << ")";
  }
  return why.str();
}

}  // namespace vx::test
