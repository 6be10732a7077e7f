// Conversions from the script's 0...256 volume, 0...512 pan and 0...512 frequency
// settings to the units the mixer's buffers take: attenuation in hundredths of a
// decibel (-10,000 ... 0), pan in hundredths of a decibel taken off one side
// (-10,000 left ... +10,000 right), and a playback rate in frames per second.
#pragma once

#include <cstdint>

namespace vx::audio {

constexpr int32_t kSilentAttenuation = -10000;

// 0 gives -10,000; otherwise 4,000 x log10(v / 256) truncated toward zero and kept
// within -10,000 ... 0.
int32_t attenuationOf(int64_t volume);
// Outside 0 ... 512: centre. Otherwise the attenuation of the side level, negated
// right of centre.
int32_t panUnitsOf(int32_t pan);
// Outside 0 ... 512: the file's own rate; 0 is half speed and 512 one and a half.
uint32_t playbackRateOf(int32_t frequency, uint32_t rate);

// Linear gain of an attenuation in hundredths of a decibel (0 for -10,000).
float gainOf(int32_t hundredthsOfDecibel);

}  // namespace vx::audio
