// Named blocks of memory that two processes map at once: the compiler link hands the
// compiled files over through them. The names are process-wide on the machine, so a
// caller makes them unique (uniqueSharedMemoryName) before two players can meet.
//
// Contract: a block is plain bytes; callers that poll a word another process writes
// read it with atomic loads. The object may be used from any thread, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx::platform {

class SharedMemory {
 public:
  // A new zero-filled block of `size` bytes; nullptr when the name is taken or the
  // system refuses. The creator removes the name when the object goes (mappings made
  // by others stay valid until they unmap).
  static std::unique_ptr<SharedMemory> create(const std::string& name, size_t size);
  // Maps an existing block; nullptr when there is none or it is smaller than `size`.
  static std::unique_ptr<SharedMemory> open(const std::string& name, size_t size);

  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  SharedMemory(std::string name, uint8_t* data, size_t size, bool owner)
      : name_(std::move(name)), data_(data), size_(size), owner_(owner) {}
  std::string name_;
  uint8_t* data_;
  size_t size_;
  bool owner_;
};

// `base` followed by this process's id and a random number: no other process, and
// (but for a one-in-2^64 chance) no other exchange of this one, uses the same name.
std::string uniqueSharedMemoryName(std::string_view base);

}  // namespace vx::platform
