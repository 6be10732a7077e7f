/*
 * Builds and reads container images: magic, version, count, a 1024-entry offset table, then
 * records from byte 4112. The builders write records through a ByteWriter, and appendRecord notes
 * each record's offset in a ContainerHeader. writeCountAndTable then patches the count and table
 * into the finished image. recordAt checks each record against the image before its length is
 * trusted.
 */
#include "save/SaveContainer.h"

#include <cstring>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace vx::save {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'X', 'S', 'D'};

// A record at `offset`: its block number and block, or false when it does not fit.
bool recordAt(std::span<const uint8_t> image, size_t offset, uint32_t& number,
              std::span<const uint8_t>& block) {
  // offset is compared first so image.size() - offset cannot wrap; a record needs room for its
  // 4-byte number and 12-byte header before that header's sizeA can be read.
  if (offset > image.size() || image.size() - offset < 4 + kBlockHeaderBytes) return false;
  ByteReader r(image);
  r.seek(offset);
  number = r.u32();
  const BlockHeader header = readBlockHeader(image.subspan(offset + 4));
  // The block's length is 12 + sizeA from its own header; a sizeA reaching past the image's end
  // rejects the record.
  if (image.size() - offset - 4 < header.length()) return false;
  block = image.subspan(offset + 4, header.length());
  return true;
}

void appendRecord(ByteWriter& w, ContainerHeader& header, int n, std::span<const uint8_t> block) {
  // The table entry points at the number, not the block, and a later record with the same n
  // overwrites it; n must be 1 ... 1024.
  header.table[n - 1] = static_cast<uint32_t>(w.size());
  w.u32(static_cast<uint32_t>(n));
  w.bytes(block);
}

void writeCountAndTable(std::vector<uint8_t>& image, const ContainerHeader& header) {
  ByteWriter w;
  w.u32(header.count);
  w.u32(kTableEntries);
  for (uint32_t entry : header.table) w.u32(entry);
  // Writes 8 + 4 × 1024 = 4104 bytes from offset 8, so the image must already be at least 4112
  // bytes long, which both builders ensure.
  std::memcpy(image.data() + 8, w.data().data(), w.size());
}

// Appends the waiting blocks from 1 to lastBlock in number order, except those
// already placed; returns how many.
uint32_t appendWaiting(ByteWriter& w, ContainerHeader& header, const WaitingBlocks& waiting,
                       int lastBlock, const std::array<bool, kMaxBlock + 1>& placed) {
  uint32_t appended = 0;
  for (int n = 1; n <= lastBlock; ++n) {
    if (!waiting.has(n) || placed[n]) continue;
    appendRecord(w, header, n, waiting.blocks[n]);
    ++appended;
  }
  return appended;
}

}  // namespace

bool WaitingBlocks::any() const {
  for (int n = 1; n <= kMaxBlock; ++n)
    if (!blocks[n].empty()) return true;
  return false;
}

void WaitingBlocks::clear() {
  for (auto& b : blocks) {
    b.clear();
    b.shrink_to_fit();
  }
}

BlockHeader readBlockHeader(std::span<const uint8_t> block) {
  ByteReader r(block);
  BlockHeader h;
  h.kind = r.u8();
  r.u8();
  h.variable = r.u16();
  h.sizeA = r.u32();
  h.sizeB = r.u32();
  return h;
}

void writeBlockHeader(std::span<uint8_t> block, const BlockHeader& header) {
  ByteWriter w;
  w.u8(header.kind);
  w.u8(1);
  w.u16(header.variable);
  w.u32(header.sizeA);
  w.u32(header.sizeB);
  std::memcpy(block.data(), w.data().data(), kBlockHeaderBytes);
}

SaveFailure readContainerHeader(std::span<const uint8_t> image, ContainerHeader& header) {
  ByteReader r(image);
  const auto magic = r.bytes(4);
  if (!r.ok() || std::memcmp(magic.data(), kMagic, 4) != 0)
    return SaveFailure::message(messages::kNotSaveFile);
  const uint32_t version = r.u32();
  if (!r.ok()) return SaveFailure::message(messages::kNotSaveFile);
  if (version != kFormatVersion) return SaveFailure::message(messages::kWrongVersion);
  header.count = r.u32();
  r.u32();  // the table's entry count; always 1024 here
  for (uint32_t& entry : header.table) entry = r.u32();
  if (!r.ok()) return SaveFailure::message(messages::kNotSaveFile);
  return {};
}

SaveFailure findBlock(std::span<const uint8_t> image, int n, std::string_view commandName,
                      std::string_view parameterName, FoundBlock& out) {
  ContainerHeader header;
  if (SaveFailure f = readContainerHeader(image, header)) return f;
  // Numbers outside 1 ... 1024 read as offset 0 and report the block as absent with result 0, like
  // an empty table entry.
  const uint32_t offset = n >= 1 && n <= kMaxBlock ? header.table[n - 1] : 0;
  if (offset == 0)
    return SaveFailure::message(messages::kBlockAbsent,
                                {std::string(commandName), std::string(parameterName)}, 0);
  uint32_t number = 0;
  if (!recordAt(image, offset, number, out.bytes))
    return SaveFailure::message(messages::kNotSaveFile);
  out.header = readBlockHeader(out.bytes);
  return {};
}

std::vector<uint8_t> newContainer(const WaitingBlocks& waiting, int lastBlock) {
  ByteWriter w;
  w.bytes(kMagic, 4);
  w.u32(kFormatVersion);
  // Leaves count and table zero until writeCountAndTable fills them, so records begin at 4112.
  w.zeros(kFirstRecordOffset - 8);
  ContainerHeader header;
  header.count = appendWaiting(w, header, waiting, lastBlock, {});
  std::vector<uint8_t> image = w.take();
  writeCountAndTable(image, header);
  return image;
}

SaveFailure updatedContainer(std::span<const uint8_t> image, const WaitingBlocks& waiting,
                             std::vector<uint8_t>& out) {
  ContainerHeader header;
  if (SaveFailure f = readContainerHeader(image, header)) return f;

  // With old blocks 3 and 5 and waiting blocks 5 and 7, block 5 is present, so the image is
  // rewritten as 3 (old), 5 (new), then 7 appended, with count 2 + 1 = 3; with only 7 waiting it
  // would be appended after the old bytes.
  bool rewrite = false;
  for (int n = 1; n <= kMaxBlock; ++n)
    if (waiting.has(n) && header.table[n - 1] != 0) rewrite = true;

  if (!rewrite) {
    // Append: the old image as it is, the new records after it.
    ByteWriter w;
    w.bytes(image);
    const uint32_t appended = appendWaiting(w, header, waiting, kMaxBlock, {});
    header.count += appended;
    out = w.take();
    writeCountAndTable(out, header);
    return {};
  }

  // Rewrite: the records in file order, a waiting block replacing the record of its
  // number; the table is rebuilt from the records actually found.
  ByteWriter w;
  w.bytes(image.first(kTableOffset));
  w.zeros(kFirstRecordOffset - kTableOffset);
  ContainerHeader next;
  // The count starts from the old header's, not from the records walked, and grows only by the
  // blocks appended at the end.
  next.count = header.count;
  // Waiting blocks that took an old record's place.
  std::array<bool, kMaxBlock + 1> placed{};
  size_t offset = kFirstRecordOffset;
  while (offset < image.size()) {
    uint32_t number = 0;
    std::span<const uint8_t> block;
    // With fewer than 4 bytes left, recordAt rejects the record as damaged.
    if (image.size() - offset >= 4) {
      ByteReader r(image.subspan(offset, 4));
      number = r.u32();
      if (number < 1 || number > kMaxBlock) {
        return SaveFailure::box(texts::kInvalidBlockNumber, "%d",
                                std::to_string(static_cast<int32_t>(number)));
      }
    }
    if (!recordAt(image, offset, number, block))
      return SaveFailure::message(messages::kNotSaveFile);
    const int n = static_cast<int>(number);
    // Only the first record of a waiting number is replaced; later records with that number keep
    // their old bytes, and the table ends up pointing at the last of them.
    if (waiting.has(n) && !placed[n]) {
      appendRecord(w, next, n, waiting.blocks[n]);
      placed[n] = true;
    } else {
      appendRecord(w, next, n, block);
    }
    offset += 4 + block.size();
  }
  next.count += appendWaiting(w, next, waiting, kMaxBlock, placed);
  out = w.take();
  writeCountAndTable(out, next);
  return {};
}

}  // namespace vx::save
