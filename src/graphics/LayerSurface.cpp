/*
 * Allocates, copies and fills layer pixel buffers. When a buffer cannot be made, it fills in a
 * Failure with either box text plus a message number, or a message number with its arguments.
 */
#include "graphics/LayerSurface.h"

#include <new>

#include "base/ShiftJis.h"
#include "messages/MessageFormat.h"
#include "messages/MessageNumbers.h"

namespace vx {

std::string surfaceTooLargeText(int width, int height) {
  const std::string format = sjis::fromUtf8("ＣＧサイズが大きすぎます。X=%d, Y=%d").value_or("");
  const MessageArg args[] = {int64_t{width}, int64_t{height}};
  return formatMessage(format, args);
}

std::unique_ptr<LayerSurface> LayerSurface::allocate(int width, int height, std::string_view name,
                                                     Failure* failure) {
  // Only the width is checked against the limit, but the box text reports both sizes.
  if (width > kMaxWidth) {
    if (failure) {
      failure->boxText = surfaceTooLargeText(width, height);
      failure->message = msg::kOutOfMemory;
    }
    return nullptr;
  }
  // Negative sizes and sizes whose byte count cannot be held are memory failures.
  const int64_t w = width < 0 ? -1 : width, h = height < 0 ? -1 : height;
  const int64_t bytes = w * 4 * (h + 1) + 4;
  std::unique_ptr<uint8_t[]> pixels;
  // Heights from 2^29 upward are refused. The nothrow new returns null instead of throwing, and
  // the trailing () zeroes the whole block.
  if (w >= 0 && h >= 0 && h < (int64_t{1} << 31) / 4)
    pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
  if (!pixels) {
    if (failure) {
      failure->message = msg::kOutOfMemoryReading;
      failure->args = {std::string(name), int64_t{width}, int64_t{height}};
    }
    return nullptr;
  }
  return std::unique_ptr<LayerSurface>(new LayerSurface(width, height, std::move(pixels)));
}

std::unique_ptr<LayerSurface> LayerSurface::copyOf(const LayerSurface& other, Failure* failure) {
  auto copy = allocate(other.width_, other.height_, "", failure);
  // Only pixelBytes are copied, so the spare bytes stay zero from allocate.
  if (copy) std::memcpy(copy->data(), other.data(), other.pixelBytes());
  return copy;
}

void LayerSurface::fill(uint32_t argbValue) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setArgb(x, y, argbValue);
}

void LayerSurface::normaliseTransparent() {
  uint8_t* p = data();
  for (size_t i = 0, n = static_cast<size_t>(width_) * height_; i < n; ++i, p += 4)
    if (p[3] == 0) p[0] = p[1] = p[2] = 0x80;
}

}  // namespace vx
