/*
 * Both build and assign leave the labels in ascending hash order with buckets[b] at the first
 * label whose top hash byte is at least b, which is the order find relies on.
 */
#include "script/LabelTable.h"

#include <algorithm>

#include "base/Hash.h"

namespace vx::script {

void LabelTable::assign(std::vector<Label> labels, const std::array<int32_t, 256>& buckets) {
  labels_ = std::move(labels);
  buckets_ = buckets;
  buckets_[0] = 0;
  for (auto& b : buckets_)
    if (b < 0 || static_cast<size_t>(b) > labels_.size()) b = static_cast<int32_t>(labels_.size());
}

void LabelTable::build(std::vector<Label> labels) {
  for (auto& l : labels) l.hash = murmurHash2(l.name);
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.hash < b.hash; });
  std::array<int32_t, 256> buckets{};
  // Example: with top bytes 0x03 and 0x10, buckets 0 to 3 are 0, buckets 4 to 16 are 1 and the
  // rest are 2.
  for (int top = 255; top >= 0; --top) {
    auto it = std::find_if(labels.begin(), labels.end(),
                           [&](const Label& l) { return static_cast<int>(l.hash >> 24) >= top; });
    buckets[top] = static_cast<int32_t>(it - labels.begin());
  }
  assign(std::move(labels), buckets);
}

int32_t LabelTable::find(std::string_view name) const {
  uint32_t hash = murmurHash2(name);
  // The scan runs to the end of the list rather than stopping at the next bucket, and needs both
  // hash and name to match, so colliding hashes are passed over.
  for (size_t i = static_cast<size_t>(buckets_[hash >> 24]); i < labels_.size(); ++i) {
    const Label& l = labels_[i];
    if (l.hash == hash && l.name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace vx::script
