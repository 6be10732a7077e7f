/*
 * Appends values least significant byte first, so u32(0x12345678) adds 78 56 34 12; wider values
 * and doubles are built from narrower writes.
 */
#include "base/ByteWriter.h"

#include <cstring>

namespace vx {

void ByteWriter::u16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v));
  out_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::u64(uint64_t v) {
  // The low word goes first, matching ByteReader::u64.
  u32(static_cast<uint32_t>(v));
  u32(static_cast<uint32_t>(v >> 32));
}

void ByteWriter::f64(double v) {
  uint64_t bits;
  // A double is written as its raw 64-bit pattern, the same bits ByteReader::f64 copies back.
  std::memcpy(&bits, &v, sizeof bits);
  u64(bits);
}

void ByteWriter::bytes(std::span<const uint8_t> data) {
  out_.insert(out_.end(), data.begin(), data.end());
}

void ByteWriter::bytes(const void* data, size_t size) {
  auto p = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), p, p + size);
}

void ByteWriter::cString(std::string_view s) {
  text(s);
  out_.push_back(0);
}

void ByteWriter::patchU32(size_t offset, uint32_t v) {
  if (offset + 4 > out_.size()) return;  // a caller bug; never write outside the buffer
  for (int i = 0; i < 4; ++i) out_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace vx
