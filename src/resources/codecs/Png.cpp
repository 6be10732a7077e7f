#include "resources/codecs/Png.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vx::codecs {

namespace {

constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

// The simplified libpng interface keeps its setjmp handling internal and reports
// failure through return values, which is exactly the boundary we want.
struct ReadImage {
  png_image image{};
  ReadImage() { image.version = PNG_IMAGE_VERSION; }
  ~ReadImage() { png_image_free(&image); }
  bool begin(std::span<const uint8_t> file) {
    if (file.empty()) return false;
    return png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0;
  }
};

// Deflate cannot do better than 1032 bytes out per byte in: a 258-byte match costs at
// least two bits. The zlib stream spread over the IDAT chunks must therefore hold at
// least the filtered rows' size / 1032 bytes for the header's size to be possible.
constexpr uint64_t kDeflateBestRatio = 1032;
constexpr size_t kSignatureBytes = 8;

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The bytes of the filtered rows of a non-interlaced picture (interlacing only adds
// filter bytes), or 0 for a colour type libpng would refuse anyway.
uint64_t filteredBytes(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
  static constexpr uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  if (colourType >= 7 || kChannels[colourType] == 0) return 0;
  const uint64_t rowBits = uint64_t{width} * depth * kChannels[colourType];
  return uint64_t{height} * (1 + (rowBits + 7) / 8);
}

// True when the IDAT chunks (which must lie inside the file) hold enough bytes for
// the picture the IHDR claims. libpng has read the IHDR before this is asked.
bool dataCanHoldPicture(std::span<const uint8_t> file) {
  constexpr size_t kIhdrFields = kSignatureBytes + 8;
  if (file.size() < kIhdrFields + 10) return false;
  const uint8_t* ihdr = file.data() + kIhdrFields;
  const uint64_t needed =
      filteredBytes(bigEndian32(ihdr), bigEndian32(ihdr + 4), ihdr[8], ihdr[9]) / kDeflateBestRatio;
  uint64_t held = 0;
  for (size_t at = kSignatureBytes; file.size() - at >= 12;) {
    const uint64_t length = bigEndian32(file.data() + at);
    if (length > file.size() - at - 12) break;  // a chunk running past the end counts for nothing
    if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) held += length;
    at += 12 + length;
  }
  return held >= needed && held > 0;
}

bool tooLarge(const png_image& image) {
  return image.width > kMaxSide || image.height > kMaxSide ||
         uint64_t{image.width} * image.height > kMaxPixels;
}

}  // namespace

int readPngHeader(std::span<const uint8_t> file, PngHeader& header) {
  ReadImage r;
  if (!r.begin(file)) return kPngUnreadable;
  if (r.image.width == 0 || r.image.height == 0) return kPngUnreadable;
  if (tooLarge(r.image)) return kPngTooLarge;
  if (!dataCanHoldPicture(file)) return kPngUnreadable;
  header.width = static_cast<int>(r.image.width);
  header.height = static_cast<int>(r.image.height);
  header.noAlpha = (r.image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
  return kPngOk;
}

bool decodePngInto(std::span<const uint8_t> file, uint8_t* destination, int pitch) {
  ReadImage r;
  if (!r.begin(file) || tooLarge(r.image) || r.image.width == 0) return false;
  if (pitch < static_cast<int>(r.image.width) * 4) return false;
  r.image.format = PNG_FORMAT_BGRA;
  return png_image_finish_read(&r.image, nullptr, destination, pitch, nullptr) != 0;
}

bool decodePng(std::span<const uint8_t> file, PngImage& image) {
  PngHeader header;
  if (readPngHeader(file, header) != kPngOk) return false;
  std::vector<uint8_t> pixels(size_t(header.width) * header.height * 4);
  if (!decodePngInto(file, pixels.data(), header.width * 4)) return false;
  image.width = header.width;
  image.height = header.height;
  image.noAlpha = header.noAlpha;
  image.pixels = std::move(pixels);
  return true;
}

namespace {

// The encoder's output: a malloc'd block grown by the write callback. Plain C data, so
// that libpng's long jump out of a failed write leaves nothing to destroy but itself.
struct PngOutput {
  unsigned char* data;
  size_t size;
  size_t capacity;
  bool failed;
};

void appendOutput(png_structp png, png_bytep bytes, png_size_t count) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (out->failed) return;
  if (out->size + count > out->capacity) {
    size_t larger = std::max(out->capacity * 2, out->size + count + 4096);
    auto* grown = static_cast<unsigned char*>(std::realloc(out->data, larger));
    if (!grown) {
      out->failed = true;
      png_error(png, "out of memory");
    }
    out->data = grown;
    out->capacity = larger;
  }
  std::memcpy(out->data + out->size, bytes, count);
  out->size += count;
}

void flushNothing(png_structp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// The one step that runs under libpng's setjmp; see PngOutput.
bool writePngRows(png_structp png, png_infop info, PngOutput* out, const uint8_t* bgra, int width,
                  int height, int pitch, const PngWriteOptions* options) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendOutput, flushNothing);
  png_set_compression_level(png, options->level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               options->hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The surface rows go in as they are: B, G, R order swapped by libpng, and the
  // fourth byte dropped when the picture is written without alpha.
  png_set_bgr(png);
  if (!options->hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(bgra + static_cast<size_t>(pitch) * y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const uint8_t* bgra, int width, int height, int pitch,
                               const PngWriteOptions& options) {
  if (!bgra || width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxSide ||
      static_cast<uint32_t>(height) > PNG_UINT_31_MAX || pitch < width * 4)
    return {};
  PngWriteOptions checked = options;
  checked.level = std::clamp(options.level, 0, 9);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  PngOutput out{};
  const bool ok = writePngRows(png, info, &out, bgra, width, height, pitch, &checked);
  png_destroy_write_struct(&png, &info);
  std::vector<uint8_t> result;
  if (ok && !out.failed) result.assign(out.data, out.data + out.size);
  std::free(out.data);
  return result;
}

}  // namespace vx::codecs
