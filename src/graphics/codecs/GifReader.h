// The engine's own GIF reader. It turns a GIF held in memory into the logical screen,
// the loop count and one frame record per image block (palette plus decoded index
// bytes), or names the numbered message the load fails with. Drawing onto a layer is
// separate: the loader shows the first frame, animation code may show others
// (GifCanvas.h composes the frames of an animation).
//
// How tolerant the reader is:
// - The signature ("GIF87a"/"GIF89a"), the logical screen descriptor and the global
//   colour table must be complete, and the screen at least 1 x 1; otherwise Damaged.
//   A side above 8192 is BadSize, checked before anything is allocated.
// - After that the file is read block by block until the trailer. Data that ends early,
//   or a byte that starts no known block, ends the file there: every image block whose
//   descriptor was read is kept, with the pixels its data delivered.
// - An image block with pixels whose LZW minimum code size lies outside 1..11 is
//   Damaged. A code the table does not hold yet ends that block's pixels; data after the
//   end code and pixels beyond the image's size are ignored.
// - Frame records hold only the part of an image block that lies on the logical screen
//   (nothing else can ever be shown). Their sizes together may not exceed
//   kGifMaxDecodedBytes (Damaged), and storage grows only as decoded pixels arrive, so a
//   descriptor claiming a large image with little data behind it allocates little.
// - Image blocks after the 8192nd are read past and not kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vx {
class LayerSurface;
}

namespace vx::codecs {

inline constexpr int kGifMaxSide = 8192;
inline constexpr size_t kGifMaxFrames = 8192;
inline constexpr size_t kGifMaxDecodedBytes = size_t{1} << 30;

enum class GifError : int32_t {
  None = 0,
  BadSize = 100091,  // logical screen wider or taller than 8192
  Damaged = 100215,  // anything else the reader cannot use
};

// One image block with the graphic control values in force for it. The rectangle is
// the block's part on the logical screen (width or height 0 when it lies wholly
// outside); when its data ran short, the rows below the last one reached are cut off.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  uint8_t disposal = 0;  // 0/1 keep, 2 clear to transparent, 3 restore previous
  bool transparent = false;
  uint16_t delay = 0;  // 1/100 second
  uint8_t transparentIndex = 0;
  int loopCount = -1;       // the application extension's value seen so far (-1 none)
  bool interlaced = false;  // the block was stored in the four passes (already undone)
  std::array<uint8_t, 256 * 3> palette{};  // R, G, B per entry (local table, else global)
  std::vector<uint8_t> indices;            // width * height palette indices, rows top first
  // Empty when every pixel arrived. Otherwise one entry per row: how many pixels from
  // the left of that row the data delivered; the others are never drawn.
  std::vector<uint16_t> rowFill;

  int pixelsInRow(int y) const { return rowFill.empty() ? width : rowFill[static_cast<size_t>(y)]; }
};

struct GifImage {
  int screenWidth = 0;
  int screenHeight = 0;
  int loopCount = -1;  // -1 without a looping extension, 0 forever
  // Whether the loaded layer can hold transparent pixels: a frame uses a transparent
  // index, or the first frame leaves part of the screen uncovered (or there is none).
  bool hasAlpha = false;
  std::string comment;  // the comment extensions' bytes, joined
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
// transparent, 255 otherwise. Pixels outside the frame, outside the surface or not
// delivered by the data are left alone.
void drawGifFrame(const GifFrame& frame, LayerSurface& surface);

// The same onto any B, G, R, A buffer. Replace writes the transparent index with alpha
// 0 (as the loader does); KeepUnderTransparent leaves the pixel below untouched there,
// as composing an animation needs.
enum class GifPaint { Replace, KeepUnderTransparent };
void paintGifFrame(const GifFrame& frame, uint8_t* bgra, int width, int height, size_t pitch,
                   GifPaint mode);

}  // namespace vx::codecs
