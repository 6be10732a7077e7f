/*
 * Reads a movie's Vorbis headers for its rate, channel count and length, and maps elapsed play
 * time to a sample position.
 */
#include "movie/MovieAudioDecoder.h"

#include <vorbis/codec.h>

#include <algorithm>

#include "messages/MessageNumbers.h"
#include "movie/OggPackets.h"

namespace vx::movie {

Status MovieAudioDecoder::load(const MovieByteSource& source, std::string_view name) {
  *this = {};
  const OggStreamSerials serials = findOggStreams(source);
  if (!serials.vorbis) return Status::success();
  OggPackets packets(source, *serials.vorbis);
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  bool ok = true;
  ogg_packet packet;
  for (int header = 0; header < 3 && ok; ++header) {
    ok = packets.next(packet) && vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
  }
  if (ok && info.rate > 0 && info.channels > 0) {
    rate_ = static_cast<uint32_t>(info.rate);
    channels_ = info.channels;
    // The length is the stream's last granule position, clamped at 0.
    totalSamples_ = static_cast<uint64_t>(std::max<int64_t>(0, packets.lastGranule().value_or(0)));
  } else {
    ok = false;
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok) return Failure(msg::kCannotRead, {std::string(name)});
  return Status::success();
}

uint64_t MovieAudioDecoder::sampleAt(uint32_t elapsedMilliseconds) const {
  // For example, 1500 ms at 44100 Hz gives sample 66150, capped at the length.
  const uint64_t sample = uint64_t{elapsedMilliseconds} * rate_ / 1000;
  return std::min(sample, totalSamples_);
}

}  // namespace vx::movie
