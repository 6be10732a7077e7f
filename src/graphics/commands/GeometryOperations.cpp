// The geometry operations bind the command's operands to the pixel code of
// graphics/effects and deliver the result through DrawDestination.
#include "graphics/commands/GeometryOperations.h"

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/DrawDestination.h"
#include "graphics/commands/EffectsContext.h"
#include "graphics/effects/CanvasResize.h"
#include "graphics/effects/CropToContent.h"
#include "graphics/effects/Resamplers.h"
#include "graphics/effects/Rotation.h"

namespace vx::graphics {

namespace {

constexpr int kRotate = 29;
constexpr const char* kBadCanvasSizeUtf8 = "リサイズ後のサイズが不正です。";

enum class Filter { Nearest, Bilinear, Bicubic, Supersampled, Lanczos2 };

// Every resampling: the result size from the hundredths, the destination, the filter.
// The filters other than nearest read the source pixels, nearest the displayed ones
// (as toned now).
// Any value of the selector runs its filter (a result that no filter filled would
// hold nothing useful).
int8_t resample(DrawOperands& o, Filter filter) {
  Layer& layer = o.layer;
  const LayerSurface* source = layer.source.get();
  if (filter == Filter::Nearest) {
    const std::optional<const LayerSurface*> displayed = displayedPixels(o.engine, layer);
    if (!displayed) return -1;
    source = *displayed;
  }
  if (!source) return 0;
  const effects::ResultSize size{static_cast<int>(o.targetWidthHundredths / 100),
                                 static_cast<int>(o.targetHeightHundredths / 100)};
  const effects::SourceWindow window{o.x0Hundredths, o.y0Hundredths, o.x1Hundredths,
                                     o.y1Hundredths};
  DrawDestination to;
  if (!to.prepare(o, size.width, size.height, SurfaceReuse::SameSizeOrShrinking, source)) return -1;
  LayerSurface& out = to.surface();
  switch (filter) {
    case Filter::Nearest:
      effects::resampleNearest(*source, window, out, size);
      break;
    case Filter::Bilinear:
      effects::resampleBilinear(*source, window, out, size, effectsContext(o.engine).level);
      break;
    case Filter::Bicubic:
      effects::resampleBicubic(*source, window, out, size, effectsContext(o.engine).level);
      break;
    case Filter::Supersampled:
      effects::resampleSupersampled(effectsContext(o.engine).pool, *source, window, out, size,
                                    o.targetWidthHundredths, o.targetHeightHundredths);
      break;
    case Filter::Lanczos2:
      effects::resampleLanczos2(*source, out, size, effectsContext(o.engine).level);
      break;
  }
  to.commit(layer.hasAlpha);
  return 0;
}

int8_t rotateWith(DrawOperands& o, effects::RotationSampling sampling) {
  Layer& layer = o.layer;
  const std::optional<const LayerSurface*> displayed = displayedPixels(o.engine, layer);
  if (!displayed) return -1;
  const LayerSurface* source = *displayed;
  if (!source) return 0;
  DrawDestination to;
  if (!to.prepare(o, source->width(), source->height(), SurfaceReuse::SameSize, source)) return -1;
  const bool hasAlpha = effects::reducedAngle(o.v) % 180 != 0 || layer.hasAlpha;
  effects::rotate(*source, to.surface(), o.v, sampling);
  to.commit(hasAlpha);
  return 0;
}

}  // namespace

int8_t resampleNearestOperation(DrawOperands& o) {
  return resample(o, Filter::Nearest);
}
int8_t resampleBilinearOperation(DrawOperands& o) {
  return resample(o, Filter::Bilinear);
}
int8_t resampleBicubicOperation(DrawOperands& o) {
  return resample(o, Filter::Bicubic);
}
int8_t resampleSupersampledOperation(DrawOperands& o) {
  return resample(o, Filter::Supersampled);
}
int8_t resampleLanczosOperation(DrawOperands& o) {
  return resample(o, Filter::Lanczos2);
}

int8_t rotateOperation(DrawOperands& o) {
  // Value 2 works out each row's span first; any other value tests every sample.
  const bool spans = o.engine.script.args.value(kRotate) == 2;
  return rotateWith(o, spans ? effects::RotationSampling::NearestSpans
                             : effects::RotationSampling::NearestChecked);
}

int8_t rotatePreciseOperation(DrawOperands& o) {
  return rotateWith(o, effects::RotationSampling::Interpolated);
}

int8_t cropOperation(DrawOperands& o) {
  Layer& layer = o.layer;
  const std::optional<const LayerSurface*> displayed = displayedPixels(o.engine, layer);
  if (!displayed) return -1;
  const LayerSurface* source = *displayed;
  if (!source) return 0;
  const effects::CropBox box =
      effects::contentBox(*source, static_cast<int>(o.w & 0xFF), static_cast<unsigned>(o.v & 0xF));
  DrawDestination to;
  if (!to.prepare(o, box.width(), box.height(), SurfaceReuse::SameSize, source)) return -1;
  effects::copyBox(*source, box, to.surface());
  to.commit(layer.hasAlpha);
  return 0;
}

int8_t canvasOperation(DrawOperands& o) {
  Layer& layer = o.layer;
  const std::optional<const LayerSurface*> displayed = displayedPixels(o.engine, layer);
  if (!displayed) return -1;
  const LayerSurface* source = *displayed;
  if (!source) return 0;
  // The margins are the rectangle's corners as given (left and top may come from
  // the text operation's x); absent ones keep the rectangle's defaults.
  const effects::CanvasMargins margins{o.x0, o.y0, o.x1, o.y1};
  const int64_t width = margins.newWidth(source->width()),
                height = margins.newHeight(source->height());
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
    o.engine.messages.showBox("", sjis::fromUtf8(kBadCanvasSizeUtf8).value_or(""));
    return -1;
  }
  DrawDestination to;
  if (!to.prepare(o, static_cast<int>(width), static_cast<int>(height), SurfaceReuse::Never,
                  source))
    return -1;
  effects::placeOnCanvas(*source, margins, to.surface());
  to.commit(margins.anyPositive() || layer.hasAlpha);
  return 0;
}

}  // namespace vx::graphics
