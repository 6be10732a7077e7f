// The packets of one logical stream of an Ogg file, pulled page by page from a movie
// byte source. Damaged pages (bad checksums, garbage between pages) are skipped by
// libogg's resynchronisation and a hole in a stream only loses the packets it cut, so a
// damaged file yields fewer packets, never a failure or a stall: every call consumes
// input, and the input is finite.
#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <optional>

#include "movie/MovieByteSource.h"

namespace vx::movie {

class OggPackets {
 public:
  OggPackets(const MovieByteSource& source, int serial);
  ~OggPackets();
  OggPackets(const OggPackets&) = delete;
  OggPackets& operator=(const OggPackets&) = delete;

  // The next packet of the stream (valid until the next call); false at the end.
  bool next(ogg_packet& packet);
  // Back to the first page.
  void rewind();
  // The granule position of the last page of the stream that has one; none without.
  std::optional<int64_t> lastGranule();

 private:
  bool nextPage(ogg_page& page);

  const MovieByteSource& source_;
  int serial_;
  uint64_t position_ = 0;
  ogg_sync_state sync_{};
  ogg_stream_state stream_{};
};

// The serial numbers of the first Theora and the first Vorbis stream, from the
// beginning-of-stream pages at the head of the file.
struct OggStreamSerials {
  std::optional<int> theora, vorbis;
};
OggStreamSerials findOggStreams(const MovieByteSource& source);

}  // namespace vx::movie
