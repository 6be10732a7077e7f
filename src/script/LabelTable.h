// The label table: every label name of the compiled scripts with its script,
// instruction index and the block and loop depths open at the label. Lookup hashes
// the name and scans from the first label whose hash has the same top byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

struct Label {
  std::string name;
  uint32_t hash = 0;
  int32_t index = 0;
  uint16_t script = 0;
  uint8_t blockDepth = 0;
  uint8_t loopDepth = 0;
};

class LabelTable {
 public:
  // Takes the labels in file order (ascending hash) and the 256-entry bucket table;
  // bucket entry 0 is taken as 0 and entries past the end are clamped.
  void assign(std::vector<Label> labels, const std::array<int32_t, 256>& buckets);
  // Builds the table from labels in any order (tests, and files written by tools).
  void build(std::vector<Label> labels);

  int32_t find(std::string_view name) const;
  const Label* at(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < labels_.size() ? &labels_[index] : nullptr;
  }
  size_t size() const { return labels_.size(); }

 private:
  std::vector<Label> labels_;
  std::array<int32_t, 256> buckets_{};
};

}  // namespace vx::script
