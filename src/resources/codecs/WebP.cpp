/*
 * Wraps libwebp for B, G, R, A pictures. readWebPHeader checks the data and reports its size;
 * decodeWebP reuses it so that the caller's size must match before decoding into the caller's
 * buffer. encodeWebP picks lossy or lossless settings and gathers output in a memory writer,
 * copied to a vector.
 */
#include "resources/codecs/WebP.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>

namespace vx::codecs {

bool readWebPHeader(std::span<const uint8_t> file, int& width, int& height) {
  int w = 0, h = 0;
  if (file.empty() || !WebPGetInfo(file.data(), file.size(), &w, &h) || w <= 0 || h <= 0)
    return false;
  width = w;
  height = h;
  return true;
}

bool decodeWebP(std::span<const uint8_t> file, uint8_t* destination, int width, int height) {
  int w = 0, h = 0;
  // Requiring an exact size match lets width * height * 4 serve as the buffer size; a picture of
  // another size is refused, not clipped.
  if (!destination || !readWebPHeader(file, w, h) || w != width || h != height) return false;
  // For example 100 x 50 gives 20000 bytes in rows of 400.
  size_t size = size_t(width) * height * 4;
  return WebPDecodeBGRAInto(file.data(), file.size(), destination, size, width * 4) != nullptr;
}

std::vector<uint8_t> encodeWebP(const uint8_t* bgra, int width, int height, int pitch, int method,
                                int quality) {
  if (!bgra || width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION ||
      height > WEBP_MAX_DIMENSION || pitch < width * 4)
    return {};
  WebPConfig config;
  if (!WebPConfigInit(&config)) return {};
  config.method = std::clamp(method, 0, 6);
  // In lossless mode libwebp reads quality as effort, not fidelity.
  if (quality < 0) {
    config.lossless = 1;
    config.exact = 1;  // keep the colour of fully transparent pixels
    config.quality = 75;
  } else {
    config.quality = static_cast<float>(std::min(quality, 100));
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return {};
  picture.use_argb = 1;
  picture.width = width;
  picture.height = height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  std::vector<uint8_t> out;
  if (WebPPictureImportBGRA(&picture, bgra, pitch) && WebPEncode(&config, &picture))
    out.assign(writer.mem, writer.mem + writer.size);
  // Freed on both success and failure paths.
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  return out;
}

}  // namespace vx::codecs
