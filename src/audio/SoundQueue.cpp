/*
 * Implements the request ring: push fills the tail slot and returns the next posted serial, pop
 * moves the head and counts a completed serial, so a poster compares completed() with its serial
 * to learn whether its request has run.
 */
#include "audio/SoundQueue.h"

#include <algorithm>
#include <cstring>

namespace vx::audio {

std::string_view SoundRequest::textView() const {
  return std::string_view(text.data(), strnlen(text.data(), text.size()));
}

uint64_t SoundQueue::push(ObjectNode* node, SoundOp op, int32_t value, std::string_view text,
                          const resources::LookupRecord* found) {
  SoundRequest& r = entries_[tail_];
  r.node = node;
  r.op = op;
  r.value = value;
  // Text is cut to 255 bytes so the terminating NUL always fits.
  const size_t n = std::min(text.size(), SoundRequest::kTextBytes - 1);
  // An empty view may have no data at all (a null pointer): memcpy must not see it.
  if (n > 0) std::memcpy(r.text.data(), text.data(), n);
  r.text[n] = '\0';
  if (found)
    r.found = *found;
  else
    r.found.reset();
  tail_ = (tail_ + 1) % kEntries;
  return ++posted_;
}

void SoundQueue::pop() {
  head_ = (head_ + 1) % kEntries;
  ++completed_;
}

void SoundQueue::forget(const ObjectNode* node) {
  for (uint32_t i = head_; i != tail_; i = (i + 1) % kEntries)
    if (entries_[i].node == node) entries_[i].node = nullptr;
}

}  // namespace vx::audio
