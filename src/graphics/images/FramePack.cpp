/*
 * Reads, unscrambles and writes frame pack files, and shows one frame of a pack on a layer. parse
 * checks the header and the offset and length tables against the file size before allocating. It
 * then checks every picture range and XORs each distinct picture back to plain JPEG in memory, and
 * keeps the bytes so that colour() and alpha() return spans into them. showFramePackFrame clamps
 * the frame number and decodes its colour JPEG with the caller's decoder into the layer's surface,
 * replacing the surface when the size differs, then decodes the alpha picture into the same
 * surface. writeFramePack builds the same layout that parse reads, scrambling each picture as it
 * is appended.
 */
#include "graphics/images/FramePack.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "graphics/Layer.h"
#include "messages/Failure.h"
#include "messages/MessageNumbers.h"
#include "resources/codecs/Jpeg.h"

namespace vx::images {

namespace {

// Byte offsets of the header fields: the frame count at 8, the alpha flag at 12 and the three
// values at 16, 20 and 24. The tables start at kFramePackHeaderBytes (32).
constexpr size_t kCountAt = 8, kAlphaFlagAt = 12, kValuesAt = 16;
// Frame pictures are refused above this in either direction, like loaded JPEGs, so a
// hostile height cannot turn into a surface of gigabytes.
constexpr int kMaxSide = 8192;

}  // namespace

// The key index restarts at each picture's first byte, so a picture gives the same bytes whether
// it is XORed alone or as a slice of a larger buffer. Applying the XOR twice restores the
// original.
void scrambleFramePicture(std::span<uint8_t> picture) {
  for (size_t j = 0; j < picture.size(); ++j) picture[j] ^= kFramePackKey[j % kFramePackKey.size()];
}

std::unique_ptr<FramePack> FramePack::parse(std::vector<uint8_t> file, std::string name) {
  ByteReader r(file);
  if (file.size() < kFramePackHeaderBytes) return nullptr;
  r.seek(kCountAt);
  const uint64_t count = r.u32();
  r.seek(kAlphaFlagAt);
  const bool alpha = r.u32() != 0;
  std::unique_ptr<FramePack> pack(new FramePack());
  pack->alpha_ = alpha;
  pack->name_ = std::move(name);
  r.seek(kValuesAt);
  for (auto& v : pack->values_) v = r.u32();
  // The three tables must lie inside the file before anything is allocated for them.
  const uint64_t tables = count * (alpha ? 12 : 8);
  // count comes from a 32-bit word held in 64 bits, so count * 12 cannot overflow. For example,
  // three frames with alpha need 36 table bytes after the 32-byte header, so a 60-byte file is
  // refused.
  if (!r.ok() || tables > file.size() - kFramePackHeaderBytes) return nullptr;
  pack->frames_.resize(static_cast<size_t>(count));
  // Table t starts at 32 + 4 * t * count and holds the offsets, then the colour lengths, then the
  // alpha lengths. The third table is read only when the alpha flag is set, so without alpha every
  // alphaLength stays 0.
  for (size_t table = 0; table < (alpha ? 3u : 2u); ++table) {
    r.seek(kFramePackHeaderBytes + table * 4 * count);
    for (Frame& f : pack->frames_) {
      uint32_t v = r.u32();
      (table == 0 ? f.offset : table == 1 ? f.colourLength : f.alphaLength) = v;
    }
  }
  if (!r.ok()) return nullptr;
  const uint64_t size = file.size();
  // The sum is taken in 64 bits so that a 32-bit offset plus the lengths cannot wrap. For example,
  // offset 4294967295 with length 2 is refused instead of wrapping to 1. The alpha picture is
  // checked as lying directly after its colour picture.
  for (const Frame& f : pack->frames_)
    if (uint64_t{f.offset} + f.colourLength + f.alphaLength > size) return nullptr;

  // Unscramble each picture once. A writer may let frames share a picture; XORing the
  // same bytes twice would scramble them again, so a range already done is skipped.
  std::set<std::pair<uint64_t, uint64_t>> done;
  // Ranges are keyed on their exact start and length, and a zero-length range is skipped.
  auto unscramble = [&](uint64_t at, uint64_t length) {
    if (length == 0 || !done.emplace(at, length).second) return;
    scrambleFramePicture(
        std::span<uint8_t>(file).subspan(static_cast<size_t>(at), static_cast<size_t>(length)));
  };
  for (const Frame& f : pack->frames_) {
    unscramble(f.offset, f.colourLength);
    unscramble(uint64_t{f.offset} + f.colourLength, f.alphaLength);
  }
  pack->bytes_ = std::move(file);
  return pack;
}

std::span<const uint8_t> FramePack::colour(int frame) const {
  // at() throws for an index outside the table; showFramePackFrame passes the result of
  // clampFrame.
  const Frame& f = frames_.at(static_cast<size_t>(frame));
  return std::span<const uint8_t>(bytes_).subspan(f.offset, f.colourLength);
}

std::span<const uint8_t> FramePack::alpha(int frame) const {
  const Frame& f = frames_.at(static_cast<size_t>(frame));
  if (!alpha_) return {};
  return std::span<const uint8_t>(bytes_).subspan(size_t{f.offset} + f.colourLength, f.alphaLength);
}

int FramePack::clampFrame(int64_t frame) const {
  // A pack without frames yields 0 even though no frame 0 exists, so callers must check frameCount
  // first. With 5 frames, -3 becomes 0 and 9 becomes 4.
  if (frames_.empty()) return 0;
  return static_cast<int>(std::clamp<int64_t>(frame, 0, static_cast<int64_t>(frames_.size()) - 1));
}

bool showFramePackFrame(ObjectNode& node, Layer& layer, const FramePack& pack, int64_t frame,
                        codecs::JpegDecoder& decoder, Failure& failure) {
  const std::string& name = pack.name();
  if (pack.frameCount() == 0) return true;
  const int k = pack.clampFrame(frame);
  auto damaged = [&](int message) {
    failure.message = message;
    failure.args = {name};
    return false;
  };
  codecs::JpegInfo info;
  if (!decoder.start(pack.colour(k), info)) return damaged(msg::kJpegUnreadable);
  if (info.width > kMaxSide || info.height > kMaxSide) return damaged(msg::kImageTooLarge);
  // A new surface is allocated only once the frame's data has proved its size.
  if (!decoder.readFirstRow(codecs::JpegPlanes::Colour)) return damaged(msg::kJpegUnreadable);
  // The layer is marked dirty before the replacement for the old area and again after it for the
  // new one.
  if (!layer.source || info.width != layer.width || info.height != layer.height) {
    markLayerDirty(node);
    auto surface = LayerSurface::allocate(info.width, info.height, name, &failure);
    if (!surface) return false;
    layer.replaceSurface(std::move(surface));
    markLayerDirty(node);
  }
  LayerSurface& surface = *layer.source;
  if (!decoder.decode(codecs::JpegPlanes::Colour, surface.data(), surface.pitch(), surface.width(),
                      surface.height()))
    return damaged(msg::kJpegUnreadable);
  // The alpha picture is decoded into the same surface after the colour picture, into its alpha
  // bytes.
  if (pack.hasAlpha() && !pack.alpha(k).empty()) {
    if (!decoder.start(pack.alpha(k), info) ||
        !decoder.decode(codecs::JpegPlanes::Alpha, surface.data(), surface.pitch(), surface.width(),
                        surface.height()))
      return damaged(msg::kJpegUnreadable);
  }
  // The pixels changed in place: a toned copy made from the old frame is stale.
  layer.adjusted.reset();
  layer.transformStamp = 0;
  // This follows the pack's flag, not whether this particular frame had an alpha picture.
  layer.hasAlpha = pack.hasAlpha();
  markLayerDirty(node);
  return true;
}

std::vector<uint8_t> writeFramePack(const FramePackSource& source) {
  const size_t n = source.colour.size();
  const bool alpha = !source.alpha.empty();
  // Alpha pictures must number zero or exactly one per colour picture; any other count gives an
  // empty result.
  if (alpha && source.alpha.size() != n) return {};
  ByteWriter w;
  // The words at 0 and 4 are written as zeros; the zero written after the three values fills the
  // word at 28.
  w.zeros(8);
  w.u32(static_cast<uint32_t>(n));
  w.u32(alpha ? 1 : 0);
  for (uint32_t v : source.values) w.u32(v);
  w.u32(0);
  // Pictures start after the header and all three tables, 12 bytes per frame even without alpha,
  // because the third table is then written as zeros. With two frames of 100 and 200 bytes and no
  // alpha, the offsets are 56 and 156 and the file ends at 356.
  uint64_t at = kFramePackHeaderBytes + 12 * uint64_t{n};
  std::vector<uint32_t> offsets;
  for (size_t i = 0; i < n; ++i) {
    // Every offset and the final end must fit in 32 bits; otherwise the result is empty.
    if (at > UINT32_MAX) return {};
    offsets.push_back(static_cast<uint32_t>(at));
    at += source.colour[i].size() + (alpha ? source.alpha[i].size() : 0);
  }
  if (at > UINT32_MAX) return {};
  for (uint32_t o : offsets) w.u32(o);
  for (const auto& c : source.colour) w.u32(static_cast<uint32_t>(c.size()));
  for (size_t i = 0; i < n; ++i) w.u32(alpha ? static_cast<uint32_t>(source.alpha[i].size()) : 0);
  std::vector<uint8_t> out = w.take();
  auto append = [&](const std::vector<uint8_t>& picture) {
    size_t start = out.size();
    out.insert(out.end(), picture.begin(), picture.end());
    // Each picture is scrambled on its own from its first byte, which matches the per-picture
    // unscrambling in parse.
    scrambleFramePicture(std::span<uint8_t>(out).subspan(start));
  };
  for (size_t i = 0; i < n; ++i) {
    append(source.colour[i]);
    if (alpha) append(source.alpha[i]);
  }
  return out;
}

}  // namespace vx::images
