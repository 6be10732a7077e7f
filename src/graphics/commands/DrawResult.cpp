#include "graphics/commands/DrawResult.h"

#include <algorithm>

#include "app/Engine.h"

namespace vx::graphics {

namespace {
// A spare larger than this is freed instead of kept (a full-screen 4K surface fits).
constexpr size_t kLargestSpareBytes = size_t{64} << 20;
}  // namespace

ResultDestination resultDestination(DrawOperands& o) {
  // A third or fourth layer named without a second leaves no second layer: the result
  // stays with the target.
  if (o.second()) return {o.second(), layerOf(o.second()), false};
  return {&o.target, &o.layer, true};
}

bool rectangleInside(const DrawOperands& o, const LayerSurface& surface, effects::PixelBox& box) {
  if (surface.width() <= 0 || surface.height() <= 0) return false;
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
  auto fits = [&](const std::unique_ptr<LayerSurface>& s) {
    return s && s.get() != source && s->width() == width && s->height() == height;
  };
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

}  // namespace vx::graphics
