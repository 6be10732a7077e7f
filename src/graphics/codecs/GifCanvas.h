// Composes the frames of a GIF animation the way viewers show them: a canvas of the
// logical screen's size that starts fully transparent, each frame painted over what the
// previous ones left (its transparent index lets the canvas show through), and each
// frame's disposal applied before the next one is painted: 0 and 1 (and undefined
// values) keep it, 2 clears its rectangle to transparent, 3 puts back what was under it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/codecs/GifReader.h"

namespace vx::codecs {

class GifCanvas {
 public:
  // The image must outlive the canvas.
  explicit GifCanvas(const GifImage& image);

  int width() const { return width_; }
  int height() const { return height_; }
  size_t pitch() const { return static_cast<size_t>(width_) * 4; }
  // B, G, R, A rows top first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Shows the canvas after frame record `index` (clamped to the last one). Moving
  // forward continues from the current state; moving back starts again from the empty
  // canvas.
  void show(size_t index);
  // The frame record shown last; npos before the first.
  static constexpr size_t npos = static_cast<size_t>(-1);
  size_t shown() const { return shown_; }

 private:
  void advance();
  void copyRect(const GifFrame& frame, std::vector<uint8_t>& store, bool toCanvas);

  const GifImage& image_;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> saved_;  // what lay under the shown frame when it restores it
  size_t shown_ = npos;
};

}  // namespace vx::codecs
