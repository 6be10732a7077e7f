// The variable-width LZW decoding of GIF image data, and the chain of data sub-blocks
// (a length byte, that many bytes, ..., a zero length) that carries it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ByteReader.h"

namespace vx::codecs {

// Reads the bytes of one sub-block chain. Never reads past the chain's terminator nor
// past the end of the data; either ends the stream.
class GifSubBlocks {
 public:
  explicit GifSubBlocks(ByteReader& reader) : reader_(reader) {}

  // The next byte, or -1 once the chain (or the data) has ended.
  int next() {
    if (at_ == block_.size() && !openBlock()) return -1;
    return block_[at_++];
  }
  // Reads past whatever remains of the chain.
  void skipRest();
  // True when the data ended before the chain's terminator.
  bool truncated() const { return truncated_; }

 private:
  bool openBlock();
  void finish(bool terminated) {
    ended_ = true;
    truncated_ = !terminated;
  }

  ByteReader& reader_;
  std::span<const uint8_t> block_;  // the current sub-block's bytes
  size_t at_ = 0;
  bool ended_ = false;
  bool truncated_ = false;
};

// Where decoded pixels go, in the order the data holds them.
class GifPixelSink {
 public:
  virtual ~GifPixelSink() = default;
  // Whether any of the next `count` pixels would be kept; when not, the decoder only
  // counts them past instead of spelling them out.
  virtual bool keeps(size_t count) = 0;
  // Takes the next `count` pixels (`run` is null when keeps() said no). Returns false
  // once the image is complete and nothing more is wanted.
  virtual bool put(const uint8_t* run, size_t count) = 0;
};

enum class GifLzwEnd { EndCode, DataEnded, BadCode, ImageFull };

inline constexpr int kGifLzwMaxBits = 12;

// Minimum code sizes the decoder accepts. Twelve would make the clear code itself
// unrepresentable in the 4096-entry table.
constexpr bool gifLzwCodeSizeValid(int minCodeSize) { return minCodeSize >= 1 && minCodeSize <= 11; }

class GifLzwDecoder {
 public:
  // `minCodeSize` must satisfy gifLzwCodeSizeValid.
  explicit GifLzwDecoder(int minCodeSize);
  GifLzwEnd run(GifSubBlocks& data, GifPixelSink& sink);

 private:
  static constexpr size_t kTableSize = size_t{1} << kGifLzwMaxBits;
  void resetTable();
  // Spells out the string of `code` into the end of stack_; returns its first index.
  const uint8_t* spell(uint32_t code);

  int minCodeSize_;
  uint32_t clearCode_;
  uint32_t endCode_;
  uint32_t nextCode_ = 0;
  int codeBits_ = 0;
  std::array<uint16_t, kTableSize> prefix_{};
  std::array<uint8_t, kTableSize> suffix_{};
  std::array<uint8_t, kTableSize> first_{};
  std::array<uint16_t, kTableSize> length_{};
  std::array<uint8_t, kTableSize> stack_{};
};

}  // namespace vx::codecs
