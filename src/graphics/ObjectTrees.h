// The four named trees the engine owns: layers (top set "W0"), tasks ("SYSTEM"),
// sounds ("S0") and menus ("M0"). The task tree has no top node of its own.
#pragma once

#include "graphics/Layer.h"
#include "objects/ObjectTree.h"

namespace vx {

struct ObjectTrees {
  ObjectTrees();
  ObjectTrees(const ObjectTrees&) = delete;
  ObjectTrees& operator=(const ObjectTrees&) = delete;

  ObjectTree layers{"W0", true, 1};
  ObjectTree tasks;  // no named top: "SYSTEM" and the task sets sit under the root
  ObjectTree sounds{"S0", true, 1};
  ObjectTree menus{"M0", true, 0};

  // Gives "W0" the screen size: a cleared surface, the whole of it marked dirty.
  bool setupScreen(int width, int height, Failure* failure = nullptr);
  Layer& screen() { return *layerOf(&layers.top()); }

  // Set whenever a layer changed in a way that a renderer drawing whole frames must
  // redraw; that renderer clears it.
  bool frameChanged = false;
  // The layer each finished frame is copied into, or none; cleared through the layer
  // tree's removal observers when its node goes.
  ObjectNode* captureLayer = nullptr;
};

}  // namespace vx
