#include "app/WindowDrag.h"

#include "app/Engine.h"

namespace vx {

bool dragLayerHit(Engine& engine, const GameWindow& window, int x, int y) {
  if (window.dragLayer.empty() || window.fit.width <= 0 || window.fit.height <= 0) return false;
  ObjectTree& layers = engine.trees.layers;
  const ObjectNode* node = layers.find(window.dragLayer, 0);
  if (!node) node = layers.find(window.dragLayer, 1);
  const Layer* layer = layerOf(node);
  if (!layer || !layer->source) return false;
  // Client point -> display set pixel.
  const Layer* set = layerOf(window.displaySet);
  const int64_t setWidth = set ? set->width : window.logicalWidth;
  const int64_t setHeight = set ? set->height : window.logicalHeight;
  const int64_t dx = int64_t{x} - window.fit.offsetX, dy = int64_t{y} - window.fit.offsetY;
  if (dx < 0 || dy < 0 || dx >= window.fit.width || dy >= window.fit.height) return false;
  int64_t px = dx * setWidth / window.fit.width;
  int64_t py = dy * setHeight / window.fit.height;
  // Display set pixel -> layer pixel: the positions of the layer and every set between
  // it and the display set (or the top of the tree).
  for (const ObjectNode* n = node;
       n && n != window.displaySet && n != &layers.top() && n != &layers.root(); n = n->parent) {
    if (const Layer* l = layerOf(n)) {
      px -= l->x;
      py -= l->y;
    }
  }
  const LayerSurface& surface = *layer->source;
  if (px < 0 || py < 0 || px >= surface.width() || py >= surface.height()) return false;
  const uint32_t value = surface.argb(static_cast<int>(px), static_cast<int>(py));
  // Loading turns invisible pixels into 0x00808080, so alpha decides where it matters.
  return layer->hasAlpha ? (value >> 24) != 0 : value != 0;
}

void installDragTest(Engine& engine, GameWindow& window) {
  if (!window.handle) return;
  if (window.dragLayer.empty()) {
    window.handle->setDragTest({});
    return;
  }
  const int number = window.number;
  window.handle->setDragTest([&engine, number](int x, int y) {
    return dragLayerHit(engine, engine.windows[number], x, y);
  });
}

}  // namespace vx
