// The Theora video stream of an Ogg file: header parsing, frame counting and
// frame-by-frame decoding with libtheora, from a movie byte source.
//
// States: opened (headers read, nothing large allocated) -> decoding (after
// startDecoding, which refuses coded frames beyond kMaxCodedSide before libtheora
// allocates its reference frames) -> ended. A header may claim any size up to a
// million pixels a side; nothing is allocated for it until the caller accepted the
// picture size and the coded size passed the limit.
#pragma once

#include <theora/theoradec.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "messages/Failure.h"
#include "movie/OggPackets.h"
#include "movie/YuvPicture.h"

namespace vx::movie {

struct TheoraFormat {
  int codedWidth = 0, codedHeight = 0;  // the planes libtheora decodes (multiples of 16)
  int pictureX = 0, pictureY = 0;       // from the top left of the coded frame
  int pictureWidth = 0, pictureHeight = 0;
  ChromaLayout layout = ChromaLayout::Yuv420;
  uint32_t rateNumerator = 0, rateDenominator = 0;
};

class TheoraStream {
 public:
  // Coded planes beyond these are refused: a layer is at most 8192 pixels wide, and
  // the area allows a 4096 x 4096 picture (a header proves no size by itself, and
  // libtheora keeps three frames of the coded size).
  static constexpr int kMaxCodedSide = 8192 + 16;
  static constexpr int64_t kMaxCodedArea = int64_t{4096 + 16} * (4096 + 16);

  // Reads the three headers of the file's first Theora stream. A failure (message
  // 104010 with `name`) when there is none, or its headers are damaged.
  static Result<std::unique_ptr<TheoraStream>> open(const MovieByteSource& source,
                                                    std::string_view name);
  ~TheoraStream();
  TheoraStream(const TheoraStream&) = delete;
  TheoraStream& operator=(const TheoraStream&) = delete;

  const TheoraFormat& format() const { return format_; }
  // The number of frames: one per data packet (a 0-byte packet repeats a frame).
  // Reads the whole stream once; decoding is not disturbed.
  uint32_t countFrames();

  Status startDecoding();
  // Decodes the next frame. With `picture`, fills it with the decoded planes (valid
  // until the next call). False at the end of the stream.
  bool decodeNext(YuvPicture* picture);
  // The frame the next decodeNext gives.
  uint32_t nextFrame() const { return nextFrame_; }
  // Back to the first frame (the decoder is made anew: frames depend on earlier ones).
  Status rewind();

 private:
  TheoraStream(const MovieByteSource& source, int serial);
  Status readHeaders(std::string_view name);

  const MovieByteSource& source_;
  int serial_;
  OggPackets packets_;
  th_info info_{};
  th_comment comment_{};
  th_setup_info* setup_ = nullptr;
  th_dec_ctx* decoder_ = nullptr;
  TheoraFormat format_;
  // The first data packet, met while reading the headers.
  bool firstPacketPending_ = false;
  uint32_t nextFrame_ = 0;
  bool decodedAny_ = false;
};

}  // namespace vx::movie
