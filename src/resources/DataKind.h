// The data-kind byte stored in pack entries and derived from loose file extensions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vx::resources {

enum class DataKind : uint8_t {
  Other = 0,
  Bmp = 1,
  Png = 2,
  Jpeg = 3,
  Gif = 4,
  Wav = 5,
  Ogg = 6,
  Psd = 7,
  Vcg = 8,
  Psb = 9,
  WebP = 10,
};

struct KindExtension {
  DataKind kind;
  std::string_view extension;
};

// In the order the extensions are tried: an image kind wins over a sound kind when a
// name could match both (it cannot with these, but the order is part of the contract).
inline constexpr auto kKindExtensions = std::to_array<KindExtension>({
    {DataKind::Bmp, ".bmp"},
    {DataKind::Png, ".png"},
    {DataKind::Jpeg, ".jpg"},
    {DataKind::Gif, ".gif"},
    {DataKind::Psd, ".psd"},
    {DataKind::Vcg, ".vcg"},
    {DataKind::Psb, ".psb"},
    {DataKind::WebP, ".webp"},
    {DataKind::Wav, ".wav"},
    {DataKind::Ogg, ".ogg"},
});

// The kind a name's extension gives (compared at the end, without regard to case).
DataKind kindFromName(std::string_view name);

}  // namespace vx::resources
