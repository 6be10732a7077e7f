// Frame packs: many JPEG pictures (and optional alpha pictures) in one file, attached
// to a layer, which then shows one frame at a time.
//
// File (little-endian 32-bit words):
//   0, 4   unused (0)               16, 20, 24  three values the pack query returns
//   8      frame count N            28          unused (0)
//   12     alpha flag (1: every frame has an alpha picture)
//   32         N offsets of the colour pictures (from the start of the file)
//   32 + 4N    N lengths of the colour pictures
//   32 + 8N    N lengths of the alpha pictures (each follows its colour picture)
// Every picture is a JPEG whose byte j is XORed with kFramePackKey[j % 16]. The pack is
// unscrambled once, in memory, when it is read; every offset and length is checked
// against the file then, so showing a frame never reads outside the pack.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vx {
class Layer;
struct ObjectNode;
struct Failure;
namespace codecs {
class JpegDecoder;
}
}  // namespace vx

namespace vx::images {

inline constexpr std::array<uint8_t, 16> kFramePackKey = {
    0x5A, 0xC3, 0x1E, 0x87, 0x6B, 0xF0, 0x2D, 0x94, 0x39, 0xE1, 0x4C, 0xB7, 0x72, 0x0F, 0xA8, 0xD5};
inline constexpr size_t kFramePackHeaderBytes = 32;

// XORs a picture's bytes with the key (the same call scrambles and unscrambles).
void scrambleFramePicture(std::span<uint8_t> picture);

class FramePack {
 public:
  struct Frame {
    uint32_t offset = 0;
    uint32_t colourLength = 0;
    uint32_t alphaLength = 0;
  };

  // Checks the layout and unscrambles the pictures; none when the file is damaged
  // (a table or picture outside the file).
  // `name` is the resource name, kept for messages.
  static std::unique_ptr<FramePack> parse(std::vector<uint8_t> file, std::string name = {});

  const std::string& name() const { return name_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  bool hasAlpha() const { return alpha_; }
  // The three header values (16, 20, 24) the pack query returns, by 0-based index.
  uint32_t headerValue(int k) const { return values_[k]; }
  std::span<const uint8_t> colour(int frame) const;
  std::span<const uint8_t> alpha(int frame) const;
  // Frame numbers outside 0 ... N - 1 are clamped into it.
  int clampFrame(int64_t frame) const;

 private:
  FramePack() = default;
  std::string name_;
  std::vector<uint8_t> bytes_;
  std::vector<Frame> frames_;
  bool alpha_ = false;
  std::array<uint32_t, 3> values_{};
};

// Shows frame `frame` (clamped) of the layer's pack on the layer: decodes the colour
// picture (a different size replaces the surface, the old and the new area are marked
// dirty), then the alpha picture into the alpha bytes when the pack has alpha.
// Returns false with the failure to report (100210 with the pack's name for a
// damaged picture, 100091 for one above 8192 pixels, or the surface allocation's
// failure). A pack without frames shows nothing.
bool showFramePackFrame(ObjectNode& node, Layer& layer, const FramePack& pack, int64_t frame,
                        codecs::JpegDecoder& decoder, Failure& failure);

// The tool's writer: frames are ready JPEG streams (alpha pictures optional, one per
// frame or none). The result is scrambled and ready to be saved.
struct FramePackSource {
  std::vector<std::vector<uint8_t>> colour;
  std::vector<std::vector<uint8_t>> alpha;  // empty, or one per colour picture
  std::array<uint32_t, 3> values{};
};
std::vector<uint8_t> writeFramePack(const FramePackSource& source);

}  // namespace vx::images
