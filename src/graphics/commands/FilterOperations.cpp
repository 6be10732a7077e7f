/*
 * Implements LAYER_DRAW's pixel filters in two shapes. rectangleResult computes the clamped
 * rectangle, or the whole surface, into a surface from takeResultSurface and delivers it, so a
 * target without a second layer takes the rectangle's size. inPlace changes the rectangle inside
 * the target, or inside a full-size copy that the second layer takes, and then works out the
 * has-alpha flag. Scratch buffers, offsets and random state come from the engine's effect state
 * and persist across calls.
 */
#include "graphics/commands/FilterOperations.h"

#include <cstring>

#include "app/Engine.h"
#include "graphics/commands/DrawDestination.h"
#include "graphics/effects/Blurs.h"
#include "graphics/effects/ColourFilters.h"
#include "graphics/effects/Fills.h"
#include "graphics/effects/Mirrors.h"
#include "graphics/effects/Mosaic.h"
#include "graphics/effects/PixelShuffle.h"
#include "graphics/effects/Swirl.h"
#include "graphics/effects/Waves.h"

namespace vx::graphics {

namespace {

using effects::PixelBox;

// V as the walk checked it: its low 32 bits, unsigned.
uint32_t checkedV(const DrawOperands& o) {
  // For example, V 0x100000005 becomes 5, and a negative V such as -1 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(o.v);
}

const effects::FilterRowSet& rowsFor(Engine& e) {
  // Unlike effectsContext, this never creates a compositor; without one, the plain rows are used.
  return effects::filterRows(e.compositor ? e.compositor->simdLevel() : SimdLevel::Plain);
}

// An operation whose result is the rectangle (or, with `wholeLayer`, the whole
// surface): computed into a fresh or reused surface of that size, delivered to the
// second layer or to the target, which then shrinks to the rectangle.
template <class Compute>
int8_t rectangleResult(DrawOperands& o, Compute compute, bool wholeLayer = false) {
  const LayerSurface* in = o.layer.source.get();
  PixelBox box;
  if (!in) return 0;
  if (wholeLayer) {
    box = {0, 0, in->width() - 1, in->height() - 1};
    // The whole-surface box of an empty surface has x1 or y1 of -1, which is rejected here.
    if (box.x1 < 0 || box.y1 < 0) return 0;
  } else if (!rectangleInside(o, *in, box)) {
    return 0;
  }
  std::unique_ptr<LayerSurface> out = takeResultSurface(o, box.width(), box.height());
  // A null surface means the failure was already reported, so -1 stops the command.
  if (!out) return -1;
  compute(*in, box, *out);
  // The result keeps the target's has-alpha flag whatever the filter did.
  deliverResult(o, std::move(out), o.layer.hasAlpha);
  return 0;
}

// An operation that changes the rectangle in place: the target's own surface without
// a second layer, else a full-size copy of it that the second layer takes.
// `targetAlpha` gives the target's has-alpha afterwards from the box;
// `destinationAlpha` overrides what the second layer takes.
template <class Change, class TargetAlpha>
int8_t inPlace(DrawOperands& o, Change change, TargetAlpha targetAlpha,
               bool destinationAlwaysHasAlpha = false) {
  LayerSurface* in = o.layer.source.get();
  PixelBox box;
  if (!in || !rectangleInside(o, *in, box)) return 0;
  // narrower is true when any pixel of the surface lies outside the box.
  const bool narrower = box.width() < in->width() || box.height() < in->height();
  if (resultDestination(o).isTarget) {
    change(*in, box);
    o.layer.hasAlpha = destinationAlwaysHasAlpha || targetAlpha(o.layer.hasAlpha, narrower);
    markChangedInPlace(o);
    return 0;
  }
  std::unique_ptr<LayerSurface> copy = takeResultSurface(o, in->width(), in->height());
  if (!copy) return -1;
  // The copy has the same width and height as the source, so one memcpy of pixelBytes duplicates
  // every pixel before the box is changed.
  std::memcpy(copy->data(), in->data(), in->pixelBytes());
  change(*copy, box);
  o.layer.hasAlpha = targetAlpha(o.layer.hasAlpha, narrower);
  // The second layer gets has-alpha when it is forced or when the recomputed target flag says so.
  deliverResult(o, std::move(copy), destinationAlwaysHasAlpha || o.layer.hasAlpha);
  return 0;
}

// Keeps the flag the layer already had, whatever the box.
auto keepsAlpha = [](bool hasAlpha, bool) { return hasAlpha; };

int8_t blurOperation(DrawOperands& o, effects::BlurKind kind) {
  const int radius = static_cast<int>(checkedV(o));
  // The flag, the rows and the scratch are read before the call; the scratch buffers live in
  // engine state and are reused by every blur.
  const bool hasAlpha = o.layer.hasAlpha;
  const effects::FilterRowSet& rows = rowsFor(o.engine);
  effects::BlurScratch& scratch = o.engine.effects.blur;
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::blur(in, box, out, kind, radius, hasAlpha, rows, scratch);
  });
}

int8_t waveOperation(DrawOperands& o, effects::WaveKind kind) {
  // The offsets buffer is shared engine state that swirl also uses.
  std::vector<int>& offsets = o.engine.effects.offsets;
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::wave(in, box, out, kind, o.v, o.w, offsets);
  });
}

}  // namespace

int8_t saturationOperation(DrawOperands& o) {
  const effects::FilterRowSet& rows = rowsFor(o.engine);
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::saturation(in, box, out, static_cast<int>(checkedV(o)), rows);
  });
}

int8_t toneOperation(DrawOperands& o) {
  const effects::FilterRowSet& rows = rowsFor(o.engine);
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::tone(in, box, out, checkedV(o), rows);
  });
}

int8_t sepiaOperation(DrawOperands& o) {
  return rectangleResult(o, [](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::sepia(in, box, out);
  });
}

int8_t brightnessOperation(DrawOperands& o) {
  const effects::FilterRowSet& rows = rowsFor(o.engine);
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::brightness(in, box, out, static_cast<int>(checkedV(o)), rows);
  });
}

int8_t thresholdOperation(DrawOperands& o) {
  const int level = static_cast<int>(checkedV(o));
  return inPlace(
      o, [&](LayerSurface& s, PixelBox box) { effects::threshold(s, box, level); }, keepsAlpha);
}

int8_t flipOperation(DrawOperands& o) {
  return rectangleResult(o, [](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::flipVertical(in, box, out);
  });
}

int8_t mirrorOperation(DrawOperands& o) {
  return rectangleResult(o, [](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::mirrorHorizontal(in, box, out);
  });
}

int8_t mosaicOperation(DrawOperands& o) {
  effects::EffectState& state = o.engine.effects;
  // The box is ignored; with wholeLayer set, the whole surface is the result.
  return rectangleResult(
      o,
      [&](const LayerSurface& in, PixelBox, LayerSurface& out) {
        effects::mosaic(in, out, static_cast<int>(checkedV(o)), state.columns, state.rows);
      },
      true);
}

int8_t weightedBlurOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::Weighted);
}
int8_t horizontalBlurOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::HorizontalBox);
}
int8_t verticalBlurOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::VerticalBox);
}
int8_t boxBlurOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::Box);
}
int8_t shadowOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::Shadow);
}
int8_t boxShadowOperation(DrawOperands& o) {
  return blurOperation(o, effects::BlurKind::BoxShadow);
}

int8_t shuffleOperation(DrawOperands& o) {
  effects::ShuffleRandom& random = o.engine.effects.random;
  // Like mosaic it covers the whole surface, and its random state lives in the engine, so its
  // sequence continues across calls.
  return rectangleResult(
      o,
      [&](const LayerSurface& in, PixelBox, LayerSurface& out) {
        effects::pixelShuffle(in, out, static_cast<int>(checkedV(o)), random);
      },
      true);
}

int8_t horizontalWaveOperation(DrawOperands& o) {
  return waveOperation(o, effects::WaveKind::Horizontal);
}
int8_t verticalWaveOperation(DrawOperands& o) {
  return waveOperation(o, effects::WaveKind::Vertical);
}
int8_t doubleWaveOperation(DrawOperands& o) {
  return waveOperation(o, effects::WaveKind::Double);
}

int8_t invertOperation(DrawOperands& o) {
  return rectangleResult(o, [](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::invert(in, box, out);
  });
}

int8_t fillOpaqueOperation(DrawOperands& o) {
  // The low 24 bits give the colour and the top byte is forced to 0xFF: V 0x12345678 fills with
  // 0xFF345678.
  const uint32_t colour = 0xFF000000u | (checkedV(o) & 0xFFFFFF);
  return inPlace(
      o, [&](LayerSurface& s, PixelBox box) { effects::fillBox(s, box, colour); }, keepsAlpha);
}

int8_t setAlphaOperation(DrawOperands& o) {
  // Only V's low byte is used; for example, 0x1FF gives 255.
  const uint8_t alpha = static_cast<uint8_t>(checkedV(o) & 0xFF);
  return inPlace(
      o, [&](LayerSurface& s, PixelBox box) { effects::setAlpha(s, box, alpha); },
      [&](bool, bool narrower) { return alpha != 255 || narrower; });
}

int8_t fillOperation(DrawOperands& o) {
  const uint32_t value = checkedV(o);
  return inPlace(
      o, [&](LayerSurface& s, PixelBox box) { effects::fillBox(s, box, value); },
      [&](bool, bool narrower) { return value <= 0xFEFFFFFFu || narrower; });
}

int8_t alphaRampOperation(DrawOperands& o) {
  // The ramp's alpha is the point of the result: whichever layer takes it has alpha.
  return inPlace(
      o, [&](LayerSurface& s, PixelBox box) { effects::alphaRamp(s, box.y0, box.y1, o.v, o.w); },
      keepsAlpha, true);
}

int8_t swirlOperation(DrawOperands& o) {
  // Swirl keeps its own state in the engine and shares the offsets buffer with the waves.
  effects::EffectState& state = o.engine.effects;
  return rectangleResult(o, [&](const LayerSurface& in, PixelBox box, LayerSurface& out) {
    effects::swirl(in, box, out, o.v, state.swirl, state.offsets);
  });
}

}  // namespace vx::graphics
