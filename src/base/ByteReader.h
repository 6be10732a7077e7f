// Bounds-checked little-endian reader over a byte span. Every file parser in the
// engine reads through this class so that no length, count or offset from a file
// can move a read past the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Reads fail softly: a read past the end returns zero (or an empty value), leaves the
// position at the end and sets a sticky failure flag. Parsers read a whole record and
// then check ok() once, which keeps them short without ever trusting the data.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data), size) {}

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }
  std::span<const uint8_t> data() const { return data_; }

  // Moves to an absolute offset; an offset past the end fails.
  bool seek(size_t offset);
  bool skip(size_t count);

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  uint64_t u64();
  int8_t i8() { return static_cast<int8_t>(u8()); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  int64_t i64() { return static_cast<int64_t>(u64()); }
  double f64();
  uint16_t u16be();
  uint32_t u32be();

  // A view of the next count bytes (empty and failed when fewer remain).
  std::span<const uint8_t> bytes(size_t count);
  bool copyTo(void* out, size_t count);
  // A NUL-terminated text; fails when no NUL is found before the end.
  std::string_view cString();
  // A text of fixed length in the data (not NUL-terminated there).
  std::string_view text(size_t count);

  void fail() {
    ok_ = false;
    pos_ = data_.size();
  }

 private:
  bool take(size_t count, const uint8_t*& at);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace vx
