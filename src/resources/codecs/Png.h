// PNG reading and writing from memory through the linked libpng. libpng reports errors
// by long jumps; those stay inside Png.cpp and come out as status values here.
// Pixels are B, G, R, A, rows top first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx::codecs {

// Header statuses the image loader maps onto its messages.
constexpr int kPngOk = 0;
constexpr int kPngUnreadable = 101;
constexpr int kPngTooLarge = 102;

struct PngHeader {
  int width = 0;
  int height = 0;
  bool noAlpha = false;  // the file carries no alpha channel and no transparency chunk
};

struct PngImage {
  int width = 0;
  int height = 0;
  bool noAlpha = false;
  std::vector<uint8_t> pixels;  // width * 4 bytes per row
};

// Reads only the header; returns kPngOk, kPngUnreadable or kPngTooLarge (a picture
// of more than 2^28 pixels or a side above 65535). A header whose IDAT chunks are too
// short to hold the claimed picture at deflate's best ratio is unreadable, so that
// nobody sizes a buffer from a header the data cannot back.
int readPngHeader(std::span<const uint8_t> file, PngHeader& header);
// Decodes into destination rows of `pitch` bytes (at least width * 4); the picture
// must have the size the header gave. Returns false on damaged data.
bool decodePngInto(std::span<const uint8_t> file, uint8_t* destination, int pitch);
bool decodePng(std::span<const uint8_t> file, PngImage& image);

struct PngWriteOptions {
  bool hasAlpha = true;  // RGBA; false writes RGB and drops the fourth byte
  int level = 6;         // zlib compression level 0 ... 9 (clamped)
};

// Writes a PNG of 8 bits per channel. Empty on failure.
std::vector<uint8_t> encodePng(const uint8_t* bgra, int width, int height, int pitch,
                               const PngWriteOptions& options = {});

}  // namespace vx::codecs
