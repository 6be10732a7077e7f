// What image loading keeps between loads, one per engine: the libjpeg decoder that
// frame packs (and JPEG loads) reuse instead of setting libjpeg up per picture, and
// the time of the last successful load.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/codecs/Jpeg.h"

namespace vx::images {

class ImageState {
 public:
  // Made on first use and kept.
  codecs::JpegDecoder& jpegDecoder() {
    if (!jpeg_) jpeg_ = std::make_unique<codecs::JpegDecoder>();
    return *jpeg_;
  }
  // The platform clock's milliseconds at the last successful load.
  uint32_t lastLoadTime = 0;

 private:
  std::unique_ptr<codecs::JpegDecoder> jpeg_;
};

}  // namespace vx::images
