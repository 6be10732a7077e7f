#include "support/GoldenPng.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace vx::test {

namespace {
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
}  // namespace

bool writePng(const std::string& path, const uint8_t* bgra, int width, int height, size_t pitch) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  for (int y = 0; y < height; ++y) png_write_row(png, bgra + pitch * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool readPng(const std::string& path, BgraImage& image) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA ||
      png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_bgr(png);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string compareWithGolden(const std::string& relative, const uint8_t* bgra, int width,
                              int height, size_t pitch) {
  const std::string golden = std::string(VX_SOURCE_DIR) + "/tests/" + relative;
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    return writePng(golden, bgra, width, height, pitch) ? "" : "cannot write " + golden;
  }
  BgraImage expected;
  if (!readPng(golden, expected)) return "missing golden " + golden + " (VX_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream why;
  if (expected.width != width || expected.height != height) {
    why << "size " << width << "x" << height << " != golden " << expected.width << "x" << expected.height;
  } else {
    for (int y = 0; y < height && why.tellp() == 0; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* a = bgra + pitch * y + x * 4;
        const uint8_t* e = expected.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
        if (std::memcmp(a, e, 4) != 0) {
          why << "pixel " << x << "," << y << " differs from golden " << relative;
          break;
        }
      }
  }
  if (why.tellp() != 0) {
    const std::string actual = std::string(VX_BINARY_DIR) + "/" +
                               std::filesystem::path(relative).stem().string() + ".actual.png";
    writePng(actual, bgra, width, height, pitch);
    why << " (actual written to " << actual << ")";
  }
  return why.str();
}

}  // namespace vx::test
