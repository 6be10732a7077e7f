// Synthesised sounds for the demo game, the tests and the benchmarks: PCM WAV images
// and Ogg Vorbis images encoded with libvorbisenc, made from plain sample arrays.
#pragma once

#include <cstdint>
#include <vector>

namespace vx::demosounds {

// Interleaved signed 16-bit samples.
struct Samples {
  int channels = 2;
  int rate = 44100;
  std::vector<int16_t> data;
};

// A tone of `ms` milliseconds: each channel a sine of its own pitch, with a short
// fade at both ends so loops do not click.
Samples tone(int channels, int rate, int ms, double hz, double amplitude = 0.3);
// A short percussive click (decaying noise burst).
Samples click(int rate, int ms);

std::vector<uint8_t> pcmWave(const Samples& s);
// 8-bit unsigned mono PCM WAV of the given bytes.
std::vector<uint8_t> pcm8Wave(int rate, const std::vector<uint8_t>& bytes);
// An Ogg Vorbis image (variable bit rate at `quality`, -0.1 ... 1.0); empty on failure.
std::vector<uint8_t> oggVorbis(const Samples& s, float quality = 0.1f);

}  // namespace vx::demosounds
