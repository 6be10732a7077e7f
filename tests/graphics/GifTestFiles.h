// Builders of tiny GIF files for tests, so every field of a hand-made file is named.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vx::test::gif {

using Bytes = std::vector<uint8_t>;

inline void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

inline void appendU16(Bytes& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

// Packs LZW codes (value, width in bits) least significant bit first, as GIF stores them.
inline Bytes packCodes(std::initializer_list<std::pair<unsigned, int>> codes) {
  Bytes out;
  uint32_t bits = 0;
  int count = 0;
  for (const auto& [value, width] : codes) {
    bits |= value << count;
    count += width;
    while (count >= 8) {
      out.push_back(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) out.push_back(bits & 0xFF);
  return out;
}

// "GIF89a", the logical screen and a global table of `entries` (a power of two, 2..256)
// colours: entry i is (i*16, 0x80, 255 - i).
inline Bytes header(unsigned width, unsigned height, int entries) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  appendU16(out, width);
  appendU16(out, height);
  int sizeField = 0;
  while ((2 << sizeField) < entries) ++sizeField;
  append(out, {static_cast<uint8_t>(0x80 | sizeField),  // global table present, its size
               0,                                       // background index
               0});                                     // pixel aspect ratio
  for (int i = 0; i < entries; ++i)
    append(out, {static_cast<uint8_t>(i * 16), 0x80, static_cast<uint8_t>(255 - i)});
  return out;
}

// An image descriptor, the minimum code size and the packed codes in one sub-block.
inline void appendImage(Bytes& out, unsigned left, unsigned top, unsigned width, unsigned height,
                        uint8_t flags, uint8_t minCodeSize, const Bytes& data) {
  out.push_back(0x2C);  // image separator
  appendU16(out, left);
  appendU16(out, top);
  appendU16(out, width);
  appendU16(out, height);
  out.push_back(flags);  // 0x40 interlaced, no local table
  out.push_back(minCodeSize);
  out.push_back(static_cast<uint8_t>(data.size()));  // one data sub-block
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0);  // sub-block terminator
}

// Graphic control extension: packed fields, delay, transparent index.
inline void appendControl(Bytes& out, uint8_t disposal, bool transparent, unsigned delay,
                          uint8_t index) {
  append(out, {0x21, 0xF9, 4, static_cast<uint8_t>((disposal << 2) | (transparent ? 1 : 0))});
  appendU16(out, delay);
  append(out, {index, 0});
}

// Indices 0, 1 of a 2 x 1 image with minimum code size 2 (3-bit codes, clear 4, end 5).
inline const Bytes kTwoPixels = packCodes({{4, 3}, {0, 3}, {1, 3}, {5, 3}});

}  // namespace vx::test::gif
