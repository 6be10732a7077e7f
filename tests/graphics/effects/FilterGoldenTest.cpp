// One golden picture per family of pixel filters, made from the test card the geometry
// goldens use: each sheet starts with the card as it is, then the family's operations
// side by side with a few telling parameters, 2 clear pixels apart. Every filter runs
// on the plain row routines (the faster ones must give the same bytes anyway).
// VX_UPDATE_GOLDEN=1 rewrites the pictures deliberately.
#include <functional>
#include <memory>
#include <vector>

#include "graphics/effects/Blurs.h"
#include "graphics/effects/ColourFilters.h"
#include "graphics/effects/EffectState.h"
#include "graphics/effects/EffectsGoldenSupport.h"
#include "graphics/effects/Fills.h"
#include "graphics/effects/Mirrors.h"
#include "graphics/effects/Mosaic.h"
#include "graphics/effects/PixelShuffle.h"
#include "graphics/effects/Swirl.h"
#include "graphics/effects/Waves.h"

namespace vx::effects {
namespace {

using testing::expectGolden;
using testing::sideBySide;
using testing::testCard;
using Sheet = std::vector<std::unique_ptr<LayerSurface>>;

constexpr PixelBox kWholeCard{0, 0, 23, 15};
// A box off every edge of the card, cutting through the disc.
constexpr PixelBox kInnerBox{3, 4, 17, 13};

const FilterRowSet& plainRows() {
  return filterRows(SimdLevel::Plain);
}

// The result of a filter that writes the box of `in` into a surface of the box's size.
std::unique_ptr<LayerSurface> ofBox(
    const LayerSurface& in, PixelBox box,
    const std::function<void(const LayerSurface&, PixelBox, LayerSurface&)>& filter) {
  auto out = LayerSurface::allocate(box.width(), box.height(), "");
  filter(in, box, *out);
  return out;
}

// The card after an in-place change.
std::unique_ptr<LayerSurface> changedCard(const std::function<void(LayerSurface&)>& change) {
  auto card = testCard();
  change(*card);
  return card;
}

TEST(FilterGolden, ColourFilters) {
  auto card = testCard();
  const auto whole = [&](auto filter) { return ofBox(*card, kWholeCard, filter); };
  Sheet sheet;
  sheet.push_back(testCard());
  for (int level : {48, 224})  // towards grey, then stronger colours
    sheet.push_back(whole(
        [&](auto& in, PixelBox box, auto& out) { saturation(in, box, out, level, plainRows()); }));
  // Red raised, green kept, blue lowered.
  sheet.push_back(
      whole([](auto& in, PixelBox box, auto& out) { tone(in, box, out, 0xC08040, plainRows()); }));
  sheet.push_back(whole([](auto& in, PixelBox box, auto& out) { sepia(in, box, out); }));
  for (int level : {200, 60})  // lighter by 72, darker by 68
    sheet.push_back(whole(
        [&](auto& in, PixelBox box, auto& out) { brightness(in, box, out, level, plainRows()); }));
  // At 128 only the yellow quadrant and the disc are light enough to turn white.
  sheet.push_back(changedCard([](LayerSurface& s) { threshold(s, kWholeCard, 128); }));
  sheet.push_back(whole([](auto& in, PixelBox box, auto& out) { invert(in, box, out); }));
  expectGolden("filter_colour.png", *sideBySide(sheet));
}

TEST(FilterGolden, FlipAndMirror) {
  auto card = testCard();
  Sheet sheet;
  sheet.push_back(testCard());
  for (PixelBox box : {kWholeCard, kInnerBox}) {
    sheet.push_back(ofBox(*card, box, flipVertical));
    sheet.push_back(ofBox(*card, box, mirrorHorizontal));
  }
  // The inner box's flip reads rows 9 ... 0 (counted from the top of the card, not
  // the box's own rows 13 ... 4); its mirror reads columns 20 ... 6, the box of the
  // mirrored card.
  expectGolden("filter_mirror.png", *sideBySide(sheet));
}

TEST(FilterGolden, BlursAndShadows) {
  auto card = testCard();
  BlurScratch scratch;
  const auto blurred = [&](const LayerSurface& in, BlurKind kind, int radius) {
    return ofBox(in, kWholeCard, [&](auto& source, PixelBox box, auto& out) {
      blur(source, box, out, kind, radius, true, plainRows(), scratch);
    });
  };
  Sheet sheet;
  sheet.push_back(testCard());
  sheet.push_back(blurred(*card, BlurKind::Weighted, 2));
  // Near the left and top edges the weighted window keeps its outer weights first, so
  // those pixels lean on pixels further in: at radius 6 the edge rows and columns show it.
  sheet.push_back(blurred(*card, BlurKind::Weighted, 6));
  sheet.push_back(blurred(*card, BlurKind::HorizontalBox, 3));
  sheet.push_back(blurred(*card, BlurKind::VerticalBox, 3));
  sheet.push_back(blurred(*card, BlurKind::Box, 1));
  sheet.push_back(blurred(*card, BlurKind::Box, 3));
  // The shadows blur only the alpha: shown from the disc alone on a clear ground.
  auto disc = testCard(0);
  sheet.push_back(testCard(0));
  sheet.push_back(blurred(*disc, BlurKind::Shadow, 2));
  sheet.push_back(blurred(*disc, BlurKind::BoxShadow, 2));
  expectGolden("filter_blur.png", *sideBySide(sheet));
}

TEST(FilterGolden, MosaicAndShuffle) {
  auto card = testCard();
  std::vector<int> columns, rows;
  Sheet sheet;
  sheet.push_back(testCard());
  for (int side : {3, 6}) {
    // Side 6 on 24 x 16: column bands from 0 by 6, row bands [0, 2), [2, 8), [8, 14), [14, 16).
    auto out = LayerSurface::allocate(24, 16, "");
    mosaic(*card, *out, side, columns, rows);
    sheet.push_back(std::move(out));
  }
  for (int strength : {2, 8, 24}) {
    // A fresh generator of a fixed seed for each, so that the picture is reproducible.
    ShuffleRandom random(1);
    auto out = LayerSurface::allocate(24, 16, "");
    pixelShuffle(*card, *out, strength, random);
    sheet.push_back(std::move(out));
  }
  expectGolden("filter_mosaic_shuffle.png", *sideBySide(sheet));
}

TEST(FilterGolden, WavesAndSwirl) {
  auto card = testCard();
  std::vector<int> offsets;
  const auto waved = [&](WaveKind kind, int amplitude, int phase) {
    return ofBox(*card, kWholeCard, [&](auto& in, PixelBox box, auto& out) {
      wave(in, box, out, kind, amplitude, phase, offsets);
    });
  };
  SwirlDistances distances;
  std::vector<int> turns;
  const auto swirled = [&](PixelBox box, int tenths) {
    return ofBox(*card, box, [&](auto& in, PixelBox b, auto& out) {
      swirl(in, b, out, tenths, distances, turns);
    });
  };
  Sheet sheet;
  sheet.push_back(testCard());
  // One degree per pixel: over 16 rows or 24 columns a wave is a gentle bend, so the
  // amplitudes are large and the phases put the bend's turn inside the card. The double
  // wave always moves the card by about its amplitude (sine and cosine of nearly the
  // same angle), so it is kept small: up and left by 3 to 8 pixels, clamped at the edges.
  sheet.push_back(waved(WaveKind::Horizontal, 40, -8));
  sheet.push_back(waved(WaveKind::Vertical, 40, 78));
  sheet.push_back(waved(WaveKind::Double, 10, 45));
  sheet.push_back(swirled(kWholeCard, 900));
  sheet.push_back(swirled(kWholeCard, -2700));
  sheet.push_back(swirled(kInnerBox, 1800));
  expectGolden("filter_wave_swirl.png", *sideBySide(sheet));
}

TEST(FilterGolden, FillsAndAlpha) {
  Sheet sheet;
  sheet.push_back(testCard());
  sheet.push_back(
      changedCard([](LayerSurface& s) { fillBox(s, kInnerBox, 0xFF000000u | 0x2080F0); }));
  sheet.push_back(changedCard([](LayerSurface& s) { fillBox(s, kInnerBox, 0x80FF40C0); }));
  sheet.push_back(changedCard([](LayerSurface& s) { setAlpha(s, kInnerBox, 0x40); }));
  // The ramp runs along whole rows: a fade-out from column 4 to 19 over every row,
  // a fade-in from column 19 back to 4 over rows 2 ... 13, alpha 0 after column 12.
  sheet.push_back(changedCard([](LayerSurface& s) { alphaRamp(s, 0, 15, 4, 19); }));
  sheet.push_back(changedCard([](LayerSurface& s) { alphaRamp(s, 2, 13, 19, 4); }));
  sheet.push_back(changedCard([](LayerSurface& s) { alphaRamp(s, 0, 15, 12, 12); }));
  expectGolden("filter_fill.png", *sideBySide(sheet));
}

}  // namespace
}  // namespace vx::effects
