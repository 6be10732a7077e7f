// Movie files for tests: the published Theora clips, and damaged variants of them
// made with libogg (a page's bytes changed and its checksum set again, so the damage
// reaches the decoder instead of being dropped as a bad page).
#pragma once

#include <ogg/ogg.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace vx::movie::testing {

inline const std::filesystem::path kVideoData = std::filesystem::path(VX_TESTDATA_DIR) / "video";

inline std::vector<uint8_t> readClip(const char* name) {
  std::ifstream in(kVideoData / (std::string(name) + ".ogv"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clip with the Theora identification header (alone on the first page) claiming a
// frame and picture of width x height.
inline std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> bytes, uint32_t width,
                                            uint32_t height) {
  const size_t segments = bytes.at(26);
  const size_t headerLength = 27 + segments;
  size_t bodyLength = 0;
  for (size_t i = 0; i < segments; ++i) bodyLength += bytes.at(27 + i);
  uint8_t* body = bytes.data() + headerLength;
  const uint32_t blocksWide = (width + 15) / 16, blocksHigh = (height + 15) / 16;
  body[10] = uint8_t(blocksWide >> 8), body[11] = uint8_t(blocksWide);
  body[12] = uint8_t(blocksHigh >> 8), body[13] = uint8_t(blocksHigh);
  body[14] = uint8_t(width >> 16), body[15] = uint8_t(width >> 8), body[16] = uint8_t(width);
  body[17] = uint8_t(height >> 16), body[18] = uint8_t(height >> 8), body[19] = uint8_t(height);
  body[20] = 0;
  body[21] = uint8_t(blocksHigh * 16 - height);  // counted from the bottom
  ogg_page page{bytes.data(), long(headerLength), body, long(bodyLength)};
  ogg_page_checksum_set(&page);
  return bytes;
}

}  // namespace vx::movie::testing
