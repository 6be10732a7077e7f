// BMP decoding as a short chain of validated steps: file header, info header, size,
// pixel format, channel masks, palette, pixel rows. Each step reads only through a
// bounds-checked ByteReader and fails with the message the loader reports; the output
// buffer is allocated only after every size and offset has been checked against the file.
#include "graphics/codecs/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "base/ByteReader.h"

namespace vx::codecs {
namespace {

// File header, 14 bytes at offset 0:
//   0  "BM"       magic; anything else (OS/2 arrays "BA", icons...) is not a bitmap we read
//   2  u32 size   whole file size; writers get it wrong, so it is ignored
//   6  u16 x2     reserved, ignored
//   10 u32 offset where the pixel rows start (a palette may be followed by a gap)
constexpr size_t kFileHeaderSize = 14;
// The smallest offset the loader has always accepted; anything lower cannot reach past
// the file header.
constexpr uint32_t kMinimumPixelOffset = 11;

// Info header sizes we understand. 12 is the OS/2 1.x core header (16-bit width and
// height, 3-byte palette entries); 16 and 64 are OS/2 2.x headers whose compression codes
// mean other things than Windows', so only uncompressed data is read from them; 40 is the
// Windows info header; 52 and 56 add the RGB and RGBA masks inside the header; 108 (V4)
// and 124 (V5) add colour-space data we do not need.
constexpr std::array<uint32_t, 8> kKnownHeaderSizes = {12, 16, 40, 52, 56, 64, 108, 124};

enum Compression : uint32_t {
  kRgb = 0,
  kBitfields = 3,
  kAlphaBitfields = 6,
};

// The fields of any info header, widened to one shape. Layout of the Windows header
// (offsets from its start; OS/2 2.x and V4/V5 share the first 40 bytes):
//   0  u32 header size   which of the layouts follows
//   4  i32 width         pixels per row; must be positive
//   8  i32 height        rows; positive = bottom-up, negative = top-down (refused)
//   12 u16 planes        always 1 in a valid file
//   14 u16 bit count     1, 4, 8, 24 and 32 are read here
//   16 u32 compression   0 = plain rows; 3/6 = channel masks (32-bit only)
//   20 u32 image size    often 0 or wrong; ignored, the row length is computed
//   24 i32 x2            pixels per metre, ignored
//   32 u32 colours used  palette entries (0 = 2^bit count)
//   36 u32 important     ignored
//   40 u32 x3/x4         red, green, blue (and alpha) masks in 52/56/V4/V5 headers
// The OS/2 1.x header is: u32 size, u16 width, u16 height, u16 planes, u16 bit count.
struct InfoHeader {
  uint32_t size = 0;
  int64_t width = 0;
  int64_t height = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = kRgb;
  uint32_t coloursUsed = 0;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
  bool masksInHeader = false;
  size_t paletteEntrySize = 4;
};

// One channel mask as a shift. Only byte-wide channels are read: those are the layouts
// writers actually produce (B,G,R,A in any byte order); odd widths such as 10-10-10-2 or
// 7-1-8-7 have no single agreed conversion to eight bits and are refused.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;

  uint8_t extract(uint32_t pixel) const {
    return mask == 0 ? 0 : static_cast<uint8_t>((pixel & mask) >> shift);
  }
};

bool makeChannel(uint32_t mask, Channel& channel) {
  channel = {};
  if (mask == 0) return true;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  return (mask >> channel.shift) == 0xffu;
}

class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> data) : file(data), reader(data) {}

  std::span<const uint8_t> file;
  ByteReader reader;
  uint32_t pixelOffset = 0;
  InfoHeader header;
  std::array<Channel, 4> channels;
  std::vector<std::array<uint8_t, 4>> palette;
  size_t paletteStart = 0;
  BmpImage image;

  BmpError readFileHeader() {
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
      return BmpError::NotBitmap;
    reader.seek(10);
    pixelOffset = reader.u32();
    if (pixelOffset < kMinimumPixelOffset) return BmpError::BadLayout;
    return BmpError::None;
  }

  BmpError readInfoHeader() {
    header.size = reader.u32();
    if (!reader.ok() ||
        std::find(kKnownHeaderSizes.begin(), kKnownHeaderSizes.end(), header.size) ==
            kKnownHeaderSizes.end() ||
        reader.remaining() < header.size - 4)
      return BmpError::NotBitmap;
    if (header.size == 12) {
      header.width = reader.u16();
      header.height = reader.u16();
      header.planes = reader.u16();
      header.bitCount = reader.u16();
      header.paletteEntrySize = 3;
    } else {
      header.width = reader.i32();
      header.height = reader.i32();
      header.planes = reader.u16();
      header.bitCount = reader.u16();
      if (header.size >= 20) header.compression = reader.u32();
      if (header.size >= 36) {
        reader.skip(12);
        header.coloursUsed = reader.u32();
      }
      if (header.size >= 52 && header.size != 64) {
        reader.seek(kFileHeaderSize + 40);
        size_t count = header.size >= 56 ? 4 : 3;
        for (size_t i = 0; i < count; ++i) header.masks[i] = reader.u32();
        header.masksInHeader = true;
      }
    }
    paletteStart = kFileHeaderSize + header.size;
    return reader.ok() ? BmpError::None : BmpError::NotBitmap;
  }

  BmpError checkSize() {
    if (header.width <= 0 || header.height == 0) return BmpError::BadSize;
    if (header.width > kBmpMaxSide || header.height > kBmpMaxSide) return BmpError::BadSize;
    if (header.height < 0) return BmpError::TopDown;
    return BmpError::None;
  }

  // Which bit depths and compressions we read. Run-length and other compressed data,
  // 2/16/64-bit pixels and the OS/2 2.x compression codes are refused.
  BmpError checkFormat() {
    if (header.planes != 1) return BmpError::Unsupported;
    switch (header.bitCount) {
      case 1:
      case 4:
      case 8:
      case 24:
        return header.compression == kRgb ? BmpError::None : BmpError::Unsupported;
      case 32: {
        bool os2 = header.size == 16 || header.size == 64;
        if (header.compression == kRgb) return BmpError::None;
        if (os2) return BmpError::Unsupported;
        return header.compression == kBitfields || header.compression == kAlphaBitfields
                   ? BmpError::None
                   : BmpError::Unsupported;
      }
      default:
        return BmpError::Unsupported;
    }
  }

  // 32-bit channel masks. Plain 32-bit rows are B, G, R and a fourth byte taken as
  // alpha; mask files name their own byte order (channels must not overlap), either
  // inside the header or, for the 40-byte header, in 12 (16 with alpha) bytes right
  // after it, before the palette.
  BmpError readMasks() {
    if (header.bitCount != 32) return BmpError::None;
    std::array<uint32_t, 4> masks = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u};
    if (header.compression != kRgb) {
      if (header.masksInHeader) {
        masks = header.masks;
        if (header.size < 56 && header.compression == kAlphaBitfields) return BmpError::Unsupported;
      } else {
        reader.seek(paletteStart);
        size_t count = header.compression == kAlphaBitfields ? 4 : 3;
        masks = {};
        for (size_t i = 0; i < count; ++i) masks[i] = reader.u32();
        if (!reader.ok()) return BmpError::BadLayout;
        paletteStart += count * 4;
      }
    }
    uint32_t seen = 0;
    for (size_t i = 0; i < 4; ++i) {
      if (!makeChannel(masks[i], channels[i]) || (seen & masks[i]) != 0)
        return BmpError::Unsupported;
      seen |= masks[i];
    }
    if (channels[0].mask == 0 || channels[1].mask == 0 || channels[2].mask == 0)
      return BmpError::Unsupported;
    return BmpError::None;
  }

  // The palette follows the headers (and masks). A count larger than the file holds is
  // refused before anything is read; entries past 2^bit count are never indexable and are
  // skipped. Entries become opaque.
  BmpError readPalette() {
    if (header.bitCount > 8) return BmpError::None;
    uint64_t limit = uint64_t{1} << header.bitCount;
    uint64_t declared = header.coloursUsed != 0 ? header.coloursUsed : limit;
    if (paletteStart + declared * header.paletteEntrySize > file.size()) return BmpError::BadLayout;
    reader.seek(paletteStart);
    size_t used = static_cast<size_t>(std::min(declared, limit));
    palette.resize(used);
    for (auto& entry : palette) {
      auto bytes = reader.bytes(header.paletteEntrySize);
      if (!reader.ok()) return BmpError::BadLayout;
      entry = {bytes[0], bytes[1], bytes[2], 255};
    }
    return BmpError::None;
  }

  BmpError readPixels() {
    const uint64_t width = static_cast<uint64_t>(header.width);
    const uint64_t height = static_cast<uint64_t>(header.height);
    const uint64_t stride = (width * header.bitCount + 31) / 32 * 4;
    // Pixels may follow a gap after the palette, but never overlap the headers or masks.
    if (pixelOffset < paletteStart) return BmpError::BadLayout;
    if (pixelOffset > file.size() || stride * height > file.size() - pixelOffset)
      return BmpError::BadLayout;

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(width * height * 4, 0);
    bool anyAlpha = false;
    for (uint64_t row = 0; row < height; ++row) {
      // Rows are stored bottom-up.
      const uint8_t* in = file.data() + pixelOffset + (height - 1 - row) * stride;
      uint8_t* out = image.pixels.data() + row * width * 4;
      for (uint64_t x = 0; x < width; ++x, out += 4) {
        if (header.bitCount <= 8) {
          const uint64_t bit = x * header.bitCount;
          const unsigned shift = 8 - header.bitCount - (bit % 8);
          const unsigned index = (in[bit / 8] >> shift) & ((1u << header.bitCount) - 1);
          if (index >= palette.size()) return BmpError::Unsupported;
          std::copy(palette[index].begin(), palette[index].end(), out);
        } else if (header.bitCount == 24) {
          out[0] = in[x * 3];
          out[1] = in[x * 3 + 1];
          out[2] = in[x * 3 + 2];
          out[3] = 255;
        } else {
          const uint8_t* p = in + x * 4;
          uint32_t pixel = p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
          out[0] = channels[2].extract(pixel);
          out[1] = channels[1].extract(pixel);
          out[2] = channels[0].extract(pixel);
          out[3] = channels[3].extract(pixel);
          anyAlpha |= out[3] != 0;
        }
      }
    }
    // A 32-bit file whose fourth bytes are all zero is the ordinary no-alpha layout
    // (the byte is padding), so it is shown opaque rather than fully transparent.
    if (header.bitCount == 32 && !anyAlpha) {
      for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    image.hasAlpha = header.bitCount == 32 && anyAlpha;
    return BmpError::None;
  }
};

}  // namespace

BmpResult decodeBmp(std::span<const uint8_t> file) {
  // The steps in file order; each may only read what the earlier ones validated.
  using Step = BmpError (Decoder::*)();
  static constexpr Step kSteps[] = {
      &Decoder::readFileHeader, &Decoder::readInfoHeader, &Decoder::checkSize,
      &Decoder::checkFormat,    &Decoder::readMasks,      &Decoder::readPalette,
      &Decoder::readPixels,
  };
  Decoder decoder(file);
  BmpResult result;
  for (Step step : kSteps) {
    result.error = (decoder.*step)();
    if (result.error != BmpError::None) return result;
  }
  result.image = std::move(decoder.image);
  return result;
}

}  // namespace vx::codecs
