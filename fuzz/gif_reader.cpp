// Fuzzes the GIF reader and the animation canvas: any input ends in frame records that
// agree with their own sizes (then composed one after another) or in a message.
#include <cstdlib>

#include "graphics/codecs/GifCanvas.h"
#include "graphics/codecs/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto result = vx::codecs::decodeGif(std::span(data, size));
  if (!result.ok()) {
    if (result.error != vx::codecs::GifError::Damaged && result.error != vx::codecs::GifError::BadSize)
      std::abort();
    return 0;
  }
  const auto& image = result.image;
  if (image.screenWidth < 1 || image.screenHeight < 1 || image.screenWidth > 8192 ||
      image.screenHeight > 8192 || image.frames.size() > vx::codecs::kGifMaxFrames)
    std::abort();
  for (const auto& frame : image.frames) {
    if (frame.indices.size() != static_cast<size_t>(frame.width) * frame.height) std::abort();
    if (!frame.rowFill.empty() && frame.rowFill.size() != static_cast<size_t>(frame.height))
      std::abort();
    if (frame.height > 0 && (frame.left + frame.width > image.screenWidth ||
                             frame.top + frame.height > image.screenHeight))
      std::abort();
  }
  // Large screens are decoded but not composed, to keep the fuzzer's pace.
  if (static_cast<size_t>(image.screenWidth) * image.screenHeight > (size_t{1} << 20)) return 0;
  vx::codecs::GifCanvas canvas(image);
  for (size_t k = 0; k < image.frames.size(); ++k) canvas.show(k);
  if (!image.frames.empty()) canvas.show(0);
  return 0;
}
