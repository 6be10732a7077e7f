/*
 * Reads and writes the tail of a packaged executable: a fixed trailer, preceded by the title code,
 * that may point back at an appended block. readTrailer decodes the trailer from a tail alone;
 * parseTrailer adds checks on the block header, which its caller reads from the offset the trailer
 * gives. The builders write the same layout in the order the readers expect.
 */
#include "resources/ExecutableTrailer.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "resources/FileLayer.h"

namespace vx::resources {

namespace {

constexpr char kSignature[8] = {'V', 'X', 'T', 'R', 'A', 'I', 'L', 'R'};
constexpr char kBlockMagic[4] = {'V', 'X', 'E', 'R'};
constexpr uint32_t kTrailerVersion = 1;

struct Trailer {
  bool valid = false;
  uint64_t blockOffset = 0;
  std::string titleCode;
};

Trailer readTrailer(std::span<const uint8_t> tail, uint64_t fileSize) {
  Trailer t;
  // A tail shorter than the trailer, or longer than the file, is rejected; the title must also lie
  // inside the tail, so a tail of exactly 24 bytes accepts only an empty title.
  if (tail.size() < kTrailerSize || fileSize < tail.size()) return t;
  ByteReader r(tail.last(kTrailerSize));
  t.blockOffset = r.u64();
  uint32_t titleLength = r.u32();
  uint32_t version = r.u32();
  auto signature = r.bytes(8);
  if (!r.ok() || std::memcmp(signature.data(), kSignature, 8) != 0) return t;
  if (version != kTrailerVersion || titleLength > kMaxTitleCode ||
      titleLength > tail.size() - kTrailerSize)
    return t;
  auto title = tail.subspan(tail.size() - kTrailerSize - titleLength, titleLength);
  t.titleCode.assign(title.begin(), title.end());
  t.valid = true;
  return t;
}

}  // namespace

AppendedBlock parseTrailer(std::span<const uint8_t> tail, uint64_t fileSize,
                           std::span<const uint8_t> blockHeader) {
  AppendedBlock block;
  block.programSize = fileSize;
  Trailer t = readTrailer(tail, fileSize);
  if (!t.valid) return block;
  block.titleCode = t.titleCode;
  // Even without a usable block, the program part ends before the title and trailer, so later
  // rejections still return this title and size.
  uint64_t trailerStart = fileSize - kTrailerSize - t.titleCode.size();
  block.programSize = trailerStart;
  // A zero offset means no block; the block must start no later than the title and leave room for
  // its 16-byte header.
  if (t.blockOffset == 0 || t.blockOffset > trailerStart ||
      trailerStart - t.blockOffset < kBlockHeaderSize)
    return block;
  ByteReader r(blockHeader);
  auto magic = r.bytes(4);
  uint32_t archiveOffset = r.u32();
  uint32_t screenSaver = r.u32();
  if (!r.ok() || std::memcmp(magic.data(), kBlockMagic, 4) != 0) return block;
  // The embedded archive must start inside the block, before the title and trailer.
  if (archiveOffset < kBlockHeaderSize || archiveOffset > trailerStart - t.blockOffset)
    return block;
  block.present = true;
  block.programSize = t.blockOffset;
  block.blockOffset = t.blockOffset;
  block.archiveBase = t.blockOffset + archiveOffset;
  block.screenSaverWord = screenSaver;
  return block;
}

AppendedBlock readExecutableTrailer(const std::filesystem::path& executable) {
  FileReader file;
  if (!file.open(executable)) return {};
  // At most 88 bytes are read, enough for the longest title plus the trailer; a shorter file is
  // read whole.
  size_t tailSize =
      static_cast<size_t>(std::min<uint64_t>(file.size(), kTrailerSize + kMaxTitleCode));
  std::vector<uint8_t> tail;
  if (!file.readAt(file.size() - tailSize, tail, tailSize)) return {};
  Trailer t = readTrailer(tail, file.size());
  std::vector<uint8_t> header;
  // The trailer is decoded here only to learn where the header is; it is read only when a block is
  // named.
  if (t.valid && t.blockOffset != 0) file.readAt(t.blockOffset, header, kBlockHeaderSize);
  return parseTrailer(tail, file.size(), header);
}

std::vector<uint8_t> readScreenSaverPreview(const std::filesystem::path& executable,
                                            const AppendedBlock& block) {
  // The preview follows the 16-byte header, with the screen-saver word as its length; a range
  // running past the end of the file gives empty.
  if (!block.present || block.screenSaverWord == 0) return {};
  FileReader file;
  std::vector<uint8_t> preview;
  if (!file.open(executable) ||
      !file.readAt(block.blockOffset + kBlockHeaderSize, preview, block.screenSaverWord))
    return {};
  return preview;
}

std::vector<uint8_t> buildAppendedData(uint64_t playerSize, std::span<const uint8_t> archive,
                                       std::string_view titleCode,
                                       std::span<const uint8_t> preview) {
  ByteWriter w;
  w.bytes(kBlockMagic, 4);
  // The archive offset counts from the block start and skips the header and the preview: a
  // 500-byte preview gives 516.
  w.u32(static_cast<uint32_t>(kBlockHeaderSize + preview.size()));
  w.u32(static_cast<uint32_t>(preview.size()));
  w.u32(0);
  w.bytes(preview);
  w.bytes(archive);
  // The title is cut to 64 bytes, because readTrailer rejects longer lengths.
  titleCode = titleCode.substr(0, kMaxTitleCode);
  w.text(titleCode);
  w.u64(playerSize);
  w.u32(static_cast<uint32_t>(titleCode.size()));
  w.u32(kTrailerVersion);
  w.bytes(kSignature, 8);
  return w.take();
}

std::vector<uint8_t> buildTitleTrailer(std::string_view titleCode) {
  ByteWriter w;
  titleCode = titleCode.substr(0, kMaxTitleCode);
  w.text(titleCode);
  // A zero block offset makes parseTrailer report no block while still giving the title, with the
  // program part ending before it.
  w.u64(0);
  w.u32(static_cast<uint32_t>(titleCode.size()));
  w.u32(kTrailerVersion);
  w.bytes(kSignature, 8);
  return w.take();
}

}  // namespace vx::resources
