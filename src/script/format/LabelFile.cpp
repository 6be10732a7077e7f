/*
 * Builds the hash-sorted label table with its bucket index, writes and reads it, and looks names
 * up in it. buildLabelFile produces the order and buckets that findLabel relies on. decodeLabels
 * takes records and buckets as stored, checking only that the count and the bucket entries lie
 * inside the table.
 */
#include "script/format/LabelFile.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Hash.h"

namespace vx::script::format {

LabelFile buildLabelFile(std::vector<LabelRecord> labels) {
  for (auto& l : labels) l.hash = murmurHash2(l.name);
  std::stable_sort(labels.begin(), labels.end(),
                   [](const LabelRecord& a, const LabelRecord& b) { return a.hash < b.hash; });
  LabelFile file;
  size_t next = 0;
  for (int bucket = 0; bucket < 256; ++bucket) {
    while (next < labels.size() && int(labels[next].hash >> 24) < bucket) ++next;
    file.buckets[bucket] = int32_t(next);
  }
  file.labels = std::move(labels);
  return file;
}

std::vector<uint8_t> encodeLabels(const LabelFile& file) {
  ByteWriter w;
  w.text(kLabelsSignature);
  w.i32(int32_t(file.labels.size()));
  for (int32_t b : file.buckets) w.i32(b);
  for (const auto& l : file.labels) {
    w.u8(uint8_t(l.name.size()));
    w.text(l.name);
    w.u32(l.hash);
    w.i32(l.instruction);
    w.u16(l.script);
    w.u8(l.blockDepth);
    w.u8(l.loopDepth);
  }
  return w.take();
}

DecodeStatus decodeLabels(std::span<const uint8_t> bytes, LabelFile& out) {
  ByteReader r(bytes);
  r.skip(8);
  int32_t count = r.i32();
  LabelFile file;
  for (auto& b : file.buckets) b = r.i32();
  if (!r.ok()) return DecodeStatus::failure("labels: header too short");
  // 13 bytes is the smallest record (length byte, empty name, hash, instruction, script, two
  // depths), so a larger count cannot fit the rest of the file.
  if (count < 0 || size_t(count) > r.remaining() / 13)
    return DecodeStatus::failure("labels: count " + std::to_string(count) +
                                 " does not fit the file");
  // Bucket 0 is set to 0 whatever the file holds.
  file.buckets[0] = 0;
  for (auto& b : file.buckets)
    if (b < 0 || b > count)
      return DecodeStatus::failure("labels: bucket entry " + std::to_string(b) +
                                   " outside the table");
  file.labels.resize(size_t(count));
  for (auto& l : file.labels) {
    l.name = std::string(r.text(r.u8()));
    l.hash = r.u32();
    l.instruction = r.i32();
    l.script = r.u16();
    l.blockDepth = r.u8();
    l.loopDepth = r.u8();
  }
  if (!r.ok()) return DecodeStatus::failure("labels: records run past the end");
  out = std::move(file);
  return DecodeStatus::success();
}

int findLabel(const LabelFile& file, std::string_view name) {
  uint32_t hash = murmurHash2(name);
  // The scan runs to the end of the table rather than to the bucket's end, matching both hash and
  // name, so names with equal hashes are told apart; -1 when nothing matches.
  for (size_t i = size_t(file.buckets[hash >> 24]); i < file.labels.size(); ++i)
    if (file.labels[i].hash == hash && file.labels[i].name == name) return int(i);
  return -1;
}

}  // namespace vx::script::format
