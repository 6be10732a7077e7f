/*
 * Implements rectangle arithmetic, surface replacement for a layer record, and dirty marking. A
 * rectangle in a layer's pixels is offset into each ancestor set, clipped and united into that
 * set's bounding box. The climb stops when a rectangle misses a set or the parent node has no
 * record. resetDirtyState clears the sets at the end of each frame.
 */
#include "graphics/Layer.h"

#include <algorithm>

namespace vx {

void PixelRect::unite(const PixelRect& o) {
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

// Disjoint rectangles give an inverted result, which empty() reports.
PixelRect PixelRect::intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Layer::Layer() = default;
Layer::~Layer() = default;

void Layer::replaceSurface(std::unique_ptr<LayerSurface> surface) {
  // The adjusted copy and its stamp belong to the old pixels, so both are dropped before the new
  // source is taken.
  adjusted.reset();
  transformStamp = 0;
  source = std::move(surface);
  // A null surface leaves the size at 0 x 0, which mergeIntoSet treats as unbounded.
  width = nominalWidth = source ? source->width() : 0;
  height = nominalHeight = source ? source->height() : 0;
}

bool Layer::allocateSurface(int w, int h, std::string_view name, Failure* failure) {
  auto surface = LayerSurface::allocate(w, h, name, failure);
  if (!surface) {
    source.reset();
    adjusted.reset();
    return false;
  }
  replaceSurface(std::move(surface));
  return true;
}

void Layer::resetFrame() {
  dirty.previousCount = dirty.count;
  dirty.count = 0;
  dirty.valid = false;
  setDirty = false;
  present = PixelRect{};
}

Layer& makeLayerRecord(ObjectNode& node) {
  auto layer = std::make_unique<Layer>();
  Layer& result = *layer;
  ObjectTree::setRecord(node, std::move(layer));
  return result;
}

bool mergeIntoSet(Layer& set, PixelRect rect) {
  // A set of zero size skips both the miss test and the clipping. For example, in a 100x50 set,
  // {-10,5,20,60} is clipped to {0,5,20,49}, while any rectangle with x0 of 100 or more misses.
  if (set.width != 0 && set.height != 0) {
    if (rect.x0 >= set.width || rect.y0 >= set.height || rect.x1 < 0 || rect.y1 < 0) return false;
    rect = rect.intersect({0, 0, set.width - 1, set.height - 1});
  }
  set.setDirty = true;
  if (!set.dirty.valid) {
    set.dirty.rect = rect;
    set.dirty.valid = true;
  } else {
    set.dirty.rect.unite(rect);
  }
  ++set.dirty.count;
  return true;
}

namespace {

// Passes a rectangle in `node`'s own pixels up through every ancestor set: at each
// level it moves by the node's position and merges into the parent. A rectangle that
// misses a level changes nothing there, so nothing above needs redrawing either.
void propagateUp(ObjectNode& node, PixelRect rect) {
  for (ObjectNode* n = &node; n->parent && layerOf(n->parent); n = n->parent) {
    const Layer& layer = *layerOf(n);
    rect = rect.offset(layer.x, layer.y);
    Layer& parent = *layerOf(n->parent);
    if (!mergeIntoSet(parent, rect)) return;
    // The caller's copy is clipped here too, so the next level offsets only the part that lies
    // inside this set.
    if (parent.width != 0 && parent.height != 0)
      rect = rect.intersect({0, 0, parent.width - 1, parent.height - 1});
  }
}

// Merges every drawable child into the set, child sets first marking themselves.
void markContents(ObjectNode& setNode) {
  Layer& set = *layerOf(&setNode);
  for (ObjectNode* c = setNode.firstChild; c; c = c->next) {
    Layer* child = layerOf(c);
    if (!child || !child->drawable()) continue;
    // Recursing before the merge builds the child set's own dirty rectangle first.
    if (c->isSet) markContents(*c);
    mergeIntoSet(set, child->rectInParent());
  }
}

}  // namespace

void markLayerDirty(ObjectNode& node) {
  const Layer* layer = layerOf(&node);
  if (!layer) return;
  propagateUp(node, {0, 0, layer->width - 1, layer->height - 1});
}

void markSetDirty(ObjectNode& node) {
  Layer* set = layerOf(&node);
  if (!set) return;
  markContents(node);
  // When no child was drawable and nothing was marked earlier in the frame, nothing is passed up.
  if (!set->dirty.valid) return;
  const PixelRect rect = set->dirty.rect;
  mergeIntoSet(*set, rect);
  propagateUp(node, rect);
}

void markSetWholeDirty(ObjectNode& node) {
  Layer* set = layerOf(&node);
  if (!set) return;
  const PixelRect whole{0, 0, set->width - 1, set->height - 1};
  if (!mergeIntoSet(*set, whole)) return;
  propagateUp(node, set->dirty.rect);
}

void resetDirtyState(ObjectTree& layers) {
  layers.forEach([](ObjectNode& node) {
    // Only set nodes are reset.
    if (Layer* layer = layerOf(&node); layer && node.isSet) layer->resetFrame();
  });
}

}  // namespace vx
