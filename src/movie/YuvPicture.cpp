#include "movie/YuvPicture.h"

namespace vx::movie {

void convertPicture(const YuvRowSet& rows, const YuvPicture& picture, uint8_t* out, size_t outPitch,
                    bool bottomUp) {
  const bool halfWidth = picture.layout != ChromaLayout::Yuv444;
  const int verticalShift = picture.layout == ChromaLayout::Yuv420 ? 1 : 0;
  const int horizontalShift = halfWidth ? 1 : 0;
  const int chromaX = picture.x >> horizontalShift;
  // A picture that starts on the second pixel of a chroma pair takes its first pixel
  // alone, so the row routines always start on a pair.
  const bool oddStart = halfWidth && (picture.x & 1) != 0 && picture.width > 0;
  for (int r = 0; r < picture.height; ++r) {
    const int lumaRow = picture.y + r;
    const int chromaRow = lumaRow >> verticalShift;
    const uint8_t* y = picture.luma.data + lumaRow * picture.luma.stride + picture.x;
    const uint8_t* cb = picture.cb.data + chromaRow * picture.cb.stride + chromaX;
    const uint8_t* cr = picture.cr.data + chromaRow * picture.cr.stride + chromaX;
    const int outRow = bottomUp ? picture.height - 1 - r : r;
    uint8_t* o = out + static_cast<size_t>(outRow) * outPitch;
    int width = picture.width;
    if (oddStart) {
      yuvPixel(o, *y, *cb, *cr);
      ++y, ++cb, ++cr, o += 4, --width;
    }
    (halfWidth ? rows.halfChroma : rows.fullChroma)(o, y, cb, cr, width);
  }
}

}  // namespace vx::movie
