// A layer's picture in a save block (kind 1, zlib level 9). Uncompressed form: u32
// 1680 (the size of the layer record that follows), u32 pixel bytes, the 1,680-byte
// record of which only the width (u32 at 136) and height (u32 at 140) are read back,
// then the displayed pixels (B, G, R, A, rows top first).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Platform.h"
#include "save/SaveContainer.h"
#include "save/SaveFailure.h"

namespace vx::save {

inline constexpr uint32_t kLayerRecordBytes = 1680;
inline constexpr size_t kRecordWidthOffset = 136;
inline constexpr size_t kRecordHeightOffset = 140;

SaveFailure captureLayerImage(const platform::PictureView& picture, std::vector<uint8_t>& block);

struct StoredImage {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint8_t> data;        // the whole uncompressed form
  std::span<const uint8_t> pixels;  // width * 4 * height bytes inside data (when they fit)
  // Whether any stored pixel is less than opaque. A restored layer draws with alpha
  // exactly when this holds, so that it looks as it did when it was saved.
  bool hasAlpha() const;
};
// Decompresses the block: the zlib box on damaged data, 108110 when the first word is
// not 1680 or the pixels the record announces are not all there. A width above the
// surface limit is left to the caller (it reports the size box).
SaveFailure readLayerImage(const FoundBlock& block, StoredImage& out);

}  // namespace vx::save
