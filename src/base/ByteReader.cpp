/*
 * Implements the reader on one primitive, take, which every read goes through. pos_ never exceeds
 * the data size, since take, seek and fail each keep it in range, and a failed read sets the
 * sticky flag through fail.
 */
#include "base/ByteReader.h"

#include <cstring>

namespace vx {

bool ByteReader::take(size_t count, const uint8_t*& at) {
  // Written as a comparison against what remains, because pos_ + count could wrap: with 10 bytes,
  // pos 8 and a huge count, the check still fails.
  if (!ok_ || count > data_.size() - pos_) {
    fail();
    return false;
  }
  at = data_.data() + pos_;
  pos_ += count;
  return true;
}

bool ByteReader::seek(size_t offset) {
  if (!ok_ || offset > data_.size()) {
    fail();
    return false;
  }
  pos_ = offset;
  return true;
}

bool ByteReader::skip(size_t count) {
  const uint8_t* at;
  return take(count, at);
}

uint8_t ByteReader::u8() {
  const uint8_t* p;
  return take(1, p) ? p[0] : 0;
}

uint16_t ByteReader::u16() {
  const uint8_t* p;
  return take(2, p) ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t ByteReader::u32() {
  const uint8_t* p;
  if (!take(4, p)) return 0;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ByteReader::u64() {
  uint64_t lo = u32();
  uint64_t hi = u32();
  // If the low word fails, the high word fails as well, and the whole value is 0.
  return ok_ ? (lo | hi << 32) : 0;
}

double ByteReader::f64() {
  uint64_t bits = u64();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint16_t ByteReader::u16be() {
  const uint8_t* p;
  return take(2, p) ? static_cast<uint16_t>(p[0] << 8 | p[1]) : 0;
}

uint32_t ByteReader::u32be() {
  const uint8_t* p;
  if (!take(4, p)) return 0;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

std::span<const uint8_t> ByteReader::bytes(size_t count) {
  const uint8_t* p;
  if (!take(count, p)) return {};
  return {p, count};
}

bool ByteReader::copyTo(void* out, size_t count) {
  const uint8_t* p;
  if (!take(count, p)) return false;
  // A zero count skips memcpy, so out may then be null.
  if (count) std::memcpy(out, p, count);
  return true;
}

std::string_view ByteReader::cString() {
  if (!ok_) return {};
  const uint8_t* begin = data_.data() + pos_;
  const void* nul = std::memchr(begin, 0, data_.size() - pos_);
  if (!nul) {
    fail();
    return {};
  }
  size_t length = static_cast<const uint8_t*>(nul) - begin;
  // The NUL is consumed too: for "ab" then NUL, the view is "ab" and the position moves by 3.
  pos_ += length + 1;
  return {reinterpret_cast<const char*>(begin), length};
}

std::string_view ByteReader::text(size_t count) {
  auto span = bytes(count);
  return {reinterpret_cast<const char*>(span.data()), span.size()};
}

}  // namespace vx
