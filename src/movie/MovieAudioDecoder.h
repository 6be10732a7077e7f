// The audio decoder of a layer movie (the theoralib_w_* part of the movie library's
// contract): reads the Vorbis stream's headers with libvorbis and answers the sample
// position. The engine never asks it for samples, so it plays nothing; its position
// follows the movie's clock, bounded by the stream's length.
#pragma once

#include <cstdint>
#include <string_view>

#include "messages/Failure.h"
#include "movie/MovieByteSource.h"

namespace vx::movie {

class MovieAudioDecoder {
 public:
  // A file without a Vorbis stream loads as silence (rate 0, length 0); damaged
  // Vorbis headers are a failure (104010 with `name`) and load the same silence.
  Status load(const MovieByteSource& source, std::string_view name);
  uint32_t rate() const { return rate_; }
  int channels() const { return channels_; }
  uint64_t totalSamples() const { return totalSamples_; }
  // The sample at `elapsedMilliseconds` of play, at most the stream's length.
  uint64_t sampleAt(uint32_t elapsedMilliseconds) const;

 private:
  uint32_t rate_ = 0;
  int channels_ = 0;
  uint64_t totalSamples_ = 0;
};

}  // namespace vx::movie
