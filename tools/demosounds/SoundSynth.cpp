/*
 * Builds sound images from synthesised samples. tone and click fill interleaved 16-bit Samples.
 * pcmWave turns samples into little-endian bytes behind a 44-byte RIFF/WAVE header built by
 * waveImage. oggVorbis pushes samples through libvorbisenc and libogg and collects each finished
 * Ogg page in a byte vector. Every function builds and returns a fresh vector, and oggVorbis
 * creates and clears all of its encoder state within one call.
 */
#include "demosounds/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vx::demosounds {

namespace {

// Writes v lowest byte first, as RIFF requires; e.g. 176400 (0x2B110) becomes 10 B1 02 00.
void putU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

// A canonical 44-byte PCM header followed by the data.
std::vector<uint8_t> waveImage(int channels, int rate, int bits, const uint8_t* data,
                               size_t bytes) {
  std::vector<uint8_t> out(44 + bytes);
  uint8_t* h = out.data();
  std::memcpy(h, "RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus the
  // data.
  putU32(h + 4, static_cast<uint32_t>(36 + bytes));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  // The fmt chunk is 16 bytes long, and format tag 1 marks uncompressed PCM.
  putU32(h + 16, 16);
  putU16(h + 20, 1);
  putU16(h + 22, static_cast<uint16_t>(channels));
  putU32(h + 24, static_cast<uint32_t>(rate));
  // Byte rate and block align; for stereo 16-bit at 44100 Hz these are 176400 and 4.
  putU32(h + 28, static_cast<uint32_t>(rate * channels * bits / 8));
  putU16(h + 32, static_cast<uint16_t>(channels * bits / 8));
  putU16(h + 34, static_cast<uint16_t>(bits));
  std::memcpy(h + 36, "data", 4);
  putU32(h + 40, static_cast<uint32_t>(bytes));
  // Skips the copy for empty data, whose pointer may be null.
  if (bytes) std::memcpy(h + 44, data, bytes);
  return out;
}

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Samples tone(int channels, int rate, int ms, double hz, double amplitude) {
  Samples s{channels, rate, {}};
  // Frames are samples per channel; 500 ms at 44100 Hz gives 22050.
  const int frames = rate * ms / 1000;
  // The fade lasts 5 ms of frames (220 at 44100 Hz), at least 1 so the divisions below never
  // divide by zero.
  const int edge = std::max(1, rate / 200);
  s.data.resize(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // The envelope is 0 at the first and last frame and ramps linearly to 1 over edge frames, so
    // the sound starts and stops at silence.
    const double envelope = std::min({1.0, double(i) / edge, double(frames - 1 - i) / edge});
    for (int c = 0; c < channels; ++c) {
      // Each further channel is half the base pitch higher; at 220 Hz channel 0 plays 220 Hz and
      // channel 1 plays 330 Hz.
      const double pitch = hz * (1.0 + 0.5 * c);
      const double v = amplitude * envelope * std::sin(2.0 * M_PI * pitch * i / rate);
      // Scales to the int16 range; an amplitude of at most 1 keeps the product within ±32767.
      s.data[size_t(i) * channels + c] = static_cast<int16_t>(std::lrint(v * 32767.0));
    }
  }
  return s;
}

Samples click(int rate, int ms) {
  Samples s{1, rate, {}};
  const int frames = rate * ms / 1000;
  // The fixed seed makes every run produce the same click.
  uint32_t noise = 12345;
  for (int i = 0; i < frames; ++i) {
    // This is a linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    noise = noise * 1103515245u + 12345u;
    // The decay falls from 1 at the first frame to about e^-8 near the last.
    const double decay = std::exp(-8.0 * i / frames);
    // Bits 16 to 30 of the state give 0..32767, which is recentred to -16384..16383, scaled to
    // [-1, 1), then reduced to 0.6 of full scale.
    const double v = decay * (static_cast<int>((noise >> 16) & 0x7FFF) - 16384) / 16384.0 * 0.6;
    s.data.push_back(static_cast<int16_t>(std::lrint(v * 32767.0)));
  }
  return s;
}

std::vector<uint8_t> pcmWave(const Samples& s) {
  // Uses two bytes per sample, low byte first; the uint16_t cast shifts the two's-complement bit
  // pattern rather than a negative value.
  std::vector<uint8_t> bytes(s.data.size() * 2);
  for (size_t i = 0; i < s.data.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(s.data[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s.data[i]) >> 8);
  }
  return waveImage(s.channels, s.rate, 16, bytes.data(), bytes.size());
}

std::vector<uint8_t> pcm8Wave(int rate, const std::vector<uint8_t>& bytes) {
  return waveImage(1, rate, 8, bytes.data(), bytes.size());
}

std::vector<uint8_t> oggVorbis(const Samples& s, float quality) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Returns an empty vector when the encoder rejects the channel count, rate or quality.
  if (vorbis_encode_init_vbr(&info, s.channels, s.rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x5645);  // any serial number
  ogg_packet header, headerComment, headerCode;
  // Vorbis needs its three header packets first; flushing puts them on pages of their own so the
  // audio begins on a new page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Vorbis counts frames, each holding one value per channel.
  const size_t frames = s.data.size() / size_t(s.channels);
  constexpr size_t kChunk = 1024;
  size_t at = 0;
  bool done = false;
  while (!done) {
    // Feeds at most 1024 frames per pass; n reaches 0 once every frame has been fed.
    const size_t n = std::min(kChunk, frames - at);
    if (n == 0) {
      // Writing 0 frames marks the end of input, so the encoder emits its final packets and the
      // end-of-stream page.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      // Deinterleaves into per-channel float buffers, scaling int16 values to [-1, 1).
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c)
          buffer[c][i] = s.data[(at + i) * size_t(s.channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    // Drains every block the encoder has ready. Each block is analysed and passed through bitrate
    // management, its packets go into the stream, and full pages are appended to out.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          // The end-of-stream page ends the outer loop.
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    // If input has ended but no end-of-stream page came out in this pass, flushes whatever the
    // stream still holds and stops.
    if (n == 0 && !done) {
      while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
      done = true;
    }
  }
  // Clears the state in reverse order of setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vx::demosounds
