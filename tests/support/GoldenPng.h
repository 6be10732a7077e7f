// Test-only PNG files of B, G, R, A pictures (through the engine's PNG codec), and the golden
// image comparison: a missing golden fails, unless VX_UPDATE_GOLDEN=1 is set, which
// (re)writes it deliberately.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::test {

struct BgraImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // B, G, R, A rows, top first, no padding
};

bool writePng(const std::string& path, const uint8_t* bgra, int width, int height, size_t pitch);
bool readPng(const std::string& path, BgraImage& image);

// Compares a picture with tests/<golden>; on mismatch writes "<name>.actual.png" into the
// build folder and returns a description of the first difference (empty when equal).
std::string compareWithGolden(const std::string& goldenRelativePath, const uint8_t* bgra, int width,
                              int height, size_t pitch);

}  // namespace vx::test
