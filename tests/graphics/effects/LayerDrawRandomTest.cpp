// Every selector of LAYER_DRAW's walk on random layers: sizes from 1 x 1 up (odd ones
// included), rectangles inside, outside, inverted, huge and negative, extreme values,
// with and without second and third layers (and a third without a second), for a
// fixed seed. It checks only that every run ends (with or without a message); the
// AddressSanitizer build (vxtests_memory) runs it to prove no operation reads or
// writes outside its surfaces.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "graphics/commands/LayerDrawWalk.h"
#include "script/CommandTable.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

using script::testing::ScriptHarness;

// How the extra layers are named in one variant of the statement.
constexpr const char* kLayerVariants[] = {"", ", second=\"s\"", ", second=\"s\", third=\"u\"",
                                          ", third=\"u\""};
constexpr int kVariants = 4;

// The name LAYER_DRAW gives to an argument number.
std::string parameterName(int number) {
  for (const script::ParamRow& p : script::table_rows::kLayerDraw)
    if (p.number == number) return std::string(p.name);
  ADD_FAILURE() << "no parameter " << number;
  return "";
}

// The label of a statement: selector, layer variant and rectangle (given or not).
int labelNumber(int selector, int variant, int rectangle) {
  return selector * 100 + variant * 10 + rectangle;
}

// One statement per selector, layer variant and rectangle. All numbers come from
// variables that the test sets before each frame: v0 the selector's value, v1 V, v2 W,
// v3 ... v6 the rectangle, v7 v8 the target size, v9 ... v14 the hundredths.
std::string randomWalkScript() {
  std::string s = "global int sel\n";
  for (int k = 0; k <= 15; ++k) s += "global int v" + std::to_string(k) + "\n";
  s += "*SYSTEM_START\n*next\nWAIT 1\ngoto (\"op\" + str(sel))\n";
  for (const graphics::WalkRow& row : graphics::layerDrawWalk()) {
    for (int variant = 0; variant < kVariants; ++variant) {
      for (int rectangle = 0; rectangle < 2; ++rectangle) {
        s += "*op" + std::to_string(labelNumber(row.selector, variant, rectangle)) +
             "\nLAYER_DRAW name=\"t\"" + kLayerVariants[variant] + ", " +
             parameterName(row.selector) +
             "=v0, value=v1, value2=v2, width=v7, height=v8, text=\"Ab\"";
        if (rectangle)
          s += ", x0=v3, y0=v4, x1=v5, y1=v6, x0_100=v9, y0_100=v10, x1_100=v11, y1_100=v12, "
               "width100=v13, "
               "height100=v14";
        s += "\ngoto next\n";
      }
    }
  }
  return s;
}

class RandomValues {
 public:
  explicit RandomValues(uint32_t seed) : random_(seed) {}
  int64_t below(int64_t n) { return static_cast<int64_t>(random_() % static_cast<uint64_t>(n)); }
  // Mostly small values around a size, sometimes the extremes of every range.
  int64_t value(int64_t around) {
    static constexpr int64_t kExtremes[] = {0,
                                            1,
                                            -1,
                                            2,
                                            15,
                                            16,
                                            255,
                                            256,
                                            257,
                                            0xFFFFFF,
                                            0xFEFFFFFF,
                                            0xFFFFFFFF,
                                            0x100000000,
                                            std::numeric_limits<int32_t>::max(),
                                            std::numeric_limits<int64_t>::min(),
                                            std::numeric_limits<int64_t>::max()};
    if (below(4) == 0) return kExtremes[below(std::size(kExtremes))];
    return below(3 * around + 3) - around - 1;
  }
  std::mt19937& engine() { return random_; }

 private:
  std::mt19937 random_;
};

std::unique_ptr<LayerSurface> randomSurface(RandomValues& r) {
  static constexpr int kSides[] = {1, 1, 2, 3, 5, 7, 16, 17, 33, 64, 101};
  const int w = kSides[r.below(std::size(kSides))], h = kSides[r.below(std::size(kSides))];
  auto s = LayerSurface::allocate(w, h, "");
  for (size_t i = 0; i < s->pixelBytes(); ++i) s->data()[i] = static_cast<uint8_t>(r.engine()());
  return s;
}

void randomise(ObjectTree& layers, const char* name, RandomValues& r, bool allowEmpty) {
  Layer* layer = layerOf(layers.find(name, 0));
  if (!layer || r.below(3) == 0) return;  // sometimes kept from the run before
  layer->replaceSurface(allowEmpty && r.below(25) == 0 ? nullptr : randomSurface(r));
  layer->hasAlpha = r.below(2) == 0;
}

TEST(LayerDrawRandom, EverySelectorOnRandomLayersAndOperandsStaysInBounds) {
  ScriptHarness h;
  Engine& e = *h.engine;
  ASSERT_TRUE(e.trees.setupScreen(64, 48));
  // The target, made here: the random sizes are given to it directly.
  ObjectNode* target = e.trees.layers.create("W0/t", false, 1);
  ASSERT_NE(target, nullptr);
  makeLayerRecord(*target);
  ASSERT_TRUE(h.load(randomWalkScript()));
  e.messages.onReport = [](int, std::string_view) {};
  RandomValues r(20261214);
  std::vector<int> selectors;
  for (const graphics::WalkRow& row : graphics::layerDrawWalk()) selectors.push_back(row.selector);
  h.frames(1);  // to the first WAIT
  ASSERT_FALSE(h.aborted()) << h.lastMessage();
  int runs = 0;
  for (int iteration = 0; iteration < 6000; ++iteration) {
    randomise(e.trees.layers, "W0/t", r, true);
    randomise(e.trees.layers, "W0/s", r, true);
    randomise(e.trees.layers, "W0/u", r, false);
    const Layer* t = layerOf(e.trees.layers.find("W0/t", 0));
    ASSERT_NE(t, nullptr);
    const int64_t side = std::max(t->width, t->height);
    const int selector =
        selectors[static_cast<size_t>(r.below(static_cast<int64_t>(selectors.size())))];
    h.variable(0).integers[0] =
        labelNumber(selector, static_cast<int>(r.below(kVariants)), static_cast<int>(r.below(2)));
    const int64_t values[] = {r.below(4) == 0 ? r.value(3) : 1,
                              r.value(300),
                              r.value(300),
                              r.value(side),
                              r.value(side),
                              r.value(side),
                              r.value(side),
                              r.value(40),
                              r.value(40),
                              r.value(100 * side),
                              r.value(100 * side),
                              r.value(100 * side),
                              r.value(100 * side),
                              r.value(4000),
                              r.value(4000),
                              r.value(9)};
    for (int k = 0; k < 16; ++k) h.variable(k + 1).integers[0] = values[k];
    runs += h.frames(1);
    e.process.abortFlag = 0;
  }
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace vx
