#include "graphics/commands/TextDrawOperation.h"

#include "app/Engine.h"
#include "base/SaturatingArithmetic.h"
#include "graphics/commands/LayerDrawCommand.h"
#include "messages/MessageNumbers.h"

namespace vx::graphics {

namespace {
constexpr auto kLayerDraw = script::command("LAYER_DRAW");
constexpr int kText = kLayerDraw.param("text");
constexpr int kTextStyle = kLayerDraw.param("text_style");

// The position may be any script number when a selector that leaves the rectangle
// unclamped comes with the text. The painter adds cell sizes and advances to it, so a
// start this far off (where no surface reaches) is not handed to it.
constexpr int64_t kFarOff = int64_t{1} << 62;
bool farOff(int64_t coordinate) {
  return coordinate <= -kFarOff || coordinate >= kFarOff;
}
}  // namespace

int8_t selectTextSlot(DrawOperands& o) {
  Engine& e = o.engine;
  const int64_t slot = e.script.args.value(kTextStyle);
  // Only eight slots exist: another number is refused rather than read past them.
  if (slot < 0 || slot >= text::kStyleSlots) {
    e.script.reportError(msg::kValueOutOfBounds,
                         {layerDrawName(e), layerDrawArgumentName(e, kTextStyle), slot, int64_t{0},
                          int64_t{text::kStyleSlots - 1}});
    return -1;
  }
  e.text.currentSlot = static_cast<int>(slot);
  return 0;
}

int8_t drawText(DrawOperands& o) {
  Engine& e = o.engine;
  script::ArgumentBinder& a = e.script.args;
  if (!a.has(kText)) return -1;
  Layer& layer = o.layer;
  bool fontFailed = false;
  if (layer.source) {
    const text::TextStyle& style = e.text.slot(e.text.currentSlot);
    if (farOff(o.x0) || farOff(o.y0)) {
      // Nothing can land on the surface; x still moves past the text.
      o.x0 = saturatingAdd(o.x0, e.text.measure(style, a.text(kText)).width);
    } else {
      o.x0 = e.text.draw(*layer.source, style, a.text(kText), o.x0, o.y0, o.v, &fontFailed);
    }
    // The toned copy, if any, was made from the pixels before the text.
    layer.adjusted.reset();
    markLayerDirty(o.target);
    e.trees.frameChanged = true;
  }
  layer.hasAlpha = true;
  if (fontFailed) e.messages.reportScript(msg::kFontNotMade, false);
  return 0;
}

}  // namespace vx::graphics
