// A window onto the test binary's heap: while a LargestAllocation watch is alive on
// a thread, every operator new on that thread is measured, and requests above the
// watch's limit are refused (std::bad_alloc, or nullptr from the nothrow forms). Tests
// use it to prove that code does not size a buffer from an unproved header.
#pragma once

#include <cstddef>

namespace vx::test {

class LargestAllocation {
 public:
  explicit LargestAllocation(size_t refuseAbove);
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  // The largest request seen (refused or not) since the watch began.
  size_t largest() const;
};

}  // namespace vx::test
