#include "graphics/commands/DrawDestination.h"

#include "app/Engine.h"

namespace vx::graphics {

ObjectNode& resultNode(DrawOperands& o) { return o.second() ? *o.second() : o.target; }

bool DrawDestination::prepare(DrawOperands& o, int width, int height, SurfaceReuse reuse,
                              const LayerSurface* reading) {
  node_ = &resultNode(o);
  layer_ = layerOf(node_);
  width_ = width;
  height_ = height;
  fresh_.reset();
  const LayerSurface* existing = layer_->source.get();
  const bool second = o.second() != nullptr;
  if (second && existing && existing != reading && reuse != SurfaceReuse::Never) {
    if (existing->width() == width && existing->height() == height) return true;
    if (reuse == SurfaceReuse::SameSizeOrShrinking && layer_->twoTextures && width < existing->width() &&
        height < existing->height())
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
    layer_->width = layer_->nominalWidth = width_;
    layer_->height = layer_->nominalHeight = height_;
  }
  layer_->hasAlpha = hasAlpha;
  markLayerDirty(*node_);
}

}  // namespace vx::graphics
