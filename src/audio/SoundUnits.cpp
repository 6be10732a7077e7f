/*
 * Plain arithmetic from script settings to mixer units, with no state.
 */
#include "audio/SoundUnits.h"

#include <algorithm>
#include <cmath>

namespace vx::audio {

int32_t attenuationOf(int64_t volume) {
  if (volume <= 0) return kSilentAttenuation;
  // Example: volume 128 gives 4000 × log10(0.5) ≈ -1204.1, truncated to -1204; above 256 the
  // result is clamped to 0.
  const double db = 4000.0 * std::log10(static_cast<double>(volume) / 256.0);
  const double truncated = std::trunc(db);
  return static_cast<int32_t>(std::clamp(truncated, double{kSilentAttenuation}, 0.0));
}

int32_t panUnitsOf(int32_t pan) {
  if (pan < 0 || pan > 512) return 0;
  // Pan 128 and 384 both use side level 128, giving -1204 and +1204; 0 and 512 use side 0, giving
  // -10,000 and +10,000.
  const int32_t side = pan <= 256 ? pan : 512 - pan;
  const int32_t units = attenuationOf(side);
  return pan > 256 ? -units : units;
}

uint32_t playbackRateOf(int32_t frequency, uint32_t rate) {
  if (frequency < 0 || frequency > 512) frequency = 256;
  const int64_t half = rate / 2;
  // Rate 44,100: frequency 0 gives 22,050 and 512 gives 66,150.
  return static_cast<uint32_t>(int64_t{rate} + ((int64_t{frequency} - 256) * half) / 256);
}

float gainOf(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kSilentAttenuation) return 0.0f;
  if (hundredthsOfDecibel >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace vx::audio
