#include "graphics/commands/ImageMoveOperations.h"

#include <cstring>
#include <utility>

#include "app/Engine.h"
#include "base/SaturatingArithmetic.h"
#include "graphics/effects/LayerBlits.h"

namespace vx::graphics {

namespace {

// The display properties a move hands over with the image.
void copyDisplayProperties(const Layer& from, Layer& to) {
  to.visible = from.visible;
  to.alpha = from.alpha;
  to.userA = from.userA;
  to.userB = from.userB;
  to.x = from.x;
  to.y = from.y;
  to.maskProgress = from.maskProgress;
  to.maskSoftness = from.maskSoftness;
  to.blend = from.blend;
  to.hasAlpha = from.hasAlpha;
  to.maskName = from.maskName;
  to.secondLayerName = from.secondLayerName;
  to.x100 = from.x100;
  to.y100 = from.y100;
  to.zoomX = from.zoomX;
  to.zoomY = from.zoomY;
  to.centreX = from.centreX;
  to.centreY = from.centreY;
  to.setOffsetX = from.setOffsetX;
  to.setOffsetY = from.setOffsetY;
  to.setOffsetZ = from.setOffsetZ;
  to.yaw = from.yaw;
  to.pitch = from.pitch;
  to.roll = from.roll;
  to.secondSaturation = from.secondSaturation;
  to.secondTone = from.secondTone;
  to.reservedByte = from.reservedByte;
  to.secondLayerAmount = from.secondLayerAmount;
}

// The rectangle's rows of the target's own pixels become the second layer's image.
int8_t moveImage(DrawOperands& o, bool withProperties) {
  ObjectNode& toNode = *o.second();
  Layer& to = *layerOf(&toNode);
  const Layer& from = o.layer;
  if (!from.source || o.rectWidth < 1 || o.rectHeight < 1) return 0;
  Failure failure;
  auto image = LayerSurface::allocate(static_cast<int>(o.rectWidth), static_cast<int>(o.rectHeight),
                                      "", &failure);
  if (!image) {
    reportFailure(o.engine.messages, failure, true);
    return -1;
  }
  // The rectangle lies inside the target unless the text operation moved its left
  // edge on; only the part on the target is copied, the rest stays clear.
  const effects::BlitOverlap part =
      effects::blitOverlap(from.source->width(), from.source->height(), image->width(),
                           image->height(), saturatingNegate(o.x0), saturatingNegate(o.y0));
  for (int r = 0; r < part.height; ++r)
    std::memcpy(image->pixel(part.receiverX, part.receiverY + r),
                from.source->pixel(part.sourceX, part.sourceY + r),
                static_cast<size_t>(part.width) * 4);
  markLayerDirty(toNode);  // where it was
  to.replaceSurface(std::move(image));
  if (withProperties) copyDisplayProperties(from, to);
  to.hasAlpha = from.hasAlpha;
  markLayerDirty(toNode);
  return 0;
}

int8_t swapImages(DrawOperands& o, bool propertiesStayWithNames) {
  ObjectNode& a = o.target;
  ObjectNode& b = *o.second();
  if (&a == &b) return 0;
  Layer& la = *layerOf(&a);
  Layer& lb = *layerOf(&b);
  markLayerDirty(a);
  markLayerDirty(b);
  ObjectTree& tree = o.engine.trees.layers;
  tree.swap(a, b);
  tree.exchangeNames(a, b);
  // Each image is shown where the other was (the hundredths follow the pixels).
  std::swap(la.x, lb.x);
  std::swap(la.y, lb.y);
  std::swap(la.x100, lb.x100);
  std::swap(la.y100, lb.y100);
  if (propertiesStayWithNames) {
    std::swap(la.visible, lb.visible);
    std::swap(la.alpha, lb.alpha);
    std::swap(la.maskProgress, lb.maskProgress);
    std::swap(la.maskSoftness, lb.maskSoftness);
    std::swap(la.blend, lb.blend);
  }
  markLayerDirty(a);
  markLayerDirty(b);
  return 0;
}

}  // namespace

int8_t moveWithPropertiesOperation(DrawOperands& o) {
  return moveImage(o, true);
}
int8_t moveImageOperation(DrawOperands& o) {
  return moveImage(o, false);
}
int8_t swapImagesOperation(DrawOperands& o) {
  return swapImages(o, false);
}
int8_t swapKeepingPropertiesOperation(DrawOperands& o) {
  return swapImages(o, true);
}
int8_t gpuOperation(DrawOperands&) {
  return 0;
}

}  // namespace vx::graphics
