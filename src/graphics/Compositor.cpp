#include "graphics/Compositor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "resources/Settings.h"

namespace vx {

namespace {

// One row routine over a rectangle of a destination: `rows` rows starting at
// destination row `top`. A clear has no routine.
struct RowJob {
  RowRoutine routine = nullptr;
  RowParams params;
  uint8_t* destination = nullptr;
  size_t destinationPitch = 0;
  const uint8_t* source = nullptr;
  size_t sourcePitch = 0;
  const uint8_t* mask = nullptr;
  size_t maskPitch = 0;
  int width = 0;
  int top = 0, rows = 0;
};

// The part of the job that falls in destination rows [first, end).
void runRows(const RowJob& job, int first, int end) {
  const int from = std::max(first, job.top) - job.top;
  const int to = std::min(end, job.top + job.rows) - job.top;
  for (int r = from; r < to; ++r) {
    uint8_t* row = job.destination + job.destinationPitch * r;
    if (!job.routine) {
      std::memset(row, 0, static_cast<size_t>(job.width) * 4);
      continue;
    }
    job.routine(job.params, row, job.source + job.sourcePitch * r,
                job.mask ? job.mask + job.maskPitch * r : nullptr, job.width);
  }
}

}  // namespace

struct Compositor::Batch {
  std::vector<RowJob> jobs;
  std::deque<MaskTable> maskTables;  // a deque: the jobs point into it as it grows
  int64_t pixels = 0;
  int top = 0, end = 0;  // the destination rows the jobs cover

  void add(const RowJob& job) {
    top = jobs.empty() ? job.top : std::min(top, job.top);
    end = jobs.empty() ? job.top + job.rows : std::max(end, job.top + job.rows);
    pixels += int64_t{job.width} * job.rows;
    jobs.push_back(job);
  }
  void clear() {
    jobs.clear();
    maskTables.clear();
    pixels = 0;
  }
};

namespace {

// What the workers share while they run a batch: bands of rows handed out in turn, so
// a worker that finishes early takes the next band instead of idling.
struct BandRun {
  const std::vector<RowJob>* jobs;
  int top, end, bandRows, bandCount;
  std::atomic<int> nextBand{0};
};

void runBands(const void* context, int, int, int) {
  auto& run = *static_cast<BandRun*>(const_cast<void*>(context));
  for (int band; (band = run.nextBand.fetch_add(1, std::memory_order_relaxed)) < run.bandCount;) {
    const int first = run.top + band * run.bandRows;
    const int end = std::min(run.end, first + run.bandRows);
    for (const RowJob& job : *run.jobs) runRows(job, first, end);
  }
}

// Hides everything below it within `dirty`: a plain opaque leaf that covers it.
bool occludes(const ObjectNode& node, const PixelRect& dirty) {
  const Layer* l = layerOf(&node);
  return !node.isSet && l && l->source && l->visible && !l->isRenderTarget() && l->blend == 0 &&
         l->alpha == 256 && !l->hasAlpha && (l->maskName.empty() || l->maskProgress == 256) &&
         l->rectInParent().covers(dirty);
}

}  // namespace

DrawGeometry clipDraw(int64_t x, int64_t y, int sourceWidth, int sourceHeight,
                      const PixelRect& clip) {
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

Result<std::unique_ptr<Compositor>> Compositor::start(const resources::MachineSettings& settings,
                                                      int processors) {
  const SimdLevel level =
      chooseSimdLevel(probeCpu(), settings.allowSecondKernelLevel, settings.allowThirdKernelLevel);
  auto compositor = std::make_unique<Compositor>(
      level, WorkerPool::threadCountFor(processors, settings.multiThreadedDrawing));
  if (!compositor->ready()) {
    Failure failure;
    failure.boxText = sjis::fromUtf8("[エラー]\n\nスレッドが起動できませんでした。").value_or("");
    return failure;
  }
  return compositor;
}

Compositor::~Compositor() = default;

Compositor::Batch& Compositor::batchAt(size_t depth) {
  while (batches_.size() <= depth) batches_.push_back(std::make_unique<Batch>());
  return *batches_[depth];
}

void Compositor::queueDraw(Batch& batch, DrawKind kind, const RowParams& params,
                           LayerSurface& destination, const LayerSurface& source,
                           const LayerSurface* mask, const DrawGeometry& g) {
  if (g.empty()) return;
  RowJob job;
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
  job.top = g.destinationY;
  job.rows = g.height;
  batch.add(job);
}

void Compositor::queueClear(Batch& batch, LayerSurface& destination, const PixelRect& rect) {
  if (rect.empty()) return;
  RowJob job;
  job.destination = destination.pixel(static_cast<int>(rect.x0), static_cast<int>(rect.y0));
  job.destinationPitch = destination.pitch();
  job.width = static_cast<int>(rect.width());
  job.top = static_cast<int>(rect.y0);
  job.rows = static_cast<int>(rect.height());
  batch.add(job);
}

void Compositor::flush(Batch& batch, bool inlineOnly) {
  if (batch.jobs.empty()) return;
  const int rows = batch.end - batch.top;
  const int workers = pool_->threadCount();
  if (inlineOnly || batch.pixels < inlinePixels_ || rows < 2) {
    for (const RowJob& job : batch.jobs) runRows(job, job.top, job.top + job.rows);
  } else {
    // About eight bands per worker, none thinner than eight rows.
    const int bandRows = std::max(8, (rows + 8 * workers - 1) / (8 * workers));
    BandRun run{&batch.jobs, batch.top, batch.end, bandRows, (rows + bandRows - 1) / bandRows};
    pool_->run(JobCode::ComposeBands, workers, runBands, &run);
  }
  batch.clear();
}

void Compositor::draw(DrawKind kind, const RowParams& params, LayerSurface& destination,
                      const LayerSurface& source, const LayerSurface* mask, const DrawGeometry& g) {
  Batch batch;
  queueDraw(batch, kind, params, destination, source, mask, g);
  flush(batch);
}

void Compositor::clear(LayerSurface& destination, const PixelRect& rect) {
  Batch batch;
  queueClear(batch, destination, rect);
  flush(batch);
}

bool Compositor::composeSet(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                            Failure* failure) {
  const Layer* layer = layerOf(&set);
  if (!layer || !layer->setDirty || !layer->dirty.valid) return true;
  return composeRecursive(layers, set, nullptr, frameCounter, failure, 0);
}

bool Compositor::composeSetNow(const ObjectTree& layers, ObjectNode& set, int64_t frameCounter,
                               Failure* failure) {
  Layer* layer = layerOf(&set);
  if (!layer) return true;
  const PixelRect whole{0, 0, layer->width - 1, layer->height - 1};
  return composeRecursive(layers, set, &whole, frameCounter, failure, 0);
}

bool Compositor::composeRecursive(const ObjectTree& layers, ObjectNode& setNode,
                                  const PixelRect* fromParent, int64_t frameCounter,
                                  Failure* failure, size_t depth) {
  Layer& set = *layerOf(&setNode);
  if (!set.source) return true;
  if (fromParent) mergeIntoSet(set, *fromParent);
  if (!set.dirty.valid) return true;
  // Keep the rectangle inside the surface whatever was merged (a 0 x 0 set takes any).
  const PixelRect dirty =
      set.dirty.rect.intersect({0, 0, set.source->width() - 1, set.source->height() - 1});
  if (dirty.empty()) return true;
  set.present.unite(dirty);
  ++setsComposed_;

  ObjectNode* startAt = nullptr;
  for (ObjectNode* c = setNode.lastChild; c; c = c->previous)
    if (occludes(*c, dirty)) {
      startAt = c;
      break;
    }
  Batch& batch = batchAt(depth);
  if (!startAt) {
    startAt = setNode.firstChild;
    queueClear(batch, *set.source, dirty);
  }
  bool ok = true;
  for (ObjectNode* c = startAt; c && ok; c = c->next)
    ok = drawChild(layers, set, *c, dirty, frameCounter, failure, depth);
  // A failed draw still leaves the draws before it done, as drawing them one by one would.
  flush(batch);
  return ok;
}

bool Compositor::drawChild(const ObjectTree& layers, Layer& set, ObjectNode& childNode,
                           const PixelRect& dirty, int64_t frameCounter, Failure* failure,
                           size_t depth) {
  Layer* child = layerOf(&childNode);
  if (!child || !child->drawable()) return true;
  const PixelRect placed = child->rectInParent();
  if (placed.intersect(dirty).empty()) return true;
  Batch& batch = batchAt(depth);
  if (childNode.isSet) {
    // What is queued goes first: the nested compose may read a surface it draws into
    // (a mask, a shared record), and must see it as drawing in order would leave it.
    flush(batch);
    // The parent's dirty area in the child's own pixels.
    const PixelRect inChild =
        dirty.offset(-child->x, -child->y).intersect({0, 0, child->width - 1, child->height - 1});
    if (!composeRecursive(layers, childNode, inChild.empty() ? nullptr : &inChild, frameCounter,
                          failure, depth + 1))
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
        failure->args = {childNode.name,  int64_t{child->width}, int64_t{child->height},
                         child->maskName, int64_t{mask->width},  int64_t{mask->height}};
      }
      return false;
    }
  }
  // A layer that shares the set's own record, or masks with it, reads the surface this
  // batch writes: what is queued goes first, and this draw runs alone, row by row.
  const bool readsDestination = child == &set || mask == &set;
  if (readsDestination) flush(batch);
  if (!updateAdjustedCopy(*child, frameCounter, effects::filterRows(simdLevel()), failure))
    return false;
  const LayerSurface& pixels = *child->display();

  const DrawGeometry g = clipDraw(child->x, child->y, std::min(child->width, pixels.width()),
                                  std::min(child->height, pixels.height()), dirty);
  if (g.empty()) return true;

  RowParams params;
  params.mode = child->blend < kBlendModeCount ? child->blend : 0;
  params.alpha = std::clamp<int>(child->alpha, 0, 256);
  DrawKind kind = child->hasAlpha ? DrawKind::PerPixelAlpha : DrawKind::Opaque;
  if (mask) {
    kind = child->hasAlpha ? DrawKind::PerPixelAlphaMasked : DrawKind::OpaqueMasked;
    batch.maskTables.push_back(
        buildMaskTable(params.alpha, child->maskProgress, child->maskSoftness));
    params.maskTable = batch.maskTables.back().data();
  }
  queueDraw(batch, kind, params, *set.source, pixels, mask ? mask->source.get() : nullptr, g);
  if (readsDestination) flush(batch, true);
  return true;
}

}  // namespace vx
