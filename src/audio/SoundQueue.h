// The ring of requests the script side posts to the sound thread: 1,024 entries of
// node, operation, value and text, allocated once. At most 1,023 can be pending; a
// poster that finds the ring full waits for room instead of overwriting requests.
//
// Thread safety: none of its own; the sound engine's lock guards every access.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "objects/ObjectTree.h"
#include "resources/ResourceStore.h"

namespace vx::audio {

// Operation codes; code 0 is never posted.
enum class SoundOp : uint8_t {
  Load = 1,
  Play = 2,
  Pause = 3,
  FadeOutStop = 4,
  SetVolume = 5,
  SetTargetVolume = 6,
  SetPlays = 7,
  SetLoopEnd = 8,
  SetStart = 9,
  SetLoopStart = 10,
  SetPan = 11,
  SetFrequency = 12,
  Nop = 13,
  Unload = 14,
};
constexpr int kSoundOpCount = 15;  // including the unused code 0

struct SoundRequest {
  static constexpr size_t kTextBytes = 256;
  ObjectNode* node = nullptr;
  SoundOp op = SoundOp::Nop;
  int32_t value = 0;
  std::array<char, kTextBytes> text{};  // NUL-terminated
  // For a load: where the script side found the file, so the sound thread reads it
  // without looking it up again.
  std::optional<resources::LookupRecord> found;

  std::string_view textView() const;
};

class SoundQueue {
 public:
  static constexpr uint32_t kEntries = 1024;

  SoundQueue() : entries_(kEntries) {}

  bool empty() const { return head_ == tail_; }
  bool full() const { return (tail_ + 1) % kEntries == head_; }
  uint32_t pending() const { return (tail_ + kEntries - head_) % kEntries; }

  // Writes an entry at the tail (the caller has made sure there is room); returns
  // the request's serial number, counted from 1 over the whole run.
  uint64_t push(ObjectNode* node, SoundOp op, int32_t value, std::string_view text,
                const resources::LookupRecord* found = nullptr);
  SoundRequest& front() { return entries_[head_]; }
  // Marks the head entry done and moves on.
  void pop();
  // Serial of the last request that was run (0 before the first).
  uint64_t completed() const { return completed_; }
  // Drops every pending request for `node` (the node is about to go).
  void forget(const ObjectNode* node);

 private:
  std::vector<SoundRequest> entries_;
  uint32_t head_ = 0;
  uint32_t tail_ = 0;
  uint64_t posted_ = 0;
  uint64_t completed_ = 0;
};

}  // namespace vx::audio
