/*
 * Thin wrappers over the Linux futex system call that park a thread on a std::atomic<uint32_t> and
 * wake it; the atomic's own storage is the address the kernel compares and queues on.
 */
#include "platform/posix/WaitWord.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace vx::platform::posix {

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the kernel reads the atomic's storage as a plain 32-bit word");

long futex(const std::atomic<uint32_t>& word, int op, uint32_t value) {
  // Private futexes: the words never live in memory shared between processes.
  auto* address = const_cast<uint32_t*>(reinterpret_cast<const volatile uint32_t*>(&word));
  // The value is the expected word for FUTEX_WAIT and a thread count for FUTEX_WAKE; the null
  // timeout makes a wait unbounded.
  return syscall(SYS_futex, address, op | FUTEX_PRIVATE_FLAG, value, nullptr, nullptr, 0);
}

}  // namespace

void waitWhileEqual(const std::atomic<uint32_t>& word, uint32_t expected) {
  futex(word, FUTEX_WAIT, expected);
}
void wakeOne(std::atomic<uint32_t>& word) {
  futex(word, FUTEX_WAKE, 1);
}
void wakeAll(std::atomic<uint32_t>& word) {
  futex(word, FUTEX_WAKE, INT_MAX);
}

}  // namespace vx::platform::posix
