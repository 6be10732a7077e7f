// How the movie decoders read a movie file: the read and size callbacks the engine
// hands them over the file's bytes in memory. Reads may come from the decoding
// worker; the bytes must stay unchanged until every decoder that reads them is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vx::movie {

struct MovieByteSource {
  // Copies min(count, size - position) bytes at `position` and returns that number.
  std::function<size_t(uint8_t* destination, uint64_t position, size_t count)> read;
  std::function<uint64_t()> size;
};

// A source over bytes that outlive it.
MovieByteSource memorySource(std::span<const uint8_t> bytes);

}  // namespace vx::movie
