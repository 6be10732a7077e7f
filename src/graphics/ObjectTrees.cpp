/*
 * Gives the layer tree's top node its record, and clears captureLayer whenever a removed subtree
 * contains it.
 */
#include "graphics/ObjectTrees.h"

namespace vx {

ObjectTrees::ObjectTrees() {
  makeLayerRecord(layers.top());
  layers.subscribe([this](ObjectNode& top) {
    if (isInSubtree(captureLayer, top)) captureLayer = nullptr;
  });
}

bool ObjectTrees::setupScreen(int width, int height, Failure* failure) {
  Layer& screen = *layerOf(&layers.top());
  if (!screen.allocateSurface(width, height, "W0", failure)) return false;
  markSetWholeDirty(layers.top());
  return true;
}

}  // namespace vx
