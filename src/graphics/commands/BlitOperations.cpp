// The blits read the target's displayed pixels (as toned now) and write into the
// receiving layer's own pixels; any toned copy of the receiver is dropped so that it is made again
// from the new pixels.
#include "graphics/commands/BlitOperations.h"

#include "app/Engine.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/EffectsContext.h"
#include "graphics/effects/LayerBlits.h"

namespace vx::graphics {

namespace {

// The receiving layer after its pixels changed.
void received(ObjectNode& node, Layer& layer) {
  layer.adjusted.reset();
  layer.transformStamp = 0;
  layer.hasAlpha = true;
  markLayerDirty(node);
}

// Runs `blit(target pixels, receiving layer)` when both have pixels.
template <class Blit>
int8_t blitOnto(DrawOperands& o, ObjectNode& receiverNode, Blit blit) {
  Layer& receiver = *layerOf(&receiverNode);
  const std::optional<const LayerSurface*> target = displayedPixels(o.engine, o.layer);
  if (!target) return -1;
  if (!*target || !receiver.source) return 0;
  blit(**target, receiver);
  received(receiverNode, receiver);
  return 0;
}

effects::BlitContext blitContext(Engine& e) {
  const EffectsContext c = effectsContext(e);
  return {c.tables, c.level};
}

}  // namespace

int8_t drawOverOperation(DrawOperands& o) {
  if (o.layer.alpha == 0) return 0;
  const effects::BlitContext context = blitContext(o.engine);
  return blitOnto(o, *o.second(), [&](const LayerSurface& target, Layer& receiver) {
    effects::drawOver(context, target, o.layer.alpha, *receiver.source, o.x0, o.y0);
  });
}

int8_t drawOverBakedOperation(DrawOperands& o) {
  const effects::BlitContext context = blitContext(o.engine);
  return blitOnto(o, *o.second(), [&](const LayerSurface& target, Layer& receiver) {
    effects::drawOverBaked(context, target, o.layer.alpha, *receiver.source, receiver.alpha, o.x0,
                           o.y0);
  });
}

int8_t crossfadeOperation(DrawOperands& o) {
  const effects::BlitContext context = blitContext(o.engine);
  const std::optional<const LayerSurface*> second = displayedPixels(o.engine, *layerOf(o.second()));
  if (!second) return -1;
  if (!*second) return 0;
  // Without a third layer the crossfade lands in the second layer itself.
  ObjectNode& out = o.third() ? *o.third() : *o.second();
  return blitOnto(o, out, [&](const LayerSurface& target, Layer& receiver) {
    effects::crossfade(context, target, **second, *receiver.source, o.x0, o.y0, o.v);
  });
}

int8_t blitNothingOperation(DrawOperands&) {
  return 0;
}

int8_t keepDifferentOperation(DrawOperands& o) {
  return blitOnto(o, *o.second(), [&](const LayerSurface& target, Layer& receiver) {
    effects::keepByComparison(target, *receiver.source, o.x0, o.y0, false);
  });
}

int8_t keepEqualOperation(DrawOperands& o) {
  return blitOnto(o, *o.second(), [&](const LayerSurface& target, Layer& receiver) {
    effects::keepByComparison(target, *receiver.source, o.x0, o.y0, true);
  });
}

}  // namespace vx::graphics
