// Ogg Vorbis decoding straight from a file image in memory: libvorbisfile's read,
// seek, close and tell callbacks over the bytes, and a stream handle that clears the
// decoder when it goes out of scope.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <span>

namespace vx::audio {

// The bytes and the read cursor the callbacks work on.
struct OggMemorySource {
  std::span<const uint8_t> bytes;
  int64_t position = 0;
};

// read copies up to size x count bytes from the cursor (0 at or past the end); seek
// moves it from the start, the cursor or the end (other origins, and places before
// the start, fail with -1); close does nothing; tell returns the cursor.
ov_callbacks oggMemoryCallbacks();

class OggStream {
 public:
  OggStream() = default;
  ~OggStream() { close(); }
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Opens the stream over `source` from its start; false when libvorbisfile refuses.
  bool open(OggMemorySource& source);
  // Open, seekable, exactly one logical stream, with a stream description.
  bool usable();
  void close();
  bool isOpen() const { return open_; }
  OggVorbis_File* file() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace vx::audio
