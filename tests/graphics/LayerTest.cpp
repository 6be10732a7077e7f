// Layer records, surfaces, dirty rectangles and the bounded operators.
#include <gtest/gtest.h>

#include "graphics/BoundedOperators.h"
#include "graphics/Layer.h"
#include "graphics/ObjectTrees.h"

namespace vx {
namespace {

// Creates the node, gives it a layer record with a w by h surface and places it at x, y. A failed
// allocation is only a non-fatal test failure. The record is returned so a caller can change more
// fields, as the hidden layer below does with `visible`.
Layer& addLayer(ObjectTree& tree, const std::string& path, bool isSet, int w, int h, int64_t x,
                int64_t y) {
  ObjectNode* node = tree.create(path, isSet, 0);
  Layer& layer = makeLayerRecord(*node);
  EXPECT_TRUE(layer.allocateSurface(w, h, path));
  layer.x = x;
  layer.y = y;
  return layer;
}

// The loop reads 8192 * 4 * 3 + 4 bytes: the two requested rows of four-byte pixels, the spare row
// and four bytes more, all zero. One pixel wider fails with message 100010 and box text for the
// user. A negative height fails with its own code, 104030.
TEST(LayerSurface, AllocationIsClearedWithSpareRowAndRefusesWidthAbove8192) {
  Failure failure;
  auto ok = LayerSurface::allocate(8192, 2, "wide", &failure);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(failure);
  for (size_t i = 0; i < 8192 * 4 * 3 + 4; ++i) ASSERT_EQ(ok->data()[i], 0);  // spare row too
  EXPECT_FALSE(LayerSurface::allocate(8193, 1, "too wide", &failure));
  EXPECT_EQ(failure.message, 100010);
  EXPECT_FALSE(failure.boxText.empty());
  Failure negative;
  EXPECT_FALSE(LayerSurface::allocate(10, -1, "bad", &negative));
  EXPECT_EQ(negative.message, 104030);
}

// A pixel whose alpha is exactly 0 keeps alpha 0 but takes the colour 0x808080. Alpha 1 is already
// visible, so that pixel keeps its red.
TEST(LayerSurface, TransparentPixelsBecomeMidGrey) {
  auto s = LayerSurface::allocate(2, 1, "s");
  s->setArgb(0, 0, 0x00FF0000);
  s->setArgb(1, 0, 0x01FF0000);
  s->normaliseTransparent();
  EXPECT_EQ(s->argb(0, 0), 0x00808080u);
  EXPECT_EQ(s->argb(1, 0), 0x01FF0000u);
}

// Rectangles use inclusive corners. One wholly outside the 100 by 50 set returns false and sets no
// flag. One partly outside is cut to the set, so {90, 40, 150, 80} becomes {90, 40, 99, 49}. A
// second merge grows the union to the whole set and raises the count to 2.
TEST(DirtyRect, RectangleOutsideASetMarksNothing) {
  ObjectTree tree("W0", true, 1);
  Layer& set = makeLayerRecord(tree.top());
  set.allocateSurface(100, 50, "W0");
  EXPECT_FALSE(mergeIntoSet(set, {100, 0, 120, 10}));
  EXPECT_FALSE(mergeIntoSet(set, {-20, -20, -1, 10}));
  EXPECT_FALSE(set.setDirty);
  EXPECT_FALSE(set.dirty.valid);
  EXPECT_TRUE(mergeIntoSet(set, {90, 40, 150, 80}));  // clipped to the set
  EXPECT_EQ(set.dirty.rect, (PixelRect{90, 40, 99, 49}));
  EXPECT_TRUE(mergeIntoSet(set, {0, 0, 0, 0}));
  EXPECT_EQ(set.dirty.rect, (PixelRect{0, 0, 99, 49}));
  EXPECT_EQ(set.dirty.count, 2u);
}

// Offsets add up the tree. The 50 by 20 button at 10, 5 covers {10, 5, 59, 24} in "ui". Adding
// ui's 300, 200 gives {310, 205, 359, 224} on the screen. Resetting clears `valid` and `setDirty`
// but keeps the last count in `previousCount`.
TEST(DirtyRect, LayerMarksEveryAncestorWithItsOffsets) {
  ObjectTrees trees;
  ASSERT_TRUE(trees.setupScreen(640, 480));
  resetDirtyState(trees.layers);
  addLayer(trees.layers, "W0/ui", true, 200, 100, 300, 200);
  addLayer(trees.layers, "W0/ui/button", false, 50, 20, 10, 5);
  markLayerDirty(*trees.layers.find("W0/ui/button", 0));
  const Layer& ui = *layerOf(trees.layers.find("W0/ui", 1));
  EXPECT_EQ(ui.dirty.rect, (PixelRect{10, 5, 59, 24}));
  EXPECT_EQ(trees.screen().dirty.rect, (PixelRect{310, 205, 359, 224}));
  EXPECT_TRUE(trees.screen().setDirty);

  resetDirtyState(trees.layers);
  EXPECT_FALSE(trees.screen().dirty.valid);
  EXPECT_FALSE(trees.screen().setDirty);
  EXPECT_EQ(trees.screen().dirty.previousCount, 1u);
  EXPECT_TRUE(trees.screen().present.empty());
}

// Only the visible child is counted. The child at 20, 30 gives {20, 30, 29, 39}, and the set's
// offset of 100, 100 moves that to {120, 130, 129, 139} on the screen. The hidden child at 150, 80
// adds nothing.
TEST(DirtyRect, MarkingASetTakesItsVisibleChildren) {
  ObjectTrees trees;
  ASSERT_TRUE(trees.setupScreen(640, 480));
  resetDirtyState(trees.layers);
  addLayer(trees.layers, "W0/ui", true, 200, 100, 100, 100);
  addLayer(trees.layers, "W0/ui/a", false, 10, 10, 20, 30);
  addLayer(trees.layers, "W0/ui/hidden", false, 10, 10, 150, 80).visible = false;
  markSetDirty(*trees.layers.find("W0/ui", 1));
  EXPECT_EQ(layerOf(trees.layers.find("W0/ui", 1))->dirty.rect, (PixelRect{20, 30, 29, 39}));
  EXPECT_EQ(trees.screen().dirty.rect, (PixelRect{120, 130, 129, 139}));
}

// The new 30 by 20 surface sets `width` and `nominalHeight`, and the adjusted copy made from the
// old surface is dropped.
TEST(Layer, ReplacingTheSurfaceDropsTheAdjustedCopyAndSetsSizes) {
  Layer layer;
  layer.adjusted = LayerSurface::allocate(4, 4, "copy");
  layer.replaceSurface(LayerSurface::allocate(30, 20, "new"));
  EXPECT_FALSE(layer.adjusted);
  EXPECT_EQ(layer.width, 30);
  EXPECT_EQ(layer.nominalHeight, 20);
}

// After `shareRecord`, two nodes point at one record. Removing "a" lowers `referenceCount` to 1,
// and the pixel written through "a" can still be read through "b".
TEST(Layer, SharedRecordKeepsItsSurfaceWhenOneNodeIsDeleted) {
  ObjectTrees trees;
  ObjectNode* a = trees.layers.create("W0/a", false, 0);
  Layer& layer = makeLayerRecord(*a);
  ASSERT_TRUE(layer.allocateSurface(3, 2, "a"));
  layer.source->setArgb(2, 1, 0xFF123456);
  ObjectNode* b = trees.layers.create("W0/b", false, 1);
  ObjectTree::shareRecord(*b, *a);
  trees.layers.remove(*a);
  ASSERT_EQ(layerOf(b), &layer);
  EXPECT_EQ(layerOf(b)->referenceCount, 1);
  EXPECT_EQ(layerOf(b)->source->argb(2, 1), 0xFF123456u);
}

// One row of the table: `op` applied to `old` with `value`, with or without the bounds, must give
// `expected`.
struct OperatorCase {
  AssignOperator op;
  int64_t old, value;
  bool bounded;
  int64_t expected;
};

// With bounds 0 to 256, a result over 256 is capped and one under 0 becomes 0, so 200 + 100 gives
// 256 bounded and 300 unbounded. Dividing by 0 keeps the old value. Sums and products past the
// int64 range clamp to the bound without wrapping. `Set` stores 999 even though it lies above the
// bound.
TEST(BoundedOperators, CapsClampsAndKeepsOnDivideByZero) {
  const ValueBounds b{0, 256};
  constexpr OperatorCase cases[] = {
      {AssignOperator::Set, 10, 999, true, 999},  // a plain value is stored as given
      {AssignOperator::Add, 200, 100, true, 256},
      {AssignOperator::Add, 200, 100, false, 300},
      {AssignOperator::Subtract, 10, 50, true, 0},
      {AssignOperator::Subtract, 10, 50, false, -40},
      {AssignOperator::Multiply, 100, 3, true, 256},
      {AssignOperator::Multiply, 100, -3, true, 0},
      {AssignOperator::Divide, 100, 0, true, 100},
      {AssignOperator::Divide, -7, 2, false, -3},  // truncating toward zero
      {AssignOperator::Divide, 100, -1, true, 0},
      {AssignOperator::Add, INT64_MAX - 1, 10, true, 256},  // no wrap past the bound
      {AssignOperator::Multiply, int64_t{1} << 62, 4, true, 256},
  };
  // On failure the message names the operator number and both operands.
  for (const auto& c : cases)
    EXPECT_EQ(applyBounded(c.op, c.old, c.value, c.bounded ? std::optional(b) : std::nullopt),
              c.expected)
        << static_cast<int>(c.op) << " " << c.old << " " << c.value;
}

}  // namespace
}  // namespace vx
