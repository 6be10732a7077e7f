// Fuzz target: a window movie's file image opened from memory as the window movie does
// (the bounds-checked input, the container probe, the best video stream and its
// decoder), then every picture decoded and scaled to a small rectangle, with one change
// of size on the way as a resize makes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "movie/MediaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vx::movie;
  auto reader = MediaReader::open(std::span<const uint8_t>(data, size));
  if (!reader) return 0;
  MediaFrame frame;
  // A cap on pictures keeps every input quick; the reader itself always ends.
  for (int n = 0; n < 64 && reader->next(n < 8 ? 24 : 17, n < 8 ? 16 : 9, frame); ++n) {
  }
  return 0;
}
