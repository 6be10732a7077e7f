/*
 * Classifies an MPEG stream by the marker bits after its pack header.
 */
#include "movie/MovieProbe.h"

namespace vx::movie {

int probeMpegStart(std::span<const uint8_t> start) {
  // Fewer than five bytes count as other.
  if (start.size() < 5 || start[0] != 0x00 || start[1] != 0x00 || start[2] != 0x01 ||
      start[3] != 0xBA)
    return kProbeOther;
  if ((start[4] & 0xF0) == 0x20) return kProbeMpeg1;
  if ((start[4] & 0xC0) == 0x40) return kProbeMpeg2;
  return kProbeOther;
}

}  // namespace vx::movie
