// Sleeping until a 32-bit word changes, and waking the sleepers: the kernel's futex.
// The worker pool blocks on its job counters with these instead of spinning; a word
// is an ordinary std::atomic, so every value it carries is published by the atomic
// operations themselves and the kernel only parks and unparks threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace vx::platform::posix {

// Sleeps while `word` holds `expected`. Returns at once when it holds another value,
// and may return without a change (a signal, a stale wake): callers check again.
void waitWhileEqual(const std::atomic<uint32_t>& word, uint32_t expected);
// Wakes one or every thread sleeping on `word`.
void wakeOne(std::atomic<uint32_t>& word);
void wakeAll(std::atomic<uint32_t>& word);

}  // namespace vx::platform::posix
