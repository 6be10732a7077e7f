#include "resources/codecs/Png.h"

#include <png.h>

#include <cstring>

namespace vx::codecs {

namespace {

constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

// The simplified libpng interface keeps its setjmp handling internal and reports
// failure through return values, which is exactly the boundary we want.
struct ReadImage {
  png_image image{};
  ReadImage() {
    image.version = PNG_IMAGE_VERSION;
  }
  ~ReadImage() { png_image_free(&image); }
  bool begin(std::span<const uint8_t> file) {
    if (file.empty()) return false;
    return png_image_begin_read_from_memory(&image, file.data(), file.size()) != 0;
  }
};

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

std::vector<uint8_t> encodePng(const uint8_t* bgra, int width, int height, int pitch) {
  if (!bgra || width <= 0 || height <= 0 || pitch < width * 4) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, bgra, pitch, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgra, pitch, nullptr)) {
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  png_image_free(&image);
  return out;
}

}  // namespace vx::codecs
