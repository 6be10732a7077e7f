#include "graphics/images/ImageLoader.h"

#include <array>
#include <cstring>
#include <string>

#include "base/ByteReader.h"
#include "base/FrameClock.h"
#include "graphics/Layer.h"
#include "graphics/WorkerPool.h"
#include "graphics/codecs/BmpReader.h"
#include "graphics/codecs/GifReader.h"
#include "graphics/images/ImageState.h"
#include "graphics/images/VcgFormat.h"
#include "messages/MessageNumbers.h"
#include "messages/MessageSink.h"
#include "resources/DataKind.h"
#include "resources/ResourceStore.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"

namespace vx::images {

namespace {

using resources::DataKind;

// The largest picture a layer shows. The width is the surface's own limit; the height
// is ours to choose, and 8192 matches the display's limit and the size every other
// decoder (BMP, JPEG, GIF, .vcg, WebP, frame packs) refuses above, so no header can
// make a PNG larger than the largest picture of any other kind.
constexpr int kMaxSide = LayerSurface::kMaxWidth;
constexpr std::string_view kFileCheckError = "File Check Error.";
constexpr std::string_view kUncompressError[2] = {"Uncompress Status Error 1.",
                                                  "Uncompress Status Error 2."};
// The command whose loads these are; named in the unsupported-type message.
constexpr std::string_view kLoadingCommand = "LAYER";
constexpr int kPlaceholderSide = 2;

// One decode: the resource's bytes in, a finished surface (or a failure to report) out.
struct Decode {
  Decode(const ImageLoading& l, std::string_view n, std::span<const uint8_t> b)
      : loading(l), name(n), bytes(b) {}
  const ImageLoading& loading;
  std::string_view name;
  std::span<const uint8_t> bytes;
  std::unique_ptr<LayerSurface> surface;
  bool hasAlpha = false;
  std::shared_ptr<codecs::GifImage> gif;
  Failure failure;

  bool fail(int message) {
    failure.message = message;
    failure.args = {std::string(name)};
    return false;
  }
  bool box(std::string_view text) {
    failure.boxText = std::string(text);
    return false;
  }
  // The common allocator: the size box and 100010 above 8192, 104030 without memory.
  bool allocate(int width, int height) {
    surface = LayerSurface::allocate(width, height, name, &failure);
    return surface != nullptr;
  }
};

bool decodeBmpResource(Decode& d) {
  codecs::BmpResult bmp = codecs::decodeBmp(d.bytes);
  if (!bmp.ok()) return d.fail(bmp.message());
  if (!d.allocate(bmp.image.width, bmp.image.height)) return false;
  std::memcpy(d.surface->data(), bmp.image.pixels.data(), d.surface->pixelBytes());
  d.hasAlpha = bmp.image.hasAlpha;
  return true;
}

bool decodePngResource(Decode& d) {
  codecs::PngHeader header;
  switch (codecs::readPngHeader(d.bytes, header)) {
    case codecs::kPngOk:
      break;
    case codecs::kPngTooLarge:
      return d.fail(msg::kImageTooLarge);
    default:
      return d.fail(msg::kPngUnreadable);
  }
  if (header.width > kMaxSide || header.height > kMaxSide) return d.fail(msg::kImageTooLarge);
  if (!d.allocate(header.width, header.height)) return false;
  if (!codecs::decodePngInto(d.bytes, d.surface->data(), static_cast<int>(d.surface->pitch())))
    return d.fail(msg::kPngUnreadable);
  d.hasAlpha = !header.noAlpha;
  return true;
}

bool decodeJpegResource(Decode& d) {
  codecs::JpegDecoder& decoder = d.loading.state.jpegDecoder();
  codecs::JpegInfo info;
  if (!decoder.start(d.bytes, info)) return d.fail(msg::kJpegUnreadable);
  if (info.width > kMaxSide || info.height > kMaxSide) return d.fail(msg::kImageTooLarge);
  // The surface is allocated only once the data has proved the size (see Jpeg.h).
  if (!decoder.readFirstRow(codecs::JpegPlanes::Colour)) return d.fail(msg::kJpegUnreadable);
  if (!d.allocate(info.width, info.height)) return false;
  if (!decoder.decode(codecs::JpegPlanes::Colour, d.surface->data(), d.surface->pitch(), info.width,
                      info.height))
    return d.fail(msg::kJpegUnreadable);
  return true;
}

bool decodeGifResource(Decode& d) {
  codecs::GifResult gif = codecs::decodeGif(d.bytes);
  if (!gif.ok()) return d.fail(gif.message());
  if (gif.image.screenWidth > kMaxSide || gif.image.screenHeight > kMaxSide)
    return d.fail(msg::kImageTooLarge);
  if (!d.allocate(gif.image.screenWidth, gif.image.screenHeight)) return false;
  if (!gif.image.frames.empty()) codecs::drawGifFrame(gif.image.frames.front(), *d.surface);
  d.hasAlpha = gif.image.hasAlpha;
  d.gif = std::make_shared<codecs::GifImage>(std::move(gif.image));
  return true;
}

bool decodePsdResource(Decode& d) {
  // The size is read (it would size the surface) but the format is not supported.
  ByteReader r(d.bytes);
  r.seek(14);
  [[maybe_unused]] const uint32_t height = r.u32be();
  [[maybe_unused]] const uint32_t width = r.u32be();
  return d.fail(msg::kPsdUnsupported);
}

bool decodeVcgResource(Decode& d) {
  VcgHeader header;
  if (!readVcgHeader(d.bytes, header)) return d.box(kFileCheckError);
  if (!header.magicOk) d.loading.store.messages.showBox("", std::string(kFileCheckError));
  if (!header.sizeAllowed()) return d.fail(msg::kImageTooLarge);
  // The short-block method names part 1 for a failure of either part.
  const bool block = header.method == static_cast<uint32_t>(VcgMethod::Block);
  auto unpackFailure = [&](const VcgUnpackResult& result) {
    return d.box(kUncompressError[block ? 0 : result.failedPart - 1]);
  };
  // A header the file cannot back fails before the surface is sized from it.
  if (VcgUnpackResult layout = checkVcgLayout(header, d.bytes); !layout.ok())
    return unpackFailure(layout);
  if (!d.allocate(static_cast<int>(header.width), static_cast<int>(header.height))) return false;
  VcgUnpackResult result = unpackVcg(header, d.bytes, d.surface->data(), d.loading.pool);
  if (!result.ok()) return unpackFailure(result);
  d.hasAlpha = true;
  return true;
}

bool decodeWebPResource(Decode& d) {
  const bool riff = d.bytes.size() >= 12 && std::memcmp(d.bytes.data(), "RIFF", 4) == 0 &&
                    std::memcmp(d.bytes.data() + 8, "WEBP", 4) == 0;
  int width = 0, height = 0;
  if (!riff || !codecs::readWebPHeader(d.bytes, width, height)) return d.box(kFileCheckError);
  if (width > kMaxSide || height > kMaxSide) return d.fail(msg::kImageTooLarge);
  if (!d.allocate(width, height)) return false;
  if (!codecs::decodeWebP(d.bytes, d.surface->data(), width, height)) return d.box(kFileCheckError);
  d.hasAlpha = true;
  return true;
}

// Animated models need a model player, which this platform does not have: the layer
// gets the player's 2 x 2 placeholder and the load succeeds.
bool decodePsbResource(Decode& d) {
  return d.allocate(kPlaceholderSide, kPlaceholderSide);
}

struct DecoderRow {
  DataKind kind;
  bool (*decode)(Decode&);
};
// Sized by its rows: a fixed count would pad a dropped row with a null decoder.
constexpr DecoderRow kDecoders[] = {
    {DataKind::Bmp, decodeBmpResource},   {DataKind::Png, decodePngResource},
    {DataKind::Jpeg, decodeJpegResource}, {DataKind::Gif, decodeGifResource},
    {DataKind::Psd, decodePsdResource},   {DataKind::Vcg, decodeVcgResource},
    {DataKind::Psb, decodePsbResource},   {DataKind::WebP, decodeWebPResource},
};

void makeTransparentPixel(Layer& layer) {
  layer.replaceSurface(LayerSurface::allocate(1, 1, ""));
  layer.hasAlpha = false;
  layer.gifFrames.reset();
}

}  // namespace

int loadImageIntoLayer(const ImageLoading& loading, Layer& layer, std::string_view name,
                       bool report) {
  resources::ResourceStore& store = loading.store;
  if (name.empty()) {
    makeTransparentPixel(layer);
    return 0;
  }
  resources::LookupRecord record;
  std::string found(name);
  // Data names are relative to the data directory; the layer tree's own directory
  // ("W0" ...) names layers, not places on the disk.
  int located =
      resources::locateWithExtensions(store, record, found, resources::ExtensionMode::Image);
  if (located < 0) {
    if (report) store.messages.reportScript(msg::kPackOpenFailed, true, {found});
    return -1;
  }
  if (located == 1) {
    makeTransparentPixel(layer);
    return 0;
  }
  layer.hasAlpha = false;
  resources::ResourceBuffer buffer;
  if (resources::readResource(store, record, found, buffer) != 0) return -1;

  Decode d(loading, found, buffer.bytes);
  const DecoderRow* row = nullptr;
  for (const auto& r : kDecoders)
    if (static_cast<uint8_t>(r.kind) == record.kind) row = &r;
  if (!row) {
    if (report)
      store.messages.reportScript(msg::kUnsupportedImageType, true,
                                  {std::string(kLoadingCommand), found});
    return -1;
  }
  if (!row->decode(d)) {
    if (report) reportFailure(store.messages, d.failure, true);
    return -1;
  }
  d.surface->normaliseTransparent();
  layer.replaceSurface(
      std::move(d.surface));  // also sets the nominal size, drops the adjusted copy
  layer.hasAlpha = d.hasAlpha;
  layer.gifFrames = std::move(d.gif);
  if (loading.clock) loading.state.lastLoadTime = loading.clock->now();
  return 0;
}

}  // namespace vx::images
