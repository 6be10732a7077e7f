// The millisecond clock that pacing and the play-time clocks read. The engine
// passes the platform's clock; tests pass a virtual one.
#pragma once

#include <cstdint>

namespace vx {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Milliseconds, wrapping at 2^32; all arithmetic on it is unsigned.
  virtual uint32_t now() = 0;
  virtual void sleep(uint32_t milliseconds) = 0;
};

}  // namespace vx
