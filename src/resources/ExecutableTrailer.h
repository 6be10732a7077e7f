// The trailer at the very end of a packaged game's executable. It points at the
// appended block ("VXER": embedded pack archive, screen-saver preview) and carries the
// game's title code. An executable without a trailer has no appended data.
//
// Trailer (the last 24 bytes of the file), little-endian:
//   0  8  absolute offset of the appended block in the file (0 = no block)
//   8  4  title code length T (0 ... 64); the T bytes of the title code directly precede
//         the trailer
//   12 4  trailer version (1)
//   16 8  signature "VXTRAILR"
// Appended block, at the block offset:
//   0  4  "VXER"
//   4  4  embedded pack archive offset, relative to the block
//   8  4  screen-saver word: non-zero marks a screen saver and is the preview's size
//   12 4  not read (0)
//   16 -  preview picture (a 24-bit BMP file) when the screen-saver word is non-zero
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::resources {

inline constexpr size_t kTrailerSize = 24;
inline constexpr size_t kMaxTitleCode = 64;
inline constexpr size_t kBlockHeaderSize = 16;

struct AppendedBlock {
  bool present = false;  // packaged mode
  uint64_t blockOffset = 0;
  uint64_t archiveBase = 0;  // absolute offset of the embedded archive
  uint32_t screenSaverWord = 0;
  std::string titleCode;  // may be set even when no block is present
  // Where the program part of the file ends: the block, else the title code and
  // trailer, else the end of the file (bundling cuts an earlier game off here).
  uint64_t programSize = 0;
};

// Reads the trailer and the block header of an executable image held as its tail:
// `tail` are the last bytes of a file of `fileSize` bytes (at least kTrailerSize +
// kMaxTitleCode of them when the file is that long). The block header itself is read
// through `readAt`. A damaged or missing trailer gives "not present".
AppendedBlock parseTrailer(std::span<const uint8_t> tail, uint64_t fileSize,
                           std::span<const uint8_t> blockHeader);

// Reads the trailer of a file on disk.
AppendedBlock readExecutableTrailer(const std::filesystem::path& executable);

// The preview picture bytes of a screen saver (empty when there is none or it does not
// fit in the file).
std::vector<uint8_t> readScreenSaverPreview(const std::filesystem::path& executable,
                                            const AppendedBlock& block);

// Builds what `bundle` appends after the player binary of `playerSize` bytes: the block
// header, the archive, the optional preview, the title code and the trailer.
std::vector<uint8_t> buildAppendedData(uint64_t playerSize, std::span<const uint8_t> archive,
                                       std::string_view titleCode,
                                       std::span<const uint8_t> preview = {});
// Only a trailer (no block) carrying the title code.
std::vector<uint8_t> buildTitleTrailer(std::string_view titleCode);

}  // namespace vx::resources
