// The layer record (the payload of every node of the layer tree), the per-set dirty
// rectangle, and the bookkeeping that marks what the compositor must redraw.
//
// Contract: main thread only, between frames. Worker threads read records only while
// the main thread waits inside a compose call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/LayerSurface.h"
#include "objects/ObjectTree.h"

namespace vx {

namespace images {
class FramePack;
}
namespace codecs {
struct GifImage;
}

// An inclusive rectangle in a set's pixels. The empty present rectangle is the
// inverted one below so that any merge replaces it.
struct PixelRect {
  static constexpr int64_t kEmptyLow = 999999999;
  static constexpr int64_t kEmptyHigh = -999999999;
  int64_t x0 = kEmptyLow, y0 = kEmptyLow, x1 = kEmptyHigh, y1 = kEmptyHigh;

  bool empty() const { return x1 < x0 || y1 < y0; }
  int64_t width() const { return empty() ? 0 : x1 - x0 + 1; }
  int64_t height() const { return empty() ? 0 : y1 - y0 + 1; }
  void unite(const PixelRect& other);
  PixelRect intersect(const PixelRect& other) const;
  PixelRect offset(int64_t dx, int64_t dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  bool covers(const PixelRect& other) const {
    return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1;
  }
  bool operator==(const PixelRect&) const = default;
};

// The area of a set to recompose in this frame: the bounding box of everything marked.
struct DirtyRect {
  PixelRect rect;
  uint32_t count = 0;          // rectangles merged this frame
  uint32_t previousCount = 0;  // the count of the frame before
  bool valid = false;
};

class Layer : public NodeRecord {
 public:
  static constexpr uint32_t kNeutralTone = 0x808080;
  static constexpr int kNeutralSaturation = 128;
  static constexpr int kOpaque = 256;

  Layer();
  ~Layer() override;

  // Window and dirty bookkeeping (sets).
  bool shownByWindow = false;
  DirtyRect dirty;
  PixelRect present;  // the area recomposed this frame that a window must refresh
  bool setDirty = false;

  std::string maskName;  // path of the mask layer of the masked fades
  int64_t userA = 0, userB = 0;
  int64_t x = 0, y = 0;
  int64_t x100 = 0, y100 = 0;           // the same position in 1/100 pixel
  int saturation = kNeutralSaturation;  // 0 grey, 128 unchanged, 256 doubled
  uint32_t tone = kNeutralTone;         // 0xRRGGBB, 0x80 per channel unchanged
  int width = 1, height = 1;
  int nominalWidth = 1, nominalHeight = 1;
  int16_t alpha = kOpaque;     // 0 invisible ... 256 opaque
  int16_t maskProgress = 256;  // 256 fully shown
  int16_t maskSoftness = 0;    // 256 hard edge
  bool hasAlpha = false;       // per-pixel alpha matters
  uint8_t blend = 0;           // blend mode 0 ... 18
  bool visible = true;
  uint8_t textureState = 0;  // GPU: 0 none, 1 textures, 2 render target

  // GPU renderer properties, kept and copied here.
  int64_t zoomX = 10000, zoomY = 10000;
  int64_t centreX = 0, centreY = 0;
  int64_t setOffsetX = 0, setOffsetY = 0, setOffsetZ = 0;
  float yaw = 0, pitch = 0, roll = 0;
  int secondSaturation = kNeutralSaturation;
  uint32_t secondTone = kNeutralTone;
  uint8_t reservedByte = 0;
  std::string secondLayerName;
  int16_t secondLayerAmount = 0;
  bool twoTextures = false;

  // Pixels: the source as loaded or drawn, and the toned/desaturated copy made at
  // most once per frame (tagged with the frame counter).
  std::unique_ptr<LayerSurface> source;
  std::unique_ptr<LayerSurface> adjusted;
  int64_t transformStamp = 0;
  const LayerSurface* display() const { return adjusted ? adjusted.get() : source.get(); }

  // Attachments owned by other subsystems (frame packs, animated models), and the
  // frame records of a loaded GIF (the loader draws the first; animation may use more).
  std::shared_ptr<images::FramePack> framePack;
  std::shared_ptr<codecs::GifImage> gifFrames;
  std::shared_ptr<void> animationPlayer;

  bool isRenderTarget() const { return textureState == 2; }
  bool toneOrSaturationActive() const {
    return tone != kNeutralTone || saturation != kNeutralSaturation;
  }
  // Shown at all: visible, not fully transparent, not hidden by a finished mask fade,
  // not a render target.
  bool drawable() const {
    return visible && alpha != 0 && !(!maskName.empty() && maskProgress == 0) && !isRenderTarget();
  }
  PixelRect rectInParent() const { return {x, y, x + width - 1, y + height - 1}; }

  // Frees the old pixels and any adjusted copy, takes the new surface and its size.
  void replaceSurface(std::unique_ptr<LayerSurface> surface);
  // A cleared surface of the given size, replacing the current one; false with the
  // failure on refusal (the record then keeps no surface).
  bool allocateSurface(int width, int height, std::string_view name, Failure* failure = nullptr);
  // Resets the per-frame dirty bookkeeping (the end of every frame).
  void resetFrame();
};

// The layer of a node of the layer tree (every node there holds one, once made).
inline Layer* layerOf(const ObjectNode* node) {
  return node ? static_cast<Layer*>(node->record) : nullptr;
}
// Makes a record with the defaults for the node (replacing any old one).
Layer& makeLayerRecord(ObjectNode& node);

// Merges a rectangle into a set's dirty rectangle; false when it misses a set of
// non-zero size (nothing is marked then).
bool mergeIntoSet(Layer& set, PixelRect rect);
// Adds the layer's rectangle to every ancestor set up to the tree's top node.
void markLayerDirty(ObjectNode& node);
// Marks the set's visible contents and passes its dirty rectangle up to the top.
void markSetDirty(ObjectNode& node);
// Marks the whole surface of a set (a new display set, a resized set, a repaint).
void markSetWholeDirty(ObjectNode& node);
// The end-of-frame reset of every set of the tree.
void resetDirtyState(ObjectTree& layers);

}  // namespace vx
