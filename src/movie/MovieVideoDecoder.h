// The video decoder of a layer movie (the theoralib_m_* part of the movie library's
// contract) over libtheora, with a decoding worker.
//
// Threads: the owner (the main thread) calls everything here. One worker thread per
// loaded decoder reads the file through the byte source, decodes and converts frames
// into B, G, R, A pictures of its own, and publishes one at a time. decodeFrame(n)
// takes the published picture when it is frame n and copies it into the owner's frame
// buffer; otherwise it asks for n and waits for it (the worker goes straight on to n,
// converting only n). After each delivery the worker decodes the next frame ahead, so
// at an even pace the owner only copies a picture that is ready. Only the published
// slot and the request are shared, under one mutex; the frame buffer is touched by the
// owner alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "graphics/CpuFeatures.h"
#include "messages/Failure.h"
#include "movie/MovieByteSource.h"

namespace vx::movie {

class TheoraStream;

// The frame buffer callbacks: the address of one row, and a resize to the picture
// size that returns 0, or -1 (after its own message) when it refuses.
struct FrameBufferAccess {
  std::function<uint8_t*(int row)> rowAddress;
  std::function<int(int width, int height)> resize;
};

class MovieVideoDecoder {
 public:
  explicit MovieVideoDecoder(SimdLevel level);
  ~MovieVideoDecoder();
  MovieVideoDecoder(const MovieVideoDecoder&) = delete;
  MovieVideoDecoder& operator=(const MovieVideoDecoder&) = delete;

  // 1: rows top first (the order a layer needs); 0: bottom first.
  void setVerticalReversal(int reversal) { topFirst_ = reversal != 0; }
  // Reads the headers, resizes the frame buffer to the picture, counts the frames and
  // starts the worker. On a failure nothing stays loaded and totalFrames() is 0: the
  // failure names a damaged file (104010), or is empty when the resize refused.
  Status load(MovieByteSource source, FrameBufferAccess frameBuffer, std::string_view name);
  uint32_t totalFrames() const { return totalFrames_; }
  // 1 when the frame buffer now holds frame `frame` (0 when it already did, or the
  // frame cannot be decoded).
  int decodeFrame(uint32_t frame);

 private:
  void work();
  void publish(uint32_t frame);

  SimdLevel level_;
  bool topFirst_ = false;
  MovieByteSource source_;
  FrameBufferAccess frameBuffer_;
  std::unique_ptr<TheoraStream> stream_;
  uint32_t totalFrames_ = 0;
  int width_ = 0, height_ = 0;
  std::optional<uint32_t> delivered_;
  // The owner's copy of the last picture taken.
  std::vector<uint8_t> taken_;

  std::mutex lock_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::optional<uint32_t> request_;    // the frame the owner wants next
  std::optional<uint32_t> published_;  // the frame in `ready_`, until taken
  std::optional<uint32_t> produced_;   // the last frame the worker converted
  std::optional<uint32_t> reachable_;  // frames from here on cannot be decoded
  std::vector<uint8_t> ready_;
  std::thread worker_;
};

}  // namespace vx::movie
