#include "graphics/Compositor.h"
#include "messages/MessageNumbers.h"

#include <algorithm>
#include <cstring>

#include "base/ShiftJis.h"
#include "resources/Settings.h"

namespace vx {

namespace {

struct DrawJob {
  RowRoutine routine;
  RowParams params;
  uint8_t* destination;
  size_t destinationPitch;
  const uint8_t* source;
  size_t sourcePitch;
  const uint8_t* mask;
  size_t maskPitch;
  int width;
};

void drawRows(const void* context, int first, int end, int) {
  const auto& job = *static_cast<const DrawJob*>(context);
  for (int r = first; r < end; ++r)
    job.routine(job.params, job.destination + job.destinationPitch * r, job.source + job.sourcePitch * r,
                job.mask ? job.mask + job.maskPitch * r : nullptr, job.width);
}

struct ClearJob {
  uint8_t* first;
  size_t pitch;
  size_t bytes;
};

void clearRows(const void* context, int first, int end, int) {
  const auto& job = *static_cast<const ClearJob*>(context);
  for (int r = first; r < end; ++r) std::memset(job.first + job.pitch * r, 0, job.bytes);
}

// Hides everything below it within `dirty`: a plain opaque leaf that covers it.
bool occludes(const ObjectNode& node, const PixelRect& dirty) {
  const Layer* l = layerOf(&node);
  return !node.isSet && l && l->source && l->visible && !l->isRenderTarget() && l->blend == 0 &&
         l->alpha == 256 && !l->hasAlpha && (l->maskName.empty() || l->maskProgress == 256) &&
         l->rectInParent().covers(dirty);
}

}  // namespace

DrawGeometry clipDraw(int64_t x, int64_t y, int sourceWidth, int sourceHeight, const PixelRect& clip) {
  const PixelRect placed{x, y, x + sourceWidth - 1, y + sourceHeight - 1};
  const PixelRect area = placed.intersect(clip);
  DrawGeometry g;
  if (area.empty()) return g;
  g.destinationX = static_cast<int>(area.x0);
  g.destinationY = static_cast<int>(area.y0);
  g.sourceX = static_cast<int>(area.x0 - x);
  g.sourceY = static_cast<int>(area.y0 - y);
  g.width = static_cast<int>(area.width());
  g.height = static_cast<int>(area.height());
  return g;
}

Compositor::Compositor(SimdLevel level, int threadCount)
    : routines_(&rowRoutines(level)), pool_(WorkerPool::start(threadCount)) {}

std::unique_ptr<Compositor> Compositor::start(const resources::MachineSettings& settings,
                                              int processors, Failure* failure) {
  const SimdLevel level = chooseSimdLevel(probeCpu(), settings.allowSecondKernelLevel,
                                          settings.allowThirdKernelLevel);
  auto compositor = std::make_unique<Compositor>(
      level, WorkerPool::threadCountFor(processors, settings.multiThreadedDrawing));
  if (!compositor->ready()) {
    if (failure)
      failure->boxText = sjis::fromUtf8("[エラー]\n\nスレッドが起動できませんでした。").value_or("");
    return nullptr;
  }
  return compositor;
}

Compositor::~Compositor() = default;

void Compositor::draw(DrawKind kind, const RowParams& params, LayerSurface& destination,
                      const LayerSurface& source, const LayerSurface* mask, const DrawGeometry& g) {
  if (g.empty()) return;
  DrawJob job;
  job.routine = routines_->routine(kind, params.mode, params.alpha);
  job.params = params;
  job.params.tables = &tables_;
  job.destination = destination.pixel(g.destinationX, g.destinationY);
  job.destinationPitch = destination.pitch();
  job.source = source.pixel(g.sourceX, g.sourceY);
  job.sourcePitch = source.pitch();
  job.mask = mask ? mask->pixel(g.sourceX, g.sourceY) : nullptr;
  job.maskPitch = mask ? mask->pitch() : 0;
  job.width = g.width;
  pool_->run(static_cast<JobCode>(kind), g.height, drawRows, &job);
}

void Compositor::clear(LayerSurface& destination, const PixelRect& rect) {
  if (rect.empty()) return;
  ClearJob job{destination.pixel(static_cast<int>(rect.x0), static_cast<int>(rect.y0)),
               destination.pitch(), static_cast<size_t>(rect.width()) * 4};
  pool_->run(JobCode::ClearRows, static_cast<int>(rect.height()), clearRows, &job);
}

bool Compositor::composeSet(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                            Failure* failure) {
  const Layer* layer = layerOf(&set);
  if (!layer || !layer->setDirty || !layer->dirty.valid) return true;
  return composeRecursive(layers, set, nullptr, frameCounter, failure);
}

bool Compositor::composeSetNow(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                               Failure* failure) {
  Layer* layer = layerOf(&set);
  if (!layer) return true;
  const PixelRect whole{0, 0, layer->width - 1, layer->height - 1};
  return composeRecursive(layers, set, &whole, frameCounter, failure);
}

bool Compositor::composeRecursive(const ObjectTree& layers, ObjectNode& setNode,
                                  const PixelRect* fromParent, int64_t frameCounter,
                                  Failure* failure) {
  Layer& set = *layerOf(&setNode);
  if (!set.source) return true;
  if (fromParent) mergeIntoSet(set, *fromParent);
  if (!set.dirty.valid) return true;
  // Keep the rectangle inside the surface whatever was merged (a 0 x 0 set takes any).
  const PixelRect dirty =
      set.dirty.rect.intersect({0, 0, set.source->width() - 1, set.source->height() - 1});
  if (dirty.empty()) return true;
  set.present.unite(dirty);

  ObjectNode* startAt = nullptr;
  for (ObjectNode* c = setNode.lastChild; c; c = c->previous)
    if (occludes(*c, dirty)) {
      startAt = c;
      break;
    }
  if (!startAt) {
    startAt = setNode.firstChild;
    clear(*set.source, dirty);
  }
  for (ObjectNode* c = startAt; c; c = c->next)
    if (!drawChild(layers, set, *c, dirty, frameCounter, failure)) return false;
  return true;
}

bool Compositor::drawChild(const ObjectTree& layers, Layer& set, ObjectNode& childNode,
                           const PixelRect& dirty, int64_t frameCounter, Failure* failure) {
  Layer* child = layerOf(&childNode);
  if (!child || !child->drawable()) return true;
  const PixelRect placed = child->rectInParent();
  if (placed.intersect(dirty).empty()) return true;
  if (childNode.isSet) {
    // The parent's dirty area in the child's own pixels.
    const PixelRect inChild =
        dirty.offset(-child->x, -child->y).intersect({0, 0, child->width - 1, child->height - 1});
    if (!composeRecursive(layers, childNode, inChild.empty() ? nullptr : &inChild, frameCounter, failure))
      return false;
  }
  if (!child->source) return true;

  const Layer* mask = nullptr;
  if (!child->maskName.empty() && child->maskProgress < 256) {
    const ResolvedPath path = layers.resolve(child->maskName, true);
    if (path.kind >= 0) mask = layerOf(layers.find(path.path, path.kind));
    if (mask && (!mask->source || mask->width != child->width || mask->height != child->height)) {
      if (failure) {
        failure->message = msg::kComposeFailed;
        failure->args = {childNode.name, int64_t{child->width}, int64_t{child->height},
                         child->maskName, int64_t{mask->width}, int64_t{mask->height}};
      }
      return false;
    }
  }
  if (!updateAdjustedCopy(*child, frameCounter, failure)) return false;
  const LayerSurface& pixels = *child->display();

  const DrawGeometry g =
      clipDraw(child->x, child->y, std::min(child->width, pixels.width()),
               std::min(child->height, pixels.height()), dirty);
  if (g.empty()) return true;

  RowParams params;
  params.mode = child->blend < kBlendModeCount ? child->blend : 0;
  params.alpha = std::clamp<int>(child->alpha, 0, 256);
  MaskTable maskTable;
  DrawKind kind = child->hasAlpha ? DrawKind::PerPixelAlpha : DrawKind::Opaque;
  if (mask) {
    kind = child->hasAlpha ? DrawKind::PerPixelAlphaMasked : DrawKind::OpaqueMasked;
    maskTable = buildMaskTable(params.alpha, child->maskProgress, child->maskSoftness);
    params.maskTable = maskTable.data();
  }
  draw(kind, params, *set.source, pixels, mask ? mask->source.get() : nullptr, g);
  return true;
}

}  // namespace vx
