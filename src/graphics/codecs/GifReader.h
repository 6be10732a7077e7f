// The engine's own GIF reader. It turns a GIF held in memory into the logical screen,
// the loop count and one frame record per image block (palette plus decoded index
// bytes), or names the numbered message the load fails with. Drawing onto a layer is
// separate: the loader shows the first frame, animation code may show others.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {
class LayerSurface;
}

namespace vx::codecs {

inline constexpr int kGifMaxSide = 8192;
inline constexpr size_t kGifMaxFrames = 8192;

enum class GifError : int32_t {
  None = 0,
  BadSize = 100091,   // logical screen wider or taller than 8192
  Damaged = 100215,   // anything else the reader cannot use
};

// One image block with the graphic control values in force for it.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t disposal = 0;
  bool transparent = false;
  uint16_t delay = 0;             // 1/100 second
  uint8_t transparentIndex = 0;
  int loopCount = 0;              // the application extension's value seen so far
  std::array<uint8_t, 256 * 3> palette{};  // R, G, B per entry (local table, else global)
  std::vector<uint8_t> indices;   // width * height palette indices, rows top first
};

struct GifImage {
  int screenWidth = 0;
  int screenHeight = 0;
  int loopCount = -1;             // -1 without a looping extension, 0 forever
  bool hasAlpha = false;          // transparency flag of the last graphic control
  std::vector<GifFrame> frames;
};

struct GifResult {
  GifError error = GifError::None;
  GifImage image;
  bool ok() const { return error == GifError::None; }
  int32_t message() const { return static_cast<int32_t>(error); }
};

GifResult decodeGif(std::span<const uint8_t> file);

// Draws one frame onto a surface of the logical screen's size at its position:
// palette colours as B, G, R; alpha 0 for the transparent index when the frame is
// transparent, 255 otherwise. Pixels outside the frame are left alone.
void drawGifFrame(const GifFrame& frame, LayerSurface& surface);

}  // namespace vx::codecs
