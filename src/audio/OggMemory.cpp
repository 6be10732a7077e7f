/*
 * Serves libvorbisfile from a file image held in memory. The four callbacks work on the span and
 * cursor of an OggMemorySource, and OggStream opens the decoder over one from byte 0, checks that
 * it is usable and clears it on close or destruction. The decoder keeps a pointer to the source,
 * so the source must outlive the open stream.
 */
#include "audio/OggMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vx::audio {

namespace {

size_t readMemory(void* out, size_t size, size_t count, void* user) {
  auto* source = static_cast<OggMemorySource*>(user);
  const int64_t total = static_cast<int64_t>(source->bytes.size());
  // A seek may leave the cursor past the end, so a read from there returns 0 rather than copying
  // anything.
  if (size == 0 || count == 0 || source->position >= total) return 0;
  // The product is taken in 64 bits so that a large size times count cannot wrap before it is
  // clamped to the bytes left.
  const uint64_t wanted = uint64_t{size} * count;
  const size_t n =
      static_cast<size_t>(std::min<uint64_t>(wanted, uint64_t(total - source->position)));
  std::memcpy(out, source->bytes.data() + source->position, n);
  source->position += static_cast<int64_t>(n);
  // Like fread: whole items.
  return n / size;
}

int seekMemory(void* user, ogg_int64_t offset, int whence) {
  auto* source = static_cast<OggMemorySource*>(user);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = source->position;
      break;
    case SEEK_END:
      base = static_cast<int64_t>(source->bytes.size());
      break;
    default:
      return -1;
  }
  // This rejects only places before the start: at cursor 10, SEEK_CUR with -11 fails. Places past
  // the end are accepted.
  if (offset < -base) return -1;
  source->position = base + offset;
  return 0;
}

int closeMemory(void*) {
  return 0;
}

long tellMemory(void* user) {
  return static_cast<long>(static_cast<OggMemorySource*>(user)->position);
}

}  // namespace

ov_callbacks oggMemoryCallbacks() {
  return ov_callbacks{readMemory, seekMemory, closeMemory, tellMemory};
}

bool OggStream::open(OggMemorySource& source) {
  close();
  source.position = 0;
  // If the open fails, open_ is still false from close(), so a later close() never calls ov_clear
  // on a decoder that was never set up.
  if (ov_open_callbacks(&source, &file_, nullptr, 0, oggMemoryCallbacks()) != 0) return false;
  open_ = true;
  return true;
}

bool OggStream::usable() {
  return open_ && ov_seekable(&file_) && ov_streams(&file_) == 1 && ov_info(&file_, -1) != nullptr;
}

void OggStream::close() {
  if (open_) ov_clear(&file_);
  open_ = false;
}

}  // namespace vx::audio
