#include "graphics/codecs/GifLzw.h"

#include <algorithm>

namespace vx::codecs {

// Moves to the next non-empty sub-block; false once the chain or the data has ended.
// A sub-block cut short by the end of the data still yields the bytes that are there.
bool GifSubBlocks::openBlock() {
  while (!ended_) {
    const uint8_t length = reader_.u8();
    if (!reader_.ok() || length == 0) {
      finish(reader_.ok());
      return false;
    }
    const size_t available = std::min<size_t>(length, reader_.remaining());
    block_ = reader_.bytes(available);
    at_ = 0;
    if (available < length) finish(false);
    if (!block_.empty()) return true;
  }
  return false;
}

void GifSubBlocks::skipRest() {
  at_ = block_.size();
  while (openBlock()) at_ = block_.size();
}

GifLzwDecoder::GifLzwDecoder(int minCodeSize)
    : minCodeSize_(minCodeSize), clearCode_(1u << minCodeSize), endCode_((1u << minCodeSize) + 1) {
  for (uint32_t code = 0; code < clearCode_; ++code) {
    prefix_[code] = 0;
    suffix_[code] = static_cast<uint8_t>(code);
    first_[code] = static_cast<uint8_t>(code);
    length_[code] = 1;
  }
  resetTable();
}

void GifLzwDecoder::resetTable() {
  nextCode_ = clearCode_ + 2;
  codeBits_ = minCodeSize_ + 1;
}

const uint8_t* GifLzwDecoder::spell(uint32_t code) {
  uint8_t* out = stack_.data() + stack_.size();
  const size_t length = length_[code];
  for (size_t i = 0; i < length; ++i) {
    *--out = suffix_[code];
    code = prefix_[code];
  }
  return out;
}

GifLzwEnd GifLzwDecoder::run(GifSubBlocks& data, GifPixelSink& sink) {
  uint32_t bits = 0;
  int bitCount = 0;
  // The previous code's string extends the table; none right after a clear code.
  bool havePrevious = false;
  uint32_t previous = 0;

  for (;;) {
    while (bitCount < codeBits_) {
      const int byte = data.next();
      if (byte < 0) return GifLzwEnd::DataEnded;
      bits |= static_cast<uint32_t>(byte) << bitCount;
      bitCount += 8;
    }
    const uint32_t code = bits & ((1u << codeBits_) - 1);
    bits >>= codeBits_;
    bitCount -= codeBits_;

    if (code == clearCode_) {
      resetTable();
      havePrevious = false;
      continue;
    }
    if (code == endCode_) return GifLzwEnd::EndCode;

    if (!havePrevious) {
      if (code >= clearCode_) return GifLzwEnd::BadCode;
    } else if (code > nextCode_ || (code == nextCode_ && nextCode_ >= kTableSize)) {
      return GifLzwEnd::BadCode;
    } else if (nextCode_ < kTableSize) {
      // The new entry is the previous string plus the first index of this one; for a
      // code not yet in the table that first index is the previous string's own.
      const uint8_t firstIndex = code == nextCode_ ? first_[previous] : first_[code];
      prefix_[nextCode_] = static_cast<uint16_t>(previous);
      suffix_[nextCode_] = firstIndex;
      first_[nextCode_] = first_[previous];
      length_[nextCode_] = static_cast<uint16_t>(length_[previous] + 1);
      ++nextCode_;
      if (nextCode_ == (1u << codeBits_) && codeBits_ < kGifLzwMaxBits) ++codeBits_;
    }

    const size_t length = length_[code];
    const uint8_t* run = sink.keeps(length) ? spell(code) : nullptr;
    if (!sink.put(run, length)) return GifLzwEnd::ImageFull;
    previous = code;
    havePrevious = true;
  }
}

}  // namespace vx::codecs
