// The replaced global allocation functions behind LargestAllocation. Outside a watch
// they are plain malloc and free; the aligned forms are left to the library (they pair
// with their own deletes).
#include "support/LargestAllocation.h"

#include <cstdlib>
#include <new>

namespace {

struct Watch {
  bool active = false;
  size_t refuseAbove = 0;
  size_t largest = 0;
};
thread_local Watch watch;

void* allocate(size_t size) {
  if (watch.active) {
    if (size > watch.largest) watch.largest = size;
    if (size > watch.refuseAbove) return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(size_t size) {
  void* p = allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace vx::test {

LargestAllocation::LargestAllocation(size_t refuseAbove) {
  watch = {true, refuseAbove, 0};
}
LargestAllocation::~LargestAllocation() {
  watch.active = false;
}
size_t LargestAllocation::largest() const {
  return watch.largest;
}

}  // namespace vx::test

void* operator new(size_t size) {
  return allocateOrThrow(size);
}
void* operator new[](size_t size) {
  return allocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
