#include "graphics/images/ImageLoader.h"

#include <cstring>
#include <string>

#include "app/Engine.h"
#include "app/MessageNumbers.h"
#include "graphics/Layer.h"
#include "graphics/codecs/BmpReader.h"
#include "resources/DataKind.h"
#include "resources/codecs/Png.h"

namespace vx::images {

namespace {

int fail(Engine& engine, bool report, int message, std::initializer_list<MessageArg> args) {
  if (report) engine.messages.reportScript(message, true, args);
  return -1;
}

bool installPixels(Layer& layer, int width, int height, const uint8_t* pixels, bool hasAlpha,
                   std::string_view name, GraphicsFailure& failure) {
  auto surface = LayerSurface::allocate(width, height, name, &failure);
  if (!surface) return false;
  std::memcpy(surface->data(), pixels, surface->pixelBytes());
  layer.replaceSurface(std::move(surface));
  layer.hasAlpha = hasAlpha;
  return true;
}

void makeTransparentPixel(Layer& layer) {
  layer.replaceSurface(LayerSurface::allocate(1, 1, ""));
  layer.hasAlpha = false;
  layer.nominalWidth = layer.nominalHeight = 1;
}

}  // namespace

// A first cut: BMP and PNG only. The remaining decoders replace the dispatch below.
int loadImageIntoLayer(Engine& engine, Layer& layer, std::string_view name, bool report) {
  if (name.empty()) {
    makeTransparentPixel(layer);
    return 0;
  }
  resources::LookupRecord record;
  std::string found(name);
  int located = resources::locateWithExtensions(engine, record, found, resources::ExtensionMode::Image,
                                                engine.trees.layers.currentDirectory);
  if (located < 0) return -1;
  if (located == 1) {
    makeTransparentPixel(layer);
    return 0;
  }
  resources::ResourceBuffer buffer;
  if (resources::readResource(engine, record, found, buffer) != 0) return -1;
  GraphicsFailure failure;
  bool installed = false;
  switch (static_cast<resources::DataKind>(record.kind)) {
    case resources::DataKind::Bmp: {
      codecs::BmpResult bmp = codecs::decodeBmp(buffer.bytes);
      if (!bmp.ok()) return fail(engine, report, bmp.message(), {found});
      installed = installPixels(layer, bmp.image.width, bmp.image.height, bmp.image.pixels.data(),
                                bmp.image.hasAlpha, found, failure);
      break;
    }
    case resources::DataKind::Png: {
      codecs::PngImage png;
      if (!codecs::decodePng(buffer.bytes, png)) return fail(engine, report, msg::kPngUnreadable, {found});
      installed = installPixels(layer, png.width, png.height, png.pixels.data(), !png.noAlpha, found, failure);
      break;
    }
    default:
      return fail(engine, report, msg::kUnsupportedImageType, {std::string("LAYER"), found});
  }
  if (!installed) {
    if (report) reportFailure(engine.messages, failure, true);
    return -1;
  }
  layer.nominalWidth = layer.width;
  layer.nominalHeight = layer.height;
  layer.source->normaliseTransparent();
  return 0;
}

}  // namespace vx::images
