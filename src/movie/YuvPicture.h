// A decoded YCbCr picture (three planes of any stride and a picture rectangle inside
// them) converted into B, G, R, A rows through the processor's YCbCr row routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "movie/YuvRows.h"

namespace vx::movie {

enum class ChromaLayout : uint8_t { Yuv420, Yuv422, Yuv444 };

struct YuvPlane {
  const uint8_t* data = nullptr;  // the top row
  ptrdiff_t stride = 0;           // bytes from one row to the next one down
};

struct YuvPicture {
  YuvPlane luma, cb, cr;
  ChromaLayout layout = ChromaLayout::Yuv420;
  // The picture inside the coded planes, in luma samples from the top left.
  int x = 0, y = 0, width = 0, height = 0;
};

// Writes picture.height rows of picture.width pixels; row r goes to
// out + r * outPitch, or counted from the bottom when `bottomUp`.
void convertPicture(const YuvRowSet& rows, const YuvPicture& picture, uint8_t* out, size_t outPitch,
                    bool bottomUp = false);

}  // namespace vx::movie
