// A tiny window movie made at test time: MPEG-1 video (an elementary stream, which
// libavformat reads by probing) of solid-colour frames at 25 per second, encoded with
// libavcodec's own MPEG-1 encoder, every frame a key frame.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vx::movie::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// `colourOf(n)` gives frame n's colour.
inline std::vector<uint8_t> encodeTestMovie(int width, int height, int frames,
                                            const std::function<Rgb(int)>& colourOf) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  EXPECT_NE(codec, nullptr);
  if (!codec) return out;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = width;
  c->height = height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = {1, 25};
  c->framerate = {25, 1};
  c->gop_size = 1;
  c->max_b_frames = 0;
  c->bit_rate = 2'000'000;
  EXPECT_EQ(avcodec_open2(c, codec, nullptr), 0);
  AVFrame* f = av_frame_alloc();
  f->format = c->pix_fmt;
  f->width = width;
  f->height = height;
  EXPECT_EQ(av_frame_get_buffer(f, 0), 0);
  AVPacket* p = av_packet_alloc();
  const auto drain = [&] {
    while (avcodec_receive_packet(c, p) == 0) {
      out.insert(out.end(), p->data, p->data + p->size);
      av_packet_unref(p);
    }
  };
  for (int n = 0; n < frames; ++n) {
    EXPECT_EQ(av_frame_make_writable(f), 0);
    const Rgb k = colourOf(n);
    // BT.601 studio range.
    const int y = (66 * k.r + 129 * k.g + 25 * k.b + 128) / 256 + 16;
    const int cb = (-38 * k.r - 74 * k.g + 112 * k.b + 128) / 256 + 128;
    const int cr = (112 * k.r - 94 * k.g - 18 * k.b + 128) / 256 + 128;
    for (int row = 0; row < height; ++row)
      std::fill_n(f->data[0] + row * f->linesize[0], width, uint8_t(y));
    for (int row = 0; row < (height + 1) / 2; ++row) {
      std::fill_n(f->data[1] + row * f->linesize[1], (width + 1) / 2, uint8_t(cb));
      std::fill_n(f->data[2] + row * f->linesize[2], (width + 1) / 2, uint8_t(cr));
    }
    f->pts = n;
    EXPECT_EQ(avcodec_send_frame(c, f), 0);
    drain();
  }
  avcodec_send_frame(c, nullptr);
  drain();
  av_packet_free(&p);
  av_frame_free(&f);
  avcodec_free_context(&c);
  return out;
}

}  // namespace vx::movie::testing
