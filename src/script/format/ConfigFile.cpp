/*
 * Serializes the game configuration as one fixed run of fields and reads it back: signature and
 * padding, screen size, one-byte options widened to 32-bit words, the two extension tables, more
 * options, a zero word and a length-prefixed title. Encoder and decoder must list the fields in
 * the same order, since nothing in the data marks where one field ends. Decoding fills a local
 * copy and replaces out only when the reader reports no overrun.
 */
#include "script/format/ConfigFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace vx::script::format {

// Options stored as a 32-bit word of which the player reads the low byte.
static void writeByteWord(ByteWriter& w, uint8_t v) {
  w.u32(v);
}
static uint8_t readByteWord(ByteReader& r) {
  return uint8_t(r.u32());
}

std::vector<uint8_t> encodeGameConfig(const GameConfigFile& c) {
  ByteWriter w;
  w.text(kConfigSignature);
  w.zeros(8);
  w.i32(c.width);
  w.i32(c.height);
  writeByteWord(w, c.windowShown);
  w.bytes(c.imageExtensions.data(), c.imageExtensions.size());
  w.bytes(c.soundExtensions.data(), c.soundExtensions.size());
  w.i32(c.frameThread);
  writeByteWord(w, c.debugMode);
  writeByteWord(w, c.soundMode);
  writeByteWord(w, c.resizable);
  writeByteWord(w, c.frameStyle);
  w.i32(c.reserved60);
  writeByteWord(w, c.sourceOrder);
  writeByteWord(w, c.sourceOrder2);
  w.u32(0);
  w.u16(uint16_t(c.title.size()));
  w.text(c.title);
  return w.take();
}

DecodeStatus decodeGameConfig(std::span<const uint8_t> bytes, GameConfigFile& out) {
  ByteReader r(bytes);
  GameConfigFile c;
  // Skips the 8 signature bytes and the 8 zero bytes the encoder writes, accepting any values
  // there.
  r.skip(16);
  c.width = r.i32();
  c.height = r.i32();
  c.windowShown = readByteWord(r);
  r.copyTo(c.imageExtensions.data(), c.imageExtensions.size());
  r.copyTo(c.soundExtensions.data(), c.soundExtensions.size());
  c.frameThread = r.i32();
  c.debugMode = readByteWord(r);
  c.soundMode = readByteWord(r);
  c.resizable = readByteWord(r);
  c.frameStyle = readByteWord(r);
  c.reserved60 = r.i32();
  c.sourceOrder = readByteWord(r);
  c.sourceOrder2 = readByteWord(r);
  r.skip(4);
  uint16_t titleLength = r.u16();
  c.title = std::string(r.text(titleLength));
  if (!r.ok()) return DecodeStatus::failure("configuration: file too short");
  out = std::move(c);
  return DecodeStatus::success();
}

}  // namespace vx::script::format
