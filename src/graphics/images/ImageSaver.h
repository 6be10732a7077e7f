// Saving a layer's picture as a BMP, PNG, JPEG or WebP file (the image part of the
// file command). Files are written whole to a temporary file beside the target and
// then renamed over it, so a failed save never leaves a half-written or lost file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {
class FileReplacer;
}

namespace vx {
class LayerSurface;
}  // namespace vx

namespace vx::resources {
class ResourceStore;
}

namespace vx::images {

enum class SaveFormat : uint8_t { Bmp, Png, Jpeg, WebP };

// The extension a saved file gets: ".bmp", ".png", ".jpg", ".webp".
std::string_view saveExtension(SaveFormat format);
// The quality handed to the encoder from the script's value (none: the default):
// PNG level 0 ... 9 (default 5), JPEG quality 1 ... 100 (default 90), WebP quality
// 0 ... 100 or -1 for lossless (given as 101; default 90).
int encoderQuality(SaveFormat format, std::optional<int64_t> quality);
// The path with the format's extension appended unless it already ends in it (ASCII
// case ignored).
std::string withSaveExtension(std::string_view path, SaveFormat format);

// A 24-bit bottom-up Windows bitmap of the B, G, R bytes (alpha dropped).
std::vector<uint8_t> encodeBmp24(const LayerSurface& surface);
// The file's bytes in the format, with an encoder quality from encoderQuality().
// Empty when the encoder fails.
std::vector<uint8_t> encodeSurface(const LayerSurface& surface, bool hasAlpha, SaveFormat format,
                                   int quality);

// Writes the bytes to a temporary file in the target's folder and renames it over
// the target. False (and the target untouched) on any failure.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);
// The same through a given replacer.
bool writeFileAtomically(platform::FileReplacer& files, const std::filesystem::path& target,
                         std::span<const uint8_t> bytes);

// Saves a layer's displayed picture (`pixels`, as the layer shows them now; null or
// empty saves nothing and returns -1). `path` is a script path (CP932, "/" or "\",
// relative to the data directory); the extension is appended when missing. Failures
// show their plain box (through the store's sink) ("File Create Error." and the others)
// and return -1; they do not end the run.
int saveLayerImage(resources::ResourceStore& store, const LayerSurface* pixels, bool hasAlpha,
                   std::string_view path, SaveFormat format, std::optional<int64_t> quality);

}  // namespace vx::images
