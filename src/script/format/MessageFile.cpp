/*
 * Writes and reads the message catalogue: a signature, an entry count, a zero word, then each
 * entry's number and NUL-terminated text. The decoder caps the count at kMaxMessageEntries before
 * allocating, and it replaces out only when every entry was read.
 */
#include "script/format/MessageFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace vx::script::format {

std::vector<uint8_t> encodeMessages(const MessageFile& file) {
  ByteWriter w;
  w.text(kMessagesSignature);
  w.i32(int32_t(file.entries.size()));
  w.u32(0);
  for (const auto& e : file.entries) {
    w.i32(e.number);
    w.cString(e.text);
  }
  return w.take();
}

DecodeStatus decodeMessages(std::span<const uint8_t> bytes, MessageFile& out) {
  ByteReader r(bytes);
  r.skip(8);
  int32_t count = r.i32();
  r.skip(4);
  if (!r.ok()) return DecodeStatus::failure("message catalogue: header too short");
  if (count < 0 || size_t(count) > kMaxMessageEntries)
    return DecodeStatus::failure("message catalogue: entry count " + std::to_string(count) +
                                 " outside 0 ... 256");
  MessageFile file;
  file.entries.resize(size_t(count));
  for (auto& e : file.entries) {
    e.number = r.i32();
    // Each text runs to its NUL; numbers are neither range-checked nor required to be unique.
    e.text = std::string(r.cString());
  }
  if (!r.ok()) return DecodeStatus::failure("message catalogue: entries run past the end");
  out = std::move(file);
  return DecodeStatus::success();
}

}  // namespace vx::script::format
