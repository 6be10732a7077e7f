/*
 * Picks where a LAYER_DRAW result lands and the surface it is written into. Filters call
 * takeResultSurface, write into the surface, then call deliverResult, which keeps the replaced
 * surface as the engine's spare for a later call of the same size. Sized results call
 * DrawDestination::prepare, write into surface(), then call commit. Both paths mark the node dirty
 * before and after the swap, so the old area and the new area are both redrawn.
 */
#include "graphics/commands/DrawDestination.h"

#include <algorithm>

#include "app/Engine.h"

namespace vx::graphics {

namespace {
// A spare larger than this is freed instead of kept (a full-screen 4K surface fits).
constexpr size_t kLargestSpareBytes = size_t{64} << 20;
}  // namespace

ObjectNode& resultNode(DrawOperands& o) {
  return o.second() ? *o.second() : o.target;
}

ResultDestination resultDestination(DrawOperands& o) {
  ObjectNode& node = resultNode(o);
  // isTarget is true exactly when no second layer is named, matching resultNode's choice.
  return {&node, layerOf(&node), o.second() == nullptr};
}

bool rectangleInside(const DrawOperands& o, const LayerSurface& surface, effects::PixelBox& box) {
  if (surface.width() <= 0 || surface.height() <= 0) return false;
  // Clamping in 64 bits keeps an out-of-range operand from wrapping before the cast. On a 640x480
  // surface, x0 -5 and x1 700 give columns 0 to 639, while x0 10 and x1 5 give false.
  const int64_t right = surface.width() - 1, bottom = surface.height() - 1;
  box.x0 = static_cast<int>(std::clamp<int64_t>(o.x0, 0, right));
  box.y0 = static_cast<int>(std::clamp<int64_t>(o.y0, 0, bottom));
  box.x1 = static_cast<int>(std::clamp<int64_t>(o.x1, 0, right));
  box.y1 = static_cast<int>(std::clamp<int64_t>(o.y1, 0, bottom));
  return box.x1 >= box.x0 && box.y1 >= box.y0;
}

std::unique_ptr<LayerSurface> takeResultSurface(DrawOperands& o, int width, int height) {
  Layer& destination = *resultDestination(o).layer;
  const LayerSurface* source = o.layer.source.get();
  // The surface being read is never handed out, so a target without a second layer always gets a
  // surface other than its own.
  auto fits = [&](const std::unique_ptr<LayerSurface>& s) {
    return s && s.get() != source && s->width() == width && s->height() == height;
  };
  // Moving the destination's surface out leaves the destination without one until deliverResult
  // puts the result back.
  if (fits(destination.source)) return std::move(destination.source);
  effects::EffectState& state = o.engine.effects;
  if (fits(state.spare)) return std::move(state.spare);
  Failure failure;
  auto surface = LayerSurface::allocate(width, height, "", &failure);
  if (!surface) reportFailure(o.engine.messages, failure, true);
  return surface;
}

void deliverResult(DrawOperands& o, std::unique_ptr<LayerSurface> result, bool hasAlpha) {
  const ResultDestination d = resultDestination(o);
  markLayerDirty(*d.node);  // the area it covered before
  std::unique_ptr<LayerSurface> old = std::move(d.layer->source);
  d.layer->replaceSurface(std::move(result));
  // Only a surface of at most 64 MiB is kept as the spare; a larger one is freed when old goes out
  // of scope.
  if (old && old->pixelBytes() <= kLargestSpareBytes) o.engine.effects.spare = std::move(old);
  d.layer->hasAlpha = hasAlpha;
  markLayerDirty(*d.node);
  o.engine.trees.frameChanged = true;
}

void markChangedInPlace(DrawOperands& o) {
  // A toned copy, if any, was made from the pixels before the change.
  o.layer.adjusted.reset();
  markLayerDirty(o.target);
  o.engine.trees.frameChanged = true;
}

bool DrawDestination::prepare(DrawOperands& o, int width, int height, SurfaceReuse reuse,
                              const LayerSurface* reading) {
  node_ = &resultNode(o);
  layer_ = layerOf(node_);
  width_ = width;
  height_ = height;
  fresh_.reset();
  const LayerSurface* existing = layer_->source.get();
  const bool second = o.second() != nullptr;
  // Reuse needs a second layer whose surface is not the one being read. A shrinking result is
  // accepted only when both its width and its height are strictly smaller.
  if (second && existing && existing != reading && reuse != SurfaceReuse::Never) {
    if (existing->width() == width && existing->height() == height) return true;
    if (reuse == SurfaceReuse::SameSizeOrShrinking && layer_->twoTextures &&
        width < existing->width() && height < existing->height())
      return true;
  }
  Failure failure;
  fresh_ = LayerSurface::allocate(width, height, "", &failure);
  if (!fresh_) {
    reportFailure(o.engine.messages, failure, true);
    return false;
  }
  return true;
}

void DrawDestination::commit(bool hasAlpha) {
  markLayerDirty(*node_);  // the area it covered before
  if (fresh_) {
    layer_->replaceSurface(std::move(fresh_));
  } else {
    // The pixels changed under any toned copy, which must be made again.
    layer_->adjusted.reset();
    layer_->transformStamp = 0;
    // A reused surface may be larger than the result, so the layer's sizes are set from the result
    // rather than read from the surface.
    layer_->width = layer_->nominalWidth = width_;
    layer_->height = layer_->nominalHeight = height_;
  }
  layer_->hasAlpha = hasAlpha;
  markLayerDirty(*node_);
}

}  // namespace vx::graphics
