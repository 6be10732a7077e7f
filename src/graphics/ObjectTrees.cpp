#include "graphics/ObjectTrees.h"

namespace vx {

ObjectTrees::ObjectTrees() { makeLayerRecord(layers.top()); }

bool ObjectTrees::setupScreen(int width, int height, GraphicsFailure* failure) {
  Layer& screen = *layerOf(&layers.top());
  if (!screen.allocateSurface(width, height, "W0", failure)) return false;
  markSetWholeDirty(layers.top());
  return true;
}

}  // namespace vx
