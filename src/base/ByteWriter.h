// Little-endian writer into a growing byte vector: the counterpart of ByteReader
// for every file the engine and its tools write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vx {

class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void u16(uint16_t v);
  void u32(uint32_t v);
  void u64(uint64_t v);
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
  void f64(double v);
  void bytes(std::span<const uint8_t> data);
  void bytes(const void* data, size_t size);
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  // The text followed by a NUL.
  void cString(std::string_view s);
  void zeros(size_t count) { out_.insert(out_.end(), count, 0); }

  // Overwrites a 32-bit value written earlier (for sizes and offsets known later).
  void patchU32(size_t offset, uint32_t v);

  size_t size() const { return out_.size(); }
  const std::vector<uint8_t>& data() const { return out_; }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace vx
