// The MPEG stream probe of MOVIE_INFO and LAYER_MOVIE_INFO: a pack header
// (00 00 01 BA) followed by the MPEG-1 marker bits 0010 gives 1, by the MPEG-2
// marker bits 01 gives 2; anything else 255.
#pragma once

#include <cstdint>
#include <span>

namespace vx::movie {

inline constexpr int kProbeMpeg1 = 1, kProbeMpeg2 = 2, kProbeOther = 255, kProbeMissing = 0;

int probeMpegStart(std::span<const uint8_t> start);

}  // namespace vx::movie
