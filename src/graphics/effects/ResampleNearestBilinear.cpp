// Nearest-neighbour and bilinear resampling of a window. Both map result pixel i of
// an axis to a source position by a linear step over the window; the bilinear filter
// blends each source row through the scaler's row routines and then blends the two
// rows around each result row.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Scaler.h"
#include "graphics/effects/ResampleSupport.h"
#include "graphics/effects/Resamplers.h"

namespace vx::effects {

void resampleNearest(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                     ResultSize size) {
  // The window in whole pixels, and the source pixel of each result column.
  const int64_t left = window.x0 / 100, top = window.y0 / 100;
  const int64_t spanX = window.x1 / 100 - left + 1, spanY = window.y1 / 100 - top + 1;
  std::vector<int32_t> columns(static_cast<size_t>(size.width));
  for (int i = 0; i < size.width; ++i) {
    const int64_t x = left + static_cast<int64_t>(floorDivideWide(Wide{i} * spanX, size.width));
    columns[static_cast<size_t>(i)] = x >= 0 && x < source.width() ? static_cast<int32_t>(x) : -1;
  }
  int64_t previousY = -1;
  for (int r = 0; r < size.height; ++r) {
    uint32_t* row = reinterpret_cast<uint32_t*>(out.row(r));
    const int64_t y = top + static_cast<int64_t>(floorDivideWide(Wide{r} * spanY, size.height));
    if (y < 0 || y >= source.height()) {
      std::fill_n(row, size.width, 0u);
      previousY = -1;
      continue;
    }
    // An enlargement samples the same source row for several result rows in a row.
    if (y == previousY) {
      std::memcpy(row, out.row(r - 1), static_cast<size_t>(size.width) * 4);
      continue;
    }
    previousY = y;
    const uint8_t* from = source.row(static_cast<int>(y));
    for (int i = 0; i < size.width; ++i) {
      const int32_t x = columns[static_cast<size_t>(i)];
      uint32_t pixel = 0;
      if (x >= 0) std::memcpy(&pixel, from + static_cast<size_t>(x) * 4, 4);
      row[i] = pixel;
    }
  }
}

namespace {

// One axis of the bilinear filter: for each result index the source index at or
// before the position, the one after it (held at the last pixel), the 8-bit weight of
// the second, and whether the position lies on the source at all.
struct BilinearAxis {
  std::vector<int32_t> first, second;
  std::vector<uint32_t> weightPairs;  // the weight twice, as the row routines take it
  std::vector<int> weight;
  int begin = 0, end = 0;  // the result indices on the source: [begin, end)
};

BilinearAxis bilinearAxis(int64_t from100, int64_t to100, int size, int sourceSize) {
  BilinearAxis a;
  const auto n = static_cast<size_t>(size);
  a.first.assign(n, 0);
  a.second.assign(n, 0);
  a.weight.assign(n, 0);
  a.weightPairs.assign(n, 0);
  const Wide span = Wide{to100} - from100 + 100;
  a.begin = size;
  for (int i = 0; i < size; ++i) {
    const Wide position = from100 + floorDivideWide(Wide{i} * span, size);
    const Wide whole = floorDivideWide(position, 100);
    if (whole < 0 || whole >= sourceSize) continue;
    const auto k = static_cast<size_t>(i);
    a.first[k] = static_cast<int32_t>(whole);
    a.second[k] = static_cast<int32_t>(std::min<Wide>(whole + 1, sourceSize - 1));
    a.weight[k] = static_cast<int>((position - whole * 100) * 256 / 100);
    a.weightPairs[k] = static_cast<uint32_t>(a.weight[k]) * 0x10001u;
    a.begin = std::min(a.begin, i);
    a.end = i + 1;
  }
  if (a.end <= a.begin) a.begin = a.end = 0;
  return a;
}

}  // namespace

void resampleBilinear(const LayerSurface& source, const SourceWindow& window, LayerSurface& out,
                      ResultSize size, SimdLevel level) {
  const BilinearAxis xs = bilinearAxis(window.x0, window.x1, size.width, source.width());
  const BilinearAxis ys = bilinearAxis(window.y0, window.y1, size.height, source.height());
  const ScaleRoutineSet& routines = scaleRoutines(level);
  // The columns on the source form one run (the positions only grow or only shrink);
  // the row routines blend that run and the columns beside it stay clear.
  const int runLength = xs.end - xs.begin;
  const RowSamples run{xs.first.data() + xs.begin, xs.second.data() + xs.begin,
                       xs.weightPairs.data() + xs.begin, runLength};
  const auto runBytes = static_cast<size_t>(runLength) * 4;
  // Two blended source rows, kept while consecutive result rows share them.
  std::vector<uint8_t> blended[2] = {std::vector<uint8_t>(runBytes + 4),
                                     std::vector<uint8_t>(runBytes + 4)};
  int held[2] = {-1, -1};
  auto slotFor = [&](int sourceRow, int keep) {
    for (int k = 0; k < 2; ++k)
      if (held[k] == sourceRow) return k;
    const int k = keep == 0 ? 1 : keep == 1 ? 0 : (held[0] < held[1] ? 0 : 1);
    routines.blendRow(blended[k].data(), source.row(sourceRow), run);
    held[k] = sourceRow;
    return k;
  };
  for (int r = 0; r < size.height; ++r) {
    uint8_t* row = out.row(r);
    std::memset(row, 0, static_cast<size_t>(size.width) * 4);
    if (r < ys.begin || r >= ys.end || runLength <= 0) continue;
    const auto k = static_cast<size_t>(r);
    const int topSlot = slotFor(ys.first[k], -1);
    const int bottomSlot = slotFor(ys.second[k], topSlot);
    routines.lerpRows(row + static_cast<size_t>(xs.begin) * 4, blended[topSlot].data(),
                      blended[bottomSlot].data(), ys.weight[k], static_cast<int>(runBytes));
  }
}

}  // namespace vx::effects
