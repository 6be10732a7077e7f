/*
 * Implements the link blocks' record format and word access. readRecords walks a data block with a
 * ByteReader, checking each length against the bytes that remain before taking any. writeRecords
 * lays the same records out with a ByteWriter. loadWord and storeWord give acquire/release atomic
 * access to control-block words that the other process reads and writes at the same time.
 */
#include "devtools/CompilerLinkBlock.h"

#include <atomic>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "messages/MessageNumbers.h"

namespace vx::devtools::link {

namespace {

// Messages count records from 1, so index 0 is reported as record 1.
Failure damaged(std::string what, size_t record) {
  return Failure(msg::kCompilerDataDamaged,
                 {"record " + std::to_string(record + 1) + ": " + std::move(what)});
}

}  // namespace

uint32_t announcedDataBytes(uint32_t stored) {
  return stored == 0 ? 16 : stored;
}

Result<std::vector<resources::NamedBytes>> readRecords(std::span<const uint8_t> block,
                                                       uint32_t count) {
  if (count > kMaxFiles)
    return Failure(
        msg::kCompilerDataDamaged,
        {std::to_string(count) + " files announced (at most " + std::to_string(kMaxFiles) + ")"});
  // Every record takes at least 9 bytes (two lengths and a NUL), so the block proves
  // how many it can hold before anything is reserved.
  if (uint64_t{count} * 9 > block.size())
    return Failure(msg::kCompilerDataDamaged, {std::to_string(count) + " files announced in " +
                                               std::to_string(block.size()) + " bytes"});
  // Reserving only after both count checks bounds the allocation by the block: 200,000 records are
  // accepted only from a block of at least 1,800,000 bytes.
  std::vector<resources::NamedBytes> files;
  files.reserve(count);
  ByteReader in(block);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t nameLength = in.u32();
    // ok() is asked right after each u32, so a short read is never taken as a length.
    if (!in.ok()) return damaged("the name length runs past the block", i);
    if (nameLength == 0) return damaged("a name length of 0 (the NUL counts)", i);
    // The length is compared with the bytes that remain before text() is called, so the name view
    // never reaches past the block.
    if (nameLength > in.remaining())
      return damaged("a name of " + std::to_string(nameLength) + " bytes runs past the block", i);
    std::string_view name = in.text(nameLength);
    // back() is valid because the length is at least 1; for example, a length of 6 for "a.bin"
    // leaves five name bytes once the NUL is removed.
    if (name.back() != '\0') return damaged("the name does not end in NUL", i);
    name.remove_suffix(1);
    if (name.empty()) return damaged("an empty name", i);
    if (name.find('\0') != std::string_view::npos) return damaged("a NUL inside the name", i);
    const uint32_t dataLength = in.u32();
    if (!in.ok()) return damaged("the data length runs past the block", i);
    if (dataLength > in.remaining())
      return damaged("data of " + std::to_string(dataLength) + " bytes runs past the block", i);
    std::span<const uint8_t> data = in.bytes(dataLength);
    // The name and the data are copied, so the returned files do not point into the block.
    files.push_back({std::string(name), std::vector<uint8_t>(data.begin(), data.end())});
  }
  return files;
}

std::vector<uint8_t> writeRecords(std::span<const resources::NamedBytes> files) {
  ByteWriter out;
  for (const auto& file : files) {
    // The stored length counts the NUL written after the name, as readRecords requires; both sizes
    // are narrowed to 32 bits.
    out.u32(static_cast<uint32_t>(file.name.size() + 1));
    out.bytes(file.name.data(), file.name.size());
    out.u8(0);
    out.u32(static_cast<uint32_t>(file.bytes.size()));
    out.bytes(file.bytes.data(), file.bytes.size());
  }
  return out.take();
}

uint32_t loadWord(const uint8_t* block, size_t offset) {
  // The words sit at multiples of 4 in a page-aligned mapping.
  auto* word = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(block + offset));
  // The acquire load makes what the other side wrote before its release store of this word visible
  // to the reads that follow.
  return std::atomic_ref<uint32_t>(*word).load(std::memory_order_acquire);
}

void storeWord(uint8_t* block, size_t offset, uint32_t value) {
  auto* word = reinterpret_cast<uint32_t*>(block + offset);
  // The release store publishes every earlier write to the block together with this word.
  std::atomic_ref<uint32_t>(*word).store(value, std::memory_order_release);
}

}  // namespace vx::devtools::link
