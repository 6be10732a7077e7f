/*
 * Builds the command table file from the program's own command table and converts it to and from
 * bytes. The layout is the signature, the command count as i32 and four zero bytes. Each command
 * follows as a C string name and a parameter-count byte, and each parameter as a name, a kind byte
 * and a range byte. After the commands come the error texts as C strings and then the raw key
 * table. decodeCommandTable writes out only when the whole file has been read.
 */
#include "script/format/CommandTableFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "script/CommandTable.h"

namespace vx::script::format {

CommandTableFile commandTableFileFromTable() {
  CommandTableFile file;
  for (const auto& declared : commandTable()) {
    CommandTableFile::Command command;
    command.name = std::string(declared.name);
    // Parameters are placed by their number, so positions between declared numbers keep
    // default-constructed entries.
    command.params.resize(declared.declaredCount());
    for (const auto& p : declared.params)
      command.params[p.number] = {std::string(p.name), uint8_t(p.kind), p.range};
    file.commands.push_back(std::move(command));
  }
  for (size_t e = 0; e < file.errorTexts.size(); ++e)
    file.errorTexts[e] = std::string(fileErrorTexts()[e]);
  file.keyTable = keyNameTable();
  return file;
}

std::vector<uint8_t> encodeCommandTable(const CommandTableFile& file) {
  ByteWriter w;
  w.text(kCommandTableSignature);
  w.i32(int32_t(file.commands.size()));
  w.u32(0);
  for (const auto& c : file.commands) {
    w.cString(c.name);
    w.u8(uint8_t(c.params.size()));
    for (const auto& p : c.params) {
      w.cString(p.name);
      w.u8(p.kind);
      w.u8(p.range);
    }
  }
  for (const auto& t : file.errorTexts) w.cString(t);
  w.bytes(file.keyTable.data(), file.keyTable.size());
  return w.take();
}

DecodeStatus decodeCommandTable(std::span<const uint8_t> bytes, CommandTableFile& out) {
  ByteReader r(bytes);
  // The first eight bytes are skipped without being compared to the signature.
  r.skip(8);
  int32_t count = r.i32();
  r.skip(4);
  if (!r.ok()) return DecodeStatus::failure("command table: header too short");
  // Each command needs at least two bytes, which bounds the count by the data.
  if (count < 0 || size_t(count) > r.remaining() / 2)
    return DecodeStatus::failure("command table: command count " + std::to_string(count) +
                                 " does not fit the file");
  CommandTableFile file;
  file.commands.resize(size_t(count));
  for (auto& c : file.commands) {
    c.name = std::string(r.cString());
    // The count is a single byte, so a command has at most 255 parameters.
    c.params.resize(r.u8());
    for (auto& p : c.params) {
      p.name = std::string(r.cString());
      p.kind = r.u8();
      p.range = r.u8();
    }
    // The reader is checked after every command, so the error can name the command's index.
    if (!r.ok())
      return DecodeStatus::failure("command table: command " +
                                   std::to_string(&c - file.commands.data()) +
                                   " runs past the end");
  }
  for (auto& t : file.errorTexts) t = std::string(r.cString());
  r.copyTo(file.keyTable.data(), file.keyTable.size());
  if (!r.ok()) return DecodeStatus::failure("command table: error texts or key table cut short");
  // On any failure out is left untouched.
  out = std::move(file);
  return DecodeStatus::success();
}

}  // namespace vx::script::format
