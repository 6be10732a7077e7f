// Whatever removes layer nodes (a command, a script's task, the tree itself), every
// engine reference into the removed subtree goes with it: the tree's one list of
// removal observers is the only clean-up path.
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace vx {
namespace {

class LayerRemoval : public ::testing::Test {
 protected:
  LayerRemoval() {
    platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platformOwner = platform::createHeadlessPlatform(options);
    engine = std::make_unique<Engine>(*platformOwner);
  }
  // A layer node with a record of its own.
  ObjectNode& layerNode(const char* path, bool isSet) {
    ObjectNode* node = engine->trees.layers.create(path, isSet, 1);
    EXPECT_NE(node, nullptr) << path;
    makeLayerRecord(*node);
    return *node;
  }

  std::unique_ptr<platform::Platform> platformOwner;
  std::unique_ptr<Engine> engine;
};

TEST_F(LayerRemoval, RemovingASubtreeClearsDisplaySetsAndTheCaptureLayer) {
  ObjectNode& group = layerNode("W0/g", true);
  ObjectNode& inner = layerNode("W0/g/inner", true);
  ObjectNode& leaf = layerNode("W0/g/inner/leaf", false);
  ObjectNode& keep = layerNode("W0/keep", true);
  setDisplaySet(*engine, engine->windows[1], &inner);
  setDisplaySet(*engine, engine->windows[2], &keep);
  engine->trees.captureLayer = &leaf;

  engine->trees.layers.remove(group);
  EXPECT_EQ(engine->windows[1].displaySet, nullptr);
  EXPECT_EQ(engine->windows[2].displaySet, &keep);
  EXPECT_EQ(engine->trees.captureLayer, nullptr);
  EXPECT_TRUE(layerOf(&keep)->shownByWindow);
}

TEST_F(LayerRemoval, ASharedRecordStaysShownWhileAnotherWindowShowsItsOtherNode) {
  ObjectNode& first = layerNode("W0/first", true);
  ObjectNode* second = engine->trees.layers.create("W0/second", true, 2);
  ASSERT_NE(second, nullptr);
  ObjectTree::shareRecord(*second, first);
  setDisplaySet(*engine, engine->windows[1], &first);
  setDisplaySet(*engine, engine->windows[2], second);
  Layer* shared = layerOf(second);

  engine->trees.layers.remove(first);
  EXPECT_EQ(engine->windows[1].displaySet, nullptr);
  EXPECT_TRUE(shared->shownByWindow);
  engine->trees.layers.remove(*second);
  EXPECT_EQ(engine->windows[2].displaySet, nullptr);
}

}  // namespace
}  // namespace vx
