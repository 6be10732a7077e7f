#include "graphics/codecs/GifReader.h"

#include "graphics/LayerSurface.h"

namespace vx::codecs {

// Placeholder until the reader lands: every GIF is refused as damaged.
GifResult decodeGif(std::span<const uint8_t>) {
  GifResult result;
  result.error = GifError::Damaged;
  return result;
}

void drawGifFrame(const GifFrame&, LayerSurface&) {}

}  // namespace vx::codecs
