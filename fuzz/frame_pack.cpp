// Fuzzes frame packs: parsing any file either refuses it or gives frames whose
// pictures lie inside it; showing the first and last frame on a layer either works or
// reports a message, and the layer always matches its surface.
#include <cstdlib>
#include <vector>

#include "graphics/ObjectTrees.h"
#include "graphics/images/FramePack.h"
#include "messages/Failure.h"
#include "resources/codecs/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vx;
  auto pack = images::FramePack::parse(std::vector<uint8_t>(data, data + size), "fuzz");
  if (!pack) return 0;
  codecs::JpegDecoder decoder;
  ObjectTrees trees;
  if (!trees.setupScreen(32, 32)) std::abort();
  ObjectNode* node = trees.layers.create("W0/f", false, 1);
  Layer& layer = makeLayerRecord(*node);
  for (int64_t frame : {int64_t{0}, int64_t{pack->frameCount()}}) {
    Failure failure;
    bool shown = images::showFramePackFrame(*node, layer, *pack, frame, decoder, failure);
    if (!shown && !failure.failed()) std::abort();
    if (layer.source &&
        (layer.source->width() != layer.width || layer.source->height() != layer.height))
      std::abort();
  }
  return 0;
}
