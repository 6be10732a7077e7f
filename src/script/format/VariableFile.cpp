/*
 * Writes and reads the variable definition table: a signature, a 16-bit count, then per definition
 * its scope, group, owner, number, kind, dimension sizes and one initial value chosen by the kind.
 * The decoder bounds the count by the smallest possible definition before allocating. It checks
 * the reader after each definition, so an error names the definition where reading stopped.
 */
#include "script/format/VariableFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace vx::script::format {

std::vector<uint8_t> encodeVariables(const VariableFile& file) {
  ByteWriter w;
  w.text(kVariablesSignature);
  w.u16(uint16_t(file.definitions.size()));
  for (const auto& d : file.definitions) {
    w.u8(uint8_t(d.scope));
    w.u8(d.group);
    w.u16(d.ownerScript);
    w.u16(d.number);
    w.u8(uint8_t(d.kind));
    w.u8(uint8_t(d.dimensions.size()));
    for (int32_t size : d.dimensions) w.i32(size);
    // Only the initial value matching the kind is stored: 8 bytes for integer and real, a 16-bit
    // length plus bytecode for strings.
    switch (d.kind) {
      case VariableKind::Integer:
        w.i64(d.initialInteger);
        break;
      case VariableKind::Real:
        w.f64(d.initialReal);
        break;
      case VariableKind::String:
        w.u16(uint16_t(d.initialString.size()));
        w.bytes(d.initialString);
        break;
    }
  }
  return w.take();
}

DecodeStatus decodeVariables(std::span<const uint8_t> bytes, VariableFile& out) {
  ByteReader r(bytes);
  r.skip(8);
  uint16_t count = r.u16();
  if (!r.ok()) return DecodeStatus::failure("variables: header too short");
  // The smallest definition (one dimension, an empty text expression) takes 14 bytes.
  if (size_t(count) * 14 > r.remaining())
    return DecodeStatus::failure("variables: " + std::to_string(count) +
                                 " definitions do not fit the file");
  VariableFile file;
  file.definitions.resize(count);
  for (size_t i = 0; i < count; ++i) {
    auto& d = file.definitions[i];
    std::string where = "variables: definition " + std::to_string(i);
    // Scope, group, owner and number are taken as stored; only the kind and the dimension count
    // are checked.
    d.scope = VariableScope(r.u8());
    d.group = r.u8();
    d.ownerScript = r.u16();
    d.number = r.u16();
    d.kind = VariableKind(r.u8());
    uint8_t dims = r.u8();
    // Checked before dims is used, so a truncated file is reported as running past the end rather
    // than as a bad dimension count.
    if (!r.ok()) return DecodeStatus::failure(where + " runs past the end");
    if (dims < 1 || dims > kMaxDimensions)
      return DecodeStatus::failure(where + ": " + std::to_string(dims) + " dimensions");
    d.dimensions.resize(dims);
    for (auto& size : d.dimensions) size = r.i32();
    switch (d.kind) {
      case VariableKind::Integer:
        d.initialInteger = r.i64();
        break;
      case VariableKind::Real:
        d.initialReal = r.f64();
        break;
      case VariableKind::String: {
        auto code = r.bytes(r.u16());
        d.initialString.assign(code.begin(), code.end());
        break;
      }
      default:
        return DecodeStatus::failure(where + ": unknown kind " + std::to_string(int(d.kind)));
    }
    if (!r.ok()) return DecodeStatus::failure(where + " runs past the end");
  }
  out = std::move(file);
  return DecodeStatus::success();
}

}  // namespace vx::script::format
