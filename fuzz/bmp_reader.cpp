// Fuzzes the BMP reader: any input ends in an image of the size it claims or a message.
#include <cstdlib>

#include "graphics/codecs/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto result = vx::codecs::decodeBmp(std::span(data, size));
  if (result.ok() && result.image.pixels.size() !=
                         static_cast<size_t>(result.image.width) * result.image.height * 4)
    std::abort();
  return 0;
}
