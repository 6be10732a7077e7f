/*
 * Replays GIF frames onto one canvas in order. show() clears the canvas when asked for an earlier
 * frame, then calls advance() once per step. Each advance() first undoes the frame shown last,
 * according to its disposal, and then paints the next frame over the canvas. Before a frame with
 * disposal 3 is painted, the canvas under its rectangle is copied into saved_, and the next
 * advance() writes that copy back. clipToCanvas gives the save and the restore the same clamped
 * rectangle, so the stored bytes match the area they return to.
 */
#include "graphics/codecs/GifCanvas.h"

#include <algorithm>
#include <cstring>

namespace vx::codecs {
namespace {

struct CanvasRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  size_t rowBytes() const { return static_cast<size_t>(right - left) * 4; }
  bool empty() const { return right <= left || bottom <= top; }
};

// The sums are taken in 64 bits so left + width cannot overflow int. A frame at left 8000 with
// width 500 on an 8192-wide canvas gets right 8192. A frame starting past the edge gets left ==
// right, an empty rectangle.
CanvasRect clipToCanvas(const GifFrame& frame, int width, int height) {
  CanvasRect rect;
  rect.left = static_cast<int>(std::clamp<int64_t>(frame.left, 0, width));
  rect.top = static_cast<int>(std::clamp<int64_t>(frame.top, 0, height));
  rect.right = static_cast<int>(std::clamp<int64_t>(int64_t{frame.left} + frame.width, 0, width));
  rect.bottom = static_cast<int>(std::clamp<int64_t>(int64_t{frame.top} + frame.height, 0, height));
  return rect;
}

}  // namespace

GifCanvas::GifCanvas(const GifImage& image)
    : image_(image),
      width_(std::max(image.screenWidth, 0)),
      height_(std::max(image.screenHeight, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

void GifCanvas::show(size_t index) {
  if (image_.frames.empty()) return;
  index = std::min(index, image_.frames.size() - 1);
  // Disposal only undoes one step, so an earlier frame is reached by clearing to the empty canvas
  // and replaying from frame 0. Asking again for the frame already shown changes nothing.
  if (shown_ != npos && index < shown_) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shown_ = npos;
  }
  while (shown_ == npos || shown_ < index) advance();
}

void GifCanvas::advance() {
  if (shown_ != npos) {
    const GifFrame& previous = image_.frames[shown_];
    if (previous.disposal == 2) {
      const CanvasRect rect = clipToCanvas(previous, width_, height_);
      if (!rect.empty())
        for (int y = rect.top; y < rect.bottom; ++y)
          std::memset(pixels_.data() + y * pitch() + static_cast<size_t>(rect.left) * 4, 0,
                      rect.rowBytes());
    } else if (previous.disposal == 3) {
      copyRect(previous, saved_, true);
    }
  }
  // Starting from npos, the first step shows frame 0.
  shown_ = shown_ == npos ? 0 : shown_ + 1;
  const GifFrame& frame = image_.frames[shown_];
  // The area under a restoring frame must be copied before it is painted, because the next
  // advance() puts it back.
  if (frame.disposal == 3) copyRect(frame, saved_, false);
  paintGifFrame(frame, pixels_.data(), width_, height_, pitch(), GifPaint::KeepUnderTransparent);
}

// Copies the frame's rectangle from the canvas into `store` or back.
void GifCanvas::copyRect(const GifFrame& frame, std::vector<uint8_t>& store, bool toCanvas) {
  const CanvasRect rect = clipToCanvas(frame, width_, height_);
  if (rect.empty()) return;
  const size_t rowBytes = rect.rowBytes();
  if (!toCanvas) store.resize(rowBytes * static_cast<size_t>(rect.bottom - rect.top));
  // A restore without a matching save, where store is smaller than the rectangle, leaves the
  // canvas unchanged.
  if (store.size() < rowBytes * static_cast<size_t>(rect.bottom - rect.top)) return;
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint8_t* canvasRow = pixels_.data() + y * pitch() + static_cast<size_t>(rect.left) * 4;
    uint8_t* storeRow = store.data() + static_cast<size_t>(y - rect.top) * rowBytes;
    if (toCanvas)
      std::memcpy(canvasRow, storeRow, rowBytes);
    else
      std::memcpy(storeRow, canvasRow, rowBytes);
  }
}

}  // namespace vx::codecs
