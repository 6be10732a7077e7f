/*
 * Encodes a layer surface as BMP, PNG, JPEG or WebP and writes it over a target file through a
 * replacer. kFormats holds one row per SaveFormat, indexed by the enum value, which supplies the
 * extension, the quality range and default, and the create-error text. saveLayerImage normalises
 * the path, clamps the quality, encodes, creates the save folder and writes through
 * writeFileAtomically. Each failure shows a box and returns -1.
 */
#include "graphics/images/ImageSaver.h"

#include <algorithm>
#include <array>

#include "base/AsciiCase.h"
#include "base/ByteWriter.h"
#include "base/ShiftJis.h"
#include "graphics/LayerSurface.h"
#include "messages/MessageSink.h"
#include "platform/FileReplacer.h"
#include "resources/ResourceStore.h"
#include "resources/SaveFolder.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "resources/codecs/WebP.h"

namespace vx::images {

namespace {

// Per format: extension, quality range and default, and the box texts of a file that
// cannot be created ("%s" takes the path).
struct FormatRow {
  SaveFormat format;
  std::string_view extension;
  // A script quality is clamped into minimum ... maximum, and fallback is used when none is given.
  int minimum, maximum, fallback;
  std::string_view createError;
};
constexpr auto kFormats = std::to_array<FormatRow>({
    {SaveFormat::Bmp, ".bmp", 0, 0, 0, "File Create Error."},
    {SaveFormat::Png, ".png", 0, 9, 5, "[SavePNG] File Create Error.\r\n\r\n%s"},
    {SaveFormat::Jpeg, ".jpg", 1, 100, 90, "File Create Error."},
    {SaveFormat::WebP, ".webp", 0, 101, 90, "[SaveWEBP] File Create Error.\r\n\r\n%s"},
});
// Checked at compile time, so reordering the rows or the enum breaks the build instead of rowOf.
constexpr bool rowsInFormatOrder() {
  for (size_t i = 0; i < kFormats.size(); ++i)
    if (static_cast<size_t>(kFormats[i].format) != i) return false;
  return true;
}
static_assert(rowsInFormatOrder(), "rows are indexed by the format");
static_assert(kFormats.size() == static_cast<size_t>(SaveFormat::WebP) + 1, "one row per format");
constexpr std::string_view kEncodeError = "エンコードエラー.";
constexpr int kWebPMethod = 6;
// WebP's range ends at 101 so this value survives the clamp and can select lossless.
constexpr int kWebPLosslessQuality = 101;

const FormatRow& rowOf(SaveFormat format) {
  return kFormats[static_cast<size_t>(format)];
}

// Only the first "%s" is replaced; texts without one are returned unchanged.
std::string createErrorText(SaveFormat format, std::string_view path) {
  std::string text(rowOf(format).createError);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

}  // namespace

std::string_view saveExtension(SaveFormat format) {
  return rowOf(format).extension;
}

// For example, JPEG with no quality gives 90 and 150 gives 100, PNG -3 gives 0, WebP 101 gives -1,
// and BMP always gives 0.
int encoderQuality(SaveFormat format, std::optional<int64_t> quality) {
  const FormatRow& row = rowOf(format);
  int64_t q = quality.value_or(row.fallback);
  q = std::clamp<int64_t>(q, row.minimum, row.maximum);
  if (format == SaveFormat::WebP && q == kWebPLosslessQuality) return -1;
  return static_cast<int>(q);
}

std::string withSaveExtension(std::string_view path, SaveFormat format) {
  std::string out(path);
  if (!endsWithIgnoreCase(out, saveExtension(format))) out += saveExtension(format);
  return out;
}

std::vector<uint8_t> encodeBmp24(const LayerSurface& surface) {
  const uint32_t width = static_cast<uint32_t>(surface.width());
  const uint32_t height = static_cast<uint32_t>(surface.height());
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3 gives
  // 16.
  const uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * height;
  ByteWriter w;
  // File header: "BM", file size, two reserved words, offset of the pixels.
  w.text("BM");
  // 54 is the 14-byte file header plus the 40-byte info header.
  w.u32(54 + imageBytes);
  w.u16(0);
  w.u16(0);
  w.u32(54);
  // Info header: its size, width, height (positive: bottom-up), 1 plane, 24 bits, then
  // compression, image size, two resolutions and two colour counts, all zero.
  w.u32(40);
  w.u32(width);
  w.u32(height);
  w.u16(1);
  w.u16(24);
  // Six zero words: compression, image size, two resolutions and two colour counts.
  w.zeros(24);
  std::vector<uint8_t> out = w.take();
  // resize zero-fills, so the row padding bytes are already 0.
  out.resize(54 + size_t{imageBytes});
  uint8_t* at = out.data() + 54;
  // The last surface row is written first, matching the positive height in the header.
  for (int y = surface.height() - 1; y >= 0; --y, at += rowBytes) {
    const uint8_t* from = surface.row(y);
    for (uint32_t x = 0; x < width; ++x) {
      at[x * 3 + 0] = from[x * 4 + 0];
      at[x * 3 + 1] = from[x * 4 + 1];
      at[x * 3 + 2] = from[x * 4 + 2];
    }
  }
  return out;
}

std::vector<uint8_t> encodeSurface(const LayerSurface& surface, bool hasAlpha, SaveFormat format,
                                   int quality) {
  // PNG and WebP take an int pitch; JPEG is given the surface's pitch unconverted.
  const int pitch = static_cast<int>(surface.pitch());
  switch (format) {
    case SaveFormat::Bmp:
      return encodeBmp24(surface);
    case SaveFormat::Png:
      return codecs::encodePng(surface.data(), surface.width(), surface.height(), pitch,
                               {hasAlpha, quality});
    case SaveFormat::Jpeg:
      return codecs::encodeJpeg(surface.data(), surface.width(), surface.height(), surface.pitch(),
                                quality);
    case SaveFormat::WebP:
      return codecs::encodeWebP(surface.data(), surface.width(), surface.height(), pitch,
                                kWebPMethod, quality);
  }
  // Reached only for a value outside the enum; the empty result is reported as an encode error.
  return {};
}

bool writeFileAtomically(platform::FileReplacer& files, const std::filesystem::path& target,
                         std::span<const uint8_t> bytes) {
  // A path ending in a separator has an empty filename and is refused.
  if (target.empty() || target.filename().empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return false;
  // The replacer flushes the new file and its folder to the disk before and after the
  // rename, so a crash right after a save leaves the old picture or the new one.
  return files.replace(target, bytes) == 0;
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  return writeFileAtomically(*platform::createFileReplacer(), target, bytes);
}

int saveLayerImage(resources::ResourceStore& store, const LayerSurface* surface, bool hasAlpha,
                   std::string_view path, SaveFormat format, std::optional<int64_t> quality) {
  // An absent or empty surface fails without showing a box.
  if (!surface || surface->width() <= 0 || surface->height() <= 0) return -1;
  std::string target(path);
  // Backslashes are applied before the extension check, so the extension test sees the final path
  // form.
  sjis::toBackslashes(target);
  target = withSaveExtension(target, format);
  std::vector<uint8_t> bytes =
      encodeSurface(*surface, hasAlpha, format, encoderQuality(format, quality));
  if (bytes.empty()) {
    // If the text cannot be converted, the box is shown with empty text.
    store.messages.showBox("", sjis::fromUtf8(kEncodeError).value_or(std::string()));
    return -1;
  }
  const std::filesystem::path native = resources::toNativePath(store, target);
  const auto files = platform::createFileReplacer();
  // Its result is ignored; a missing folder makes the write fail, which shows the create-error
  // box.
  resources::makeSaveFolderFor(store, *files, native);  // errors show in the write
  if (!writeFileAtomically(*files, native, bytes)) {
    store.messages.showBox("", createErrorText(format, target));
    return -1;
  }
  return 0;
}

}  // namespace vx::images
