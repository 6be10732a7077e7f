/*
 * Reads an Ogg file from a movie byte source in 64 KiB chunks and turns its pages into the packets
 * of one logical stream. feed() appends the next chunk to a libogg sync state. nextPage() pulls
 * pages and feeds more input whenever libogg needs it. next() passes pages with the chosen serial
 * into the stream state and returns their packets. lastGranule() scans the whole file and rewinds
 * before and after, so it discards any read in progress. findOggStreams() reads only the
 * beginning-of-stream pages at the head of the file.
 */
#include "movie/OggPackets.h"

#include <algorithm>
#include <cstring>

namespace vx::movie {

namespace {
constexpr size_t kReadChunk = 65536;

bool startsWith(const ogg_page& page, uint8_t type, const char* codec) {
  const size_t length = std::strlen(codec);
  // A page matches when its body starts with the packet type byte followed by the codec name, for
  // example 0x80 then theora.
  return page.body_len >= static_cast<long>(1 + length) && page.body[0] == type &&
         std::memcmp(page.body + 1, codec, length) == 0;
}

// Feeds the sync layer one chunk; false when the source has nothing more.
bool feed(ogg_sync_state& sync, const MovieByteSource& source, uint64_t& position) {
  const uint64_t size = source.size();
  if (position >= size) return false;
  // At most one chunk is read, and never past the end. For example, a 100000-byte file is read as
  // 65536 bytes and then 34464.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadChunk, size - position));
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(want));
  if (!buffer) return false;
  const size_t got = source.read(reinterpret_cast<uint8_t*>(buffer), position, want);
  // A read that returns nothing ends the input.
  if (got == 0) return false;
  position += got;
  ogg_sync_wrote(&sync, static_cast<long>(got));
  return true;
}
}  // namespace

MovieByteSource memorySource(std::span<const uint8_t> bytes) {
  MovieByteSource source;
  source.read = [bytes](uint8_t* destination, uint64_t position, size_t count) -> size_t {
    // The span is captured by value without owning the bytes, so the bytes must outlive the
    // source.
    if (position >= bytes.size()) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, bytes.size() - position));
    std::memcpy(destination, bytes.data() + position, n);
    return n;
  };
  source.size = [bytes] { return static_cast<uint64_t>(bytes.size()); };
  return source;
}

OggPackets::OggPackets(const MovieByteSource& source, int serial)
    : source_(source), serial_(serial) {
  ogg_sync_init(&sync_);
  ogg_stream_init(&stream_, serial_);
}

OggPackets::~OggPackets() {
  ogg_stream_clear(&stream_);
  ogg_sync_clear(&sync_);
}

void OggPackets::rewind() {
  ogg_sync_reset(&sync_);
  // The stream state is reset with the same serial so it accepts this stream's pages from the
  // start again.
  ogg_stream_reset_serialno(&stream_, serial_);
  position_ = 0;
}

bool OggPackets::nextPage(ogg_page& page) {
  for (;;) {
    const int result = ogg_sync_pageout(&sync_, &page);
    if (result == 1) return true;
    // 0: more data needed; -1: bytes skipped to resynchronise (continue either way).
    if (result == 0 && !feed(sync_, source_, position_)) return false;
  }
}

bool OggPackets::next(ogg_packet& packet) {
  for (;;) {
    const int result = ogg_stream_packetout(&stream_, &packet);
    if (result == 1) return true;
    if (result < 0) continue;  // a hole: the packet it cut is lost, go on
    ogg_page page;
    do {
      if (!nextPage(page)) return false;
    } while (ogg_page_serialno(&page) != serial_);
    ogg_stream_pagein(&stream_, &page);
  }
}

std::optional<int64_t> OggPackets::lastGranule() {
  rewind();
  std::optional<int64_t> last;
  ogg_page page;
  while (nextPage(page)) {
    if (ogg_page_serialno(&page) != serial_) continue;
    const int64_t granule = ogg_page_granulepos(&page);
    // A granule of -1 means no packet ends on that page, so it is skipped.
    if (granule >= 0) last = granule;
  }
  rewind();
  return last;
}

OggStreamSerials findOggStreams(const MovieByteSource& source) {
  OggStreamSerials found;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  uint64_t position = 0;
  ogg_page page;
  for (;;) {
    const int result = ogg_sync_pageout(&sync, &page);
    if (result == 0) {
      if (!feed(sync, source, position)) break;
      continue;
    }
    // A result of -1 means bytes were skipped to resynchronise.
    if (result < 0) continue;
    // The beginning-of-stream pages of all streams come first.
    if (!ogg_page_bos(&page)) break;
    // The first stream of each kind is kept.
    if (!found.theora && startsWith(page, 0x80, "theora")) found.theora = ogg_page_serialno(&page);
    if (!found.vorbis && startsWith(page, 0x01, "vorbis")) found.vorbis = ogg_page_serialno(&page);
  }
  ogg_sync_clear(&sync);
  return found;
}

}  // namespace vx::movie
