/*
 * Serialises a variable, or one element of it, into a byte record and compresses it behind a block
 * header, then reverses this on restore. captureVariable builds a single kind-0 block.
 * captureGroup writes a kind-2 header followed by one kind-0 sub-record for each matching
 * variable. On restore, restoreGroupBlock walks the sub-records and hands each one to
 * restoreVariableBlock, which decompresses it and passes it to restoreVariableData. That last step
 * checks kind, dimension count, sizes and data size against the live variable before it writes
 * anything. Failures are returned as SaveFailure values and are not reported here.
 */
#include "save/VariableBlocks.h"

#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "save/BlockCodecs.h"

namespace vx::save {

namespace {

using script::Variable;

// Stored data larger than this is refused before anything is read (108070).
constexpr uint32_t kMaxDataBytes = 40'000'000;
// A stored text longer than this means the file is damaged or foreign.
constexpr uint32_t kMaxStoredText = 4096;

// An element the variable does not hold still writes a zero or an empty text, so a whole record
// carries exactly one value per element up to v.count. Texts of variables numbered below
// kFirstUserVariable come from vars.readString instead of the stored strings.
void writeElement(ByteWriter& w, SaveVariables& vars, int64_t n, const Variable& v, int64_t e) {
  switch (v.kind) {
    case script::kKindInteger:
      w.i64(v.holds(e) ? v.integers[e] : 0);
      break;
    case script::kKindReal:
      w.f64(v.holds(e) ? v.reals[e] : 0.0);
      break;
    default: {
      const std::string text = n < script::kFirstUserVariable
                                   ? vars.readString(n, e)
                                   : (v.holds(e) ? v.strings[e] : std::string());
      w.u32(static_cast<uint32_t>(text.size()));
      w.text(text);
      break;
    }
  }
}

// The data size is written as 0 and patched once the values are out, because text lengths are
// known only after writing. For example, a whole integer variable with two dimensions of 3 and 4
// and count 12 writes kind, 2, 3, 4, then the size field, then 96 data bytes, and the size is
// patched to 96.
std::vector<uint8_t> serialise(SaveVariables& vars, const VariableTarget& t, const Variable& v) {
  ByteWriter w;
  w.u32(v.kind);
  if (t.whole) {
    w.u32(static_cast<uint32_t>(v.dimensionCount));
    for (int i = 0; i < v.dimensionCount; ++i) w.u32(static_cast<uint32_t>(v.dimensions[i]));
  } else {
    w.u32(0);
  }
  const size_t sizeAt = w.size();
  w.u32(0);
  if (t.whole) {
    for (int64_t e = 0; e < v.count; ++e) writeElement(w, vars, t.number, v, e);
  } else {
    writeElement(w, vars, t.number, v, t.element);
  }
  w.patchU32(sizeAt, static_cast<uint32_t>(w.size() - sizeAt - 4));
  return w.take();
}

// Appends a kind-0 block (or sub-record) holding the compressed data.
bool appendVariableRecord(std::vector<uint8_t>& out, int64_t number,
                          std::span<const uint8_t> data) {
  // Header space is reserved first so the compressed bytes land after it. On a compression
  // failure, out is cut back to its earlier length, so no partial record is left behind. sizeA
  // holds the compressed length and sizeB the uncompressed length, which the restore side passes
  // to decompression.
  const size_t start = out.size();
  out.resize(start + kBlockHeaderBytes);
  if (!compressAppend(kVariableCodec, data, out)) {
    out.resize(start);
    return false;
  }
  BlockHeader h;
  h.kind = kVariableBlock;
  h.variable = static_cast<uint16_t>(number);
  h.sizeA = static_cast<uint32_t>(out.size() - start - kBlockHeaderBytes);
  h.sizeB = static_cast<uint32_t>(data.size());
  writeBlockHeader(std::span(out).subspan(start), h);
  return true;
}

// The dimension command named is the one for the live variable's kind (1 to 3 index 0 to 2). Any
// other kind gets an empty name.
SaveFailure kindMismatch(const RestoreNames& names, uint8_t targetKind) {
  std::string dim =
      targetKind >= 1 && targetKind <= 3 ? names.dimCommands[targetKind - 1] : std::string();
  return SaveFailure::message(messages::kKindMismatch, {names.commandName, dim});
}

SaveFailure invalidSaveFile(const RestoreNames& names) {
  return SaveFailure::box(texts::kInvalidSaveFile, "%s", names.filePath);
}

SaveFailure uncompressFailure(Codec codec) {
  return SaveFailure::box(codec == Codec::Zlib ? texts::kZlibUncompressError
                                               : texts::kSnpUncompressError);
}

}  // namespace

// A missing variable, a non-string kind or an element the variable does not hold each give an
// empty text.
std::string PlainSaveVariables::readString(int64_t n, int64_t e) {
  const Variable* v = table_.find(n);
  return v && v->kind == script::kKindString && v->holds(e) ? v->strings[e] : std::string();
}

// Always answers 0. An element outside the variable simply stores nothing.
int PlainSaveVariables::storeString(int64_t n, int64_t e, std::string_view text) {
  Variable* v = table_.find(n);
  if (v && v->kind == script::kKindString && v->holds(e)) v->strings[e].assign(text);
  return 0;
}

// A missing variable, or a kind outside integer to string, is refused as internal. The block is
// cleared first, so on success it holds just this one record.
SaveFailure captureVariable(SaveVariables& vars, const VariableTarget& target,
                            std::vector<uint8_t>& block) {
  const Variable* v = vars.table().find(target.number);
  if (!v || v->kind < script::kKindInteger || v->kind > script::kKindString)
    return SaveFailure::message(messages::kInternal);
  block.clear();
  if (!appendVariableRecord(block, target.number, serialise(vars, target, *v)))
    return SaveFailure::box(texts::kCompressionError);
  return {};
}

SaveFailure captureGroup(SaveVariables& vars, uint8_t kind, uint8_t group,
                         std::vector<uint8_t>& block) {
  // The zeroed header is a placeholder that is filled in after the loop. A group with no matching
  // variables yields a header-only block with both sizes 0.
  block.assign(kBlockHeaderBytes, 0);
  uint64_t bufferBytes = 0;
  script::VariableTable& table = vars.table();
  for (size_t n = 0; n < table.size(); ++n) {
    const Variable& v = *table.find(static_cast<int64_t>(n));
    if (v.kind != kind || v.group != group) continue;
    const std::vector<uint8_t> data = serialise(vars, {static_cast<int64_t>(n), true, 0}, v);
    if (!appendVariableRecord(block, static_cast<int64_t>(n), data))
      return SaveFailure::box(texts::kCompressionError);
    // sizeB of the group counts each sub-record's header plus its uncompressed data. sizeA counts
    // the compressed sub-records together with their headers.
    bufferBytes += kBlockHeaderBytes + data.size();
  }
  BlockHeader h;
  h.kind = kGroupBlock;
  h.sizeA = static_cast<uint32_t>(block.size() - kBlockHeaderBytes);
  h.sizeB = static_cast<uint32_t>(bufferBytes);
  writeBlockHeader(block, h);
  return {};
}

SaveFailure restoreVariableData(SaveVariables& vars, std::span<const uint8_t> data,
                                const VariableTarget& target, const RestoreNames& names) {
  // The checks run in order: kind, dimension count, sizes, data size, and only then the target
  // shape. The count is capped at kMaxDimensions before any sizes are read into the fixed array.
  Variable* v = vars.table().find(target.number);
  if (!v) return SaveFailure::message(messages::kInternal);
  ByteReader r(data);
  const uint32_t kind = r.u32();
  if (!r.ok() || kind < script::kKindInteger || kind > script::kKindString)
    return SaveFailure::message(messages::kInternal);
  if (kind != v->kind) return kindMismatch(names, v->kind);
  const uint32_t dimensionCount = r.u32();
  if (!r.ok() || dimensionCount > script::kMaxDimensions)
    return SaveFailure::message(messages::kInternal);
  std::array<uint32_t, script::kMaxDimensions> sizes{};
  for (uint32_t i = 0; i < dimensionCount; ++i) sizes[i] = r.u32();
  const uint32_t dataBytes = r.u32();
  if (!r.ok()) return SaveFailure::message(messages::kInternal);
  if (dataBytes > kMaxDataBytes || dataBytes > r.remaining())
    return SaveFailure::message(messages::kDataTooLarge);
  // A whole target needs the same dimension count and every size to match. An element target needs
  // a stored count of 0.
  if (target.whole ? dimensionCount != static_cast<uint32_t>(v->dimensionCount)
                   : dimensionCount != 0)
    return SaveFailure::message(messages::kDimensionCount);
  if (target.whole)
    for (uint32_t i = 0; i < dimensionCount; ++i)
      if (sizes[i] != static_cast<uint32_t>(v->dimensions[i]))
        return SaveFailure::message(messages::kDimensionSizes);

  // values spans only dataBytes, so neither numbers nor text lengths can read past the declared
  // data.
  ByteReader values(r.bytes(dataBytes));
  const int64_t first = target.whole ? 0 : target.element;
  if (kind != script::kKindString) {
    // Numbers go straight into the elements from the target on; elements outside the
    // variable store nothing.
    const int64_t stored = static_cast<int64_t>(dataBytes / 8);
    for (int64_t i = 0; i < stored; ++i) {
      const int64_t e = first + i;
      const uint64_t bits = values.u64();
      if (!v->holds(e)) continue;
      if (kind == script::kKindInteger)
        v->integers[e] = static_cast<int64_t>(bits);
      else
        std::memcpy(&v->reals[e], &bits, 8);
    }
    return {};
  }
  // Every text length is checked against kMaxStoredText and the bytes left. A store answer of -1
  // means the store already reported its message, so the result is Reported.
  const int64_t elements = target.whole ? v->count : 1;
  for (int64_t i = 0; i < elements; ++i) {
    const uint32_t length = values.u32();
    if (!values.ok() || length > kMaxStoredText || length > values.remaining())
      return invalidSaveFile(names);
    const std::string_view text = values.text(length);
    if (vars.storeString(target.number, first + i, text) != 0) return SaveFailure::reported();
  }
  return {};
}

SaveFailure restoreVariableBlock(SaveVariables& vars, const FoundBlock& block,
                                 const VariableTarget& target, const RestoreNames& names) {
  std::vector<uint8_t> data;
  // Only the bytes after the header are decompressed, with sizeB as the expected length. Any
  // failure becomes the box text for that codec.
  if (!uncompressExact(kVariableCodec.codec, block.bytes.subspan(kBlockHeaderBytes),
                       block.header.sizeB, data))
    return uncompressFailure(kVariableCodec.codec);
  return restoreVariableData(vars, data, target, names);
}

// A header that is cut short, or a sub-record longer than the bytes left, gives the decompression
// box. Each sub-record is restored whole into the variable its header names. The first failure
// stops the walk, and variables restored before it keep their new values.
SaveFailure restoreGroupBlock(SaveVariables& vars, const FoundBlock& block,
                              const RestoreNames& names) {
  std::span<const uint8_t> rest = block.bytes.subspan(kBlockHeaderBytes);
  while (!rest.empty()) {
    if (rest.size() < kBlockHeaderBytes) return uncompressFailure(kVariableCodec.codec);
    const BlockHeader h = readBlockHeader(rest);
    if (rest.size() < h.length()) return uncompressFailure(kVariableCodec.codec);
    FoundBlock sub{rest.first(h.length()), h};
    if (SaveFailure f = restoreVariableBlock(vars, sub, {h.variable, true, 0}, names)) return f;
    rest = rest.subspan(h.length());
  }
  return {};
}

}  // namespace vx::save
