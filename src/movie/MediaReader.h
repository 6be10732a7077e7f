// A window movie's container and video stream opened with FFmpeg from the file's bytes
// in memory (any format libavformat knows: MPEG-1/2, MPEG-4, Matroska/WebM, AVI, Ogg...).
// Reads go through a custom I/O context that checks every position against the buffer,
// so a damaged file ends in fewer frames or an open failure, never a read outside it.
//
// Threads: one reader is used by one thread at a time (the window movie's worker after
// opening); the bytes must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vx::movie {

// One decoded picture, converted to B, G, R, A rows (pitch width × 4) at the size the
// reader was asked for, and its time from the start of the stream.
struct MediaFrame {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  int64_t startMs = 0;
  int64_t endMs = 0;  // when the next picture is due
};

class MediaReader {
 public:
  // Pictures larger than this are refused by the decoder (no allocation for them).
  static constexpr int64_t kMaxSourcePixels = int64_t{4096} * 4096;
  // Converted pictures are at most this size a side.
  static constexpr int kMaxOutputSide = 4096;

  // Opens the container and its best video stream. Fails when the bytes are not a
  // container FFmpeg reads, there is no video stream, or no decoder for it (null).
  static std::unique_ptr<MediaReader> open(std::span<const uint8_t> bytes);
  ~MediaReader();
  MediaReader(const MediaReader&) = delete;
  MediaReader& operator=(const MediaReader&) = delete;

  int sourceWidth() const;
  int sourceHeight() const;
  // The next picture scaled to width × height (clamped to 1 ... kMaxOutputSide);
  // false at the end of the stream or when the rest cannot be decoded.
  bool next(int width, int height, MediaFrame& out);

 private:
  struct State;
  explicit MediaReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vx::movie
