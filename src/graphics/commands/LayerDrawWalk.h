// LAYER_DRAW's selector walk as data: one row per operation selector in the order of
// precedence, each with the conditions the walk checks before the operation runs (V's
// range, arguments that may not come with it, the second layer it needs, the target
// size of a resampling) and the operation itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vx {
class Engine;
class Layer;
struct ObjectNode;
}  // namespace vx

namespace vx::graphics {

// Everything the command works out before the walk, in the operations' terms.
struct DrawOperands {
  Engine& engine;
  ObjectNode& target;
  Layer& layer;
  // The second, third and fourth layers, each null when not named: a script may name
  // a later one without the earlier ones, and an operation needs the layer itself, not
  // just a count of the layers named.
  std::array<ObjectNode*, 3> extra{};
  ObjectNode* second() const { return extra[0]; }
  ObjectNode* third() const { return extra[1]; }
  int64_t v = 0;  // argument 9
  int64_t w = 0;  // argument 10
  // The rectangle in pixels (inclusive) and its size.
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int64_t rectWidth = 0, rectHeight = 0;
  // The same rectangle in hundredths, and the target size of a resampling.
  int64_t x0Hundredths = 0, y0Hundredths = 0, x1Hundredths = 0, y1Hundredths = 0;
  int64_t targetWidthHundredths = 0, targetHeightHundredths = 0;
};

// An operation's result: 0, or -1 after a reported message.
using DrawOperation = int8_t (*)(DrawOperands&);

struct WalkRow {
  int selector;
  DrawOperation run;
  bool continuesWalk;     // the text operation: the walk goes on after it
  int64_t vMaximum;       // V (its low 32 bits, unsigned) may not exceed this; -1: unchecked
  int refusesRectangle;   // message when any of arguments 12 ... 15 is given, or 0
  int needsSecondLayer;   // message when no second layer is given, or 0
  bool checksTargetSize;  // resampling: width and height must be 1 ... 8192 pixels
};

std::span<const WalkRow> layerDrawWalk();

// The selectors whose rectangle arguments are taken as given instead of clamped into
// the target (resampling, blits and the canvas resize).
bool takesRectangleUnclamped(int selector);

}  // namespace vx::graphics
