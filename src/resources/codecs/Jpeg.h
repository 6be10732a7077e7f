// JPEG reading and writing from memory through the linked libjpeg-turbo. libjpeg
// reports errors by calling an exit routine; ours long-jumps back into Jpeg.cpp, so a
// damaged stream comes out here as a false result and never ends the process.
// Pixels are B, G, R, A, rows top first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vx::codecs {

struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;  // 1 grey, 3 colour (others are refused by the decoder)
};

// What a decode writes into the B, G, R, A destination, and what an encode reads.
enum class JpegPlanes : uint8_t {
  Colour,  // B, G, R from the picture (grey repeated), A = 255
  Alpha,   // only the A bytes, from the picture's grey (luminance) values
};

// A decoder whose libjpeg state is made once and reused for every picture (frame packs
// show one picture after another). Not thread-safe; one picture at a time.
class JpegDecoder {
 public:
  JpegDecoder();
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Reads the header of a picture held in memory; false when it is not a JPEG we read.
  // The bytes must stay alive until decode() or the next start().
  bool start(std::span<const uint8_t> file, JpegInfo& info);
  // Begins the output of the started picture and decodes its first row, which proves
  // that the data holds a picture of the claimed size: call it before allocating the
  // destination. False when the data ends (or is damaged) before that row.
  bool readFirstRow(JpegPlanes planes);
  // Decodes the started picture into rows of `pitch` bytes (reading the first row
  // now unless readFirstRow() did, with the same planes). Only the part that lies
  // inside width x height is written (a picture of another size is clipped), so the
  // destination is never overrun. False on damaged data.
  bool decode(JpegPlanes planes, uint8_t* destination, size_t pitch, int width, int height);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One-shot helpers.
bool readJpegInfo(std::span<const uint8_t> file, JpegInfo& info);

// Baseline JPEG of the B, G, R pixels (Colour: three components, RGB) or of the alpha
// bytes (Alpha: one grey component), quality 1 ... 100. Empty on failure.
std::vector<uint8_t> encodeJpeg(const uint8_t* bgra, int width, int height, size_t pitch,
                                int quality, JpegPlanes planes = JpegPlanes::Colour);

}  // namespace vx::codecs
