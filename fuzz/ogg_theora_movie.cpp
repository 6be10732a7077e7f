// Fuzz target: a layer movie's file image given to the video and the audio decoder as
// the layer movie does (the frame buffer resized through the same limits), then
// frames asked for forward, skipping, and after a wrapped clock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "movie/MovieAudioDecoder.h"
#include "movie/MovieVideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vx::movie;
  const std::vector<uint8_t> bytes(data, data + size);
  const MovieByteSource source = memorySource(bytes);
  std::vector<uint8_t> frame;
  std::vector<uint8_t*> rows;
  FrameBufferAccess access;
  access.rowAddress = [&](int row) {
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
  };
  access.resize = [&](int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    if (width > 512 || height > 512) return -1;  // small pictures keep the fuzzer fast
    frame.assign(size_t(width) * size_t(height) * 4, 0);
    rows.clear();
    for (int y = 0; y < height; ++y) rows.push_back(frame.data() + size_t(y) * size_t(width) * 4);
    return 0;
  };
  {
    MovieVideoDecoder video(vx::SimdLevel::Plain);
    video.setVerticalReversal(1);
    if (video.load(source, access, "fuzz").ok()) {
      const uint32_t frames = video.totalFrames();
      for (uint32_t n : {0u, 1u, 3u, 4u, frames / 2, frames - 1, 0u, 2u}) video.decodeFrame(n);
    }
  }
  MovieAudioDecoder audio;
  (void)audio.load(source, "fuzz");
  (void)audio.sampleAt(1000);
  return 0;
}
