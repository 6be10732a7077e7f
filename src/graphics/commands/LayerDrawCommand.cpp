// LAYER_DRAW's command flow: bind, find the target (a missing one is no error), make
// sure the extra layers exist, work out V, W and the rectangle, then walk the
// selectors in order of precedence.
#include "graphics/commands/LayerDrawCommand.h"

#include <algorithm>

#include "app/Engine.h"
#include "base/SaturatingArithmetic.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/commands/LayerDrawWalk.h"
#include "messages/MessageNumbers.h"

namespace vx::graphics {

namespace {

using layer_commands::FoundLayer;

// Argument numbers of the command flow.
constexpr auto kLayerDraw = script::command("LAYER_DRAW");
constexpr int kTarget = kLayerDraw.param("name");
// The index of layer argument p is argument p + kIndexOffset.
constexpr int kIndexOffset = kLayerDraw.param("index") - kTarget;
static_assert(kLayerDraw.param("fourth_index") - kLayerDraw.param("fourth") == kIndexOffset);
constexpr int kV = kLayerDraw.param("value");
constexpr int kW = kLayerDraw.param("value2");
constexpr int kX0 = kLayerDraw.param("x0"), kY0 = kLayerDraw.param("y0"),
              kX1 = kLayerDraw.param("x1"), kY1 = kLayerDraw.param("y1");
constexpr int kWidth = kLayerDraw.param("width"), kHeight = kLayerDraw.param("height");
constexpr int kX0Hundredths = kLayerDraw.param("x0_100"),
              kY0Hundredths = kLayerDraw.param("y0_100"),
              kX1Hundredths = kLayerDraw.param("x1_100"),
              kY1Hundredths = kLayerDraw.param("y1_100");
constexpr int kWidthHundredths = kLayerDraw.param("width100"),
              kHeightHundredths = kLayerDraw.param("height100");
constexpr int64_t kLargestSide = 8192;

std::string layerName(const script::ArgumentBinder& a, int nameArg) {
  const int indexArg = nameArg + kIndexOffset;
  return layer_commands::nameWithIndex(
      a.text(nameArg), a.has(indexArg) ? std::optional<int64_t>(a.value(indexArg)) : std::nullopt);
}

// The second, third and fourth layers: created as plain layers when missing, refused
// when they name a set. False after a reported message.
bool prepareExtraLayers(Engine& e, DrawOperands& o) {
  script::ArgumentBinder& a = e.script.args;
  for (int p = 1; p <= 3; ++p) {
    if (!a.has(p)) continue;
    FoundLayer found;
    if (!layer_commands::findLayer(e, layerName(a, p), found)) return false;
    if (found.isSet) {
      e.script.reportError(msg::kExtraLayerIsSet, {layerDrawName(e), found.path});
      return false;
    }
    if (!found.node) {
      Failure failure;
      found.node = e.trees.layers.create(found.path, false, a.value(p + kIndexOffset), &failure);
      if (!found.node) {
        reportFailure(e.messages, failure, true);
        return false;
      }
    }
    if (!found.node->record) makeLayerRecord(*found.node);
    o.extra[static_cast<size_t>(p - 1)] = found.node;
    markLayerDirty(*found.node);
  }
  return true;
}

void computeRectangle(const script::ArgumentBinder& a, DrawOperands& o) {
  bool clamp = true;
  for (const WalkRow& row : layerDrawWalk())
    if (a.has(row.selector) && takesRectangleUnclamped(row.selector)) clamp = false;
  const int64_t w = o.layer.width, h = o.layer.height;
  auto coordinate = [&](int arg, int64_t fallback, int64_t limit) {
    if (!a.has(arg)) return fallback;
    return clamp ? std::clamp<int64_t>(a.value(arg), 0, std::max<int64_t>(limit, 0)) : a.value(arg);
  };
  o.x0 = coordinate(kX0, 0, w - 1);
  o.y0 = coordinate(kY0, 0, h - 1);
  o.x1 = coordinate(kX1, w - 1, w - 1);
  o.y1 = coordinate(kY1, h - 1, h - 1);
  // Unclamped corners may be any 64-bit number: sizes and hundredths that would leave
  // the range stop at its ends, which lie as far off the layer as anything can.
  o.rectWidth = saturatingAdd(saturatingSubtract(o.x1, o.x0), 1);
  o.rectHeight = saturatingAdd(saturatingSubtract(o.y1, o.y0), 1);
  auto hundredths = [](int64_t pixels) { return saturatingMultiply(pixels, 100); };
  o.x0Hundredths = coordinate(kX0Hundredths, hundredths(o.x0), hundredths(w - 1));
  o.y0Hundredths = coordinate(kY0Hundredths, hundredths(o.y0), hundredths(h - 1));
  o.x1Hundredths = coordinate(kX1Hundredths, hundredths(o.x1), hundredths(w - 1));
  o.y1Hundredths = coordinate(kY1Hundredths, hundredths(o.y1), hundredths(h - 1));
  o.targetWidthHundredths =
      a.has(kWidthHundredths) ? a.value(kWidthHundredths) : hundredths(a.value(kWidth, 0));
  o.targetHeightHundredths =
      a.has(kHeightHundredths) ? a.value(kHeightHundredths) : hundredths(a.value(kHeight, 0));
}

// The conditions of a row, in the order the operations check them. False after a
// reported message.
bool conditionsHold(Engine& e, const WalkRow& row, const DrawOperands& o) {
  script::ArgumentBinder& a = e.script.args;
  auto refuse = [&](int number, int argument) {
    e.script.reportError(number, {layerDrawName(e), layerDrawArgumentName(e, argument)});
    return false;
  };
  // V's range is tested on its low 32 bits as an unsigned number.
  if (row.vMaximum >= 0 && static_cast<uint32_t>(o.v) > static_cast<uint64_t>(row.vMaximum)) {
    e.script.reportError(msg::kValueOutOfBounds, {layerDrawName(e), layerDrawArgumentName(e, kV),
                                                  o.v, int64_t{0}, row.vMaximum});
    return false;
  }
  if (row.refusesRectangle && (a.has(kX0) || a.has(kY0) || a.has(kX1) || a.has(kY1)))
    return refuse(row.refusesRectangle, row.selector);
  if (row.needsSecondLayer && !o.second()) return refuse(row.needsSecondLayer, row.selector);
  if (row.checksTargetSize) {
    const std::pair<int, int64_t> sides[] = {{kWidth, o.targetWidthHundredths},
                                             {kHeight, o.targetHeightHundredths}};
    for (auto [argument, hundredths] : sides) {
      if (hundredths / 100 >= 1 && hundredths / 100 <= kLargestSide) continue;
      e.script.reportError(msg::kValueOutOfBounds,
                           {layerDrawName(e), layerDrawArgumentName(e, argument), a.value(argument),
                            int64_t{1}, kLargestSide});
      return false;
    }
  }
  return true;
}

}  // namespace

std::string layerDrawName(Engine& e) {
  return std::string(e.script.commands.name(kLayerDrawSlot));
}

std::string layerDrawArgumentName(Engine& e, int argument) {
  return std::string(e.script.commands.parameterName(kLayerDrawSlot, argument));
}

int8_t layerDraw(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kLayerDrawSlot) != 0) return -1;

  FoundLayer target;
  if (!layer_commands::findLayer(e, layerName(a, kTarget), target)) return -1;
  Layer* layer = layerOf(target.node);
  if (!layer) return 0;
  if (target.isSet) markSetWholeDirty(*target.node);

  DrawOperands o{e, *target.node, *layer};
  if (!prepareExtraLayers(e, o)) return -1;
  o.v = a.value(kV, 0);
  o.w = a.value(kW, 0);
  computeRectangle(a, o);

  for (const WalkRow& row : layerDrawWalk()) {
    if (!a.has(row.selector)) continue;
    if (!conditionsHold(e, row, o)) return -1;
    const int8_t result = row.run(o);
    if (!row.continuesWalk || result != 0) return result;
  }
  e.text.currentSlot = 0;
  return 0;
}

}  // namespace vx::graphics
