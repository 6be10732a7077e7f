// The engine's own compressed picture, ".vcg": a 56-byte header and the B, G, R, A
// pixels (rows top first) packed as two parts, each by itself, so that two workers can
// unpack them at once. Reading and writing live together because they are one format.
//
// Header (little-endian 32-bit words):
//   0  "VCG" and a zero byte          16  method: 0 stored, 1 zlib, 2 block, 3 WebP
//   4  width (1 ... 8192)             32  unpacked size of part 1   36  packed size
//   8  height (1 ... 8192)            48  unpacked size of part 2   52  packed size
//   12, 20-31, 40-47  unused (0)      56  packed part 1, then packed part 2 at once
// Part 1 unpacks to the start of the pixels and part 2 directly after part 1's bytes.
// Method 0 ignores the part fields: width x height x 4 bytes follow the header.
//
// Nothing in a header is trusted: every size is checked against the file and against
// width x height x 4 before a byte is read or written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {
class WorkerPool;
}

namespace vx::images {

inline constexpr size_t kVcgHeaderBytes = 56;
inline constexpr uint32_t kVcgMaxSide = 8192;

enum class VcgMethod : uint32_t { Stored = 0, Zlib = 1, Block = 2, WebP = 3 };
inline constexpr uint32_t kVcgMethodCount = 4;

struct VcgPart {
  uint32_t unpacked = 0;
  uint32_t packed = 0;
};

struct VcgHeader {
  bool magicOk = false;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t method = 0;
  std::array<VcgPart, 2> parts{};

  uint64_t pixelBytes() const { return uint64_t{width} * height * 4; }
  bool sizeAllowed() const {
    return width >= 1 && height >= 1 && width <= kVcgMaxSide && height <= kVcgMaxSide;
  }
};

// False when the file is too short to hold a header (the fields are then unread).
bool readVcgHeader(std::span<const uint8_t> file, VcgHeader& header);

// Which part could not be unpacked: 0 none, 1 or 2. A header whose part sizes do not
// fit the file or the picture fails on the part that does not fit.
struct VcgUnpackResult {
  int failedPart = 0;
  bool ok() const { return failedPart == 0; }
};

// Whether the file can back the header before any pixel buffer is sized from it: the
// parts lie inside the file and the picture, and no part claims more unpacked bytes
// than its method can make from its packed bytes. Fails on the part that does not fit.
VcgUnpackResult checkVcgLayout(const VcgHeader& header, std::span<const uint8_t> file);

// Unpacks the pixels of a header that passed sizeAllowed() into `pixels` (exactly
// header.pixelBytes() bytes are writable). With a pool of more than one worker, parts
// 1 and 2 run on workers 0 and 1 while the caller waits; otherwise one after the other
// on the calling thread. Bytes a part does not produce are left as they were.
VcgUnpackResult unpackVcg(const VcgHeader& header, std::span<const uint8_t> file, uint8_t* pixels,
                          WorkerPool* pool);

// Writes a .vcg of the B, G, R, A pixels (rows of `pitch` bytes). The rows are split
// into an upper and a lower part of nearly equal height. WebP parts are lossless, so
// every method restores the exact pixels. Empty on failure (size out of range).
std::vector<uint8_t> encodeVcg(const uint8_t* bgra, int width, int height, size_t pitch,
                               VcgMethod method);

}  // namespace vx::images
