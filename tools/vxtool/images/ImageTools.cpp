/*
 * Three `vxtool` picture commands share one option parser and one writer. `image` and `vcg` load
 * the input into a Layer the way the player does, through a directory store on the file's own
 * folder, then encode the layer's surface as PNG or as .vcg. `framepack` reads JPEG or PNG frames
 * directly and writes them as one frame pack: JPEG bytes are kept as they are, PNG frames are
 * re-encoded to JPEG, and with --alpha each frame also gets an alpha JPEG. Output is written
 * atomically; exit codes are 2 for usage, 1 for failure and 0 for success.
 */
#include "vxtool/images/ImageTools.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/AsciiCase.h"
#include "base/ShiftJis.h"
#include "graphics/Layer.h"
#include "graphics/images/FramePack.h"
#include "graphics/images/ImageLoader.h"
#include "graphics/images/ImageSaver.h"
#include "graphics/images/ImageState.h"
#include "graphics/images/VcgFormat.h"
#include "messages/LineMessageSink.h"
#include "resources/DataKind.h"
#include "resources/DirectoryStore.h"
#include "resources/FileLayer.h"
#include "resources/codecs/Jpeg.h"
#include "resources/codecs/Png.h"
#include "vxtool/compiler/MessageTexts.h"

namespace vx::tool {

namespace fs = std::filesystem;

namespace {

// The order a game made by `vxtool compile` tries extensions in (png bmp jpg gif webp psb).
constexpr std::array<uint8_t, 7> kToolImageExtensions{1, 2, 3, 4, 6, 5, 0};
// The JPEG quality used for PNG frames and alpha planes when --quality is not given.
constexpr int kDefaultJpegQuality = 90;

// `ok` turns false on an unknown option, a missing value or an out-of-range number, and the
// commands then print their usage. `values` stays all zero without --values.
struct Options {
  std::vector<std::string> positional;
  std::string output;
  std::optional<int> method;
  std::optional<int> quality;
  bool alpha = false;
  std::array<uint32_t, 3> values{};
  bool ok = true;
};

// Accepts only a complete decimal integer; empty text, trailing characters as in "12px", or a
// value beyond int64 give nullopt.
std::optional<int64_t> parseInteger(std::string_view text) {
  int64_t v = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

Options parse(const Arguments& arguments) {
  Options o;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A missing value sets ok to false and returns empty text, which parseInteger also rejects.
    auto next = [&]() -> std::string {
      if (i + 1 >= arguments.size()) {
        o.ok = false;
        return {};
      }
      return arguments[++i];
    };
    auto number = [&](int low, int high) -> std::optional<int> {
      auto v = parseInteger(next());
      if (!v || *v < low || *v > high) {
        o.ok = false;
        return std::nullopt;
      }
      return static_cast<int>(*v);
    };
    // A repeated option overwrites the earlier value; a lone "-" falls through to the positional
    // arguments.
    if (a == "-o")
      o.output = next();
    else if (a == "--method")
      o.method = number(0, 3);
    else if (a == "--quality")
      o.quality = number(1, 100);
    else if (a == "--alpha")
      o.alpha = true;
    else if (a == "--values") {
      // Three integers separated by commas, each a signed or unsigned 32-bit value.
      const std::string list = next();
      std::string_view rest = list;
      // Exactly three fields are needed: the first two must be followed by a comma and the third
      // must not. So "1,2" fails at the second field and "1,2,3,4" at the third.
      for (size_t k = 0; k < 3 && o.ok; ++k) {
        const size_t comma = rest.find(',');
        if ((k < 2) != (comma != std::string_view::npos)) o.ok = false;
        auto v = parseInteger(rest.substr(0, comma));
        // The range INT32_MIN..UINT32_MAX admits both -1 and 4294967295, and the cast to uint32_t
        // stores -1 as 4294967295.
        if (!v || *v < INT32_MIN || *v > int64_t{UINT32_MAX})
          o.ok = false;
        else
          o.values[k] = static_cast<uint32_t>(*v);
        if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
      }
    } else if (a.size() > 1 && a[0] == '-')
      o.ok = false;
    else
      o.positional.push_back(a);
  }
  return o;
}

int usage(const char* text) {
  std::fprintf(stderr, "usage: vxtool %s\n", text);
  return 2;
}

std::optional<std::vector<uint8_t>> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeOut(const char* command, const std::string& output, std::span<const uint8_t> bytes) {
  if (images::writeFileAtomically(output, bytes)) return true;
  std::fprintf(stderr, "vxtool %s: cannot write %s\n", command, output.c_str());
  return false;
}

// The picture as the player loads it into a layer: the file's folder is the game
// folder, the same loader, the same messages (on standard error) and normalisation.
struct LoadedPicture {
  LineMessageSink messages;
  images::ImageState imageState;
  Layer layer;

  // Loads the file under its bare Shift-JIS name from a store rooted at its folder. It returns 0
  // when layer.source holds the picture, or 1 after printing why not.
  int load(const char* command, const fs::path& input) {
    std::error_code ec;
    if (!fs::is_regular_file(input, ec)) {
      std::fprintf(stderr, "vxtool %s: %s not found\n", command, input.c_str());
      return 1;
    }
    // Made absolute and normalised so that parent_path is a real folder even for a bare name like
    // "pic.png", whose relative parent would be empty.
    fs::path absolute = fs::absolute(input).lexically_normal();
    resources::DirectoryStore game(absolute.parent_path(), messages);
    game.config.imageExtensions = kToolImageExtensions;
    // The player's message texts (a game brings its own; the tool speaks English).
    messages.catalogue().load(
        encodeCatalogue(compiler::messageCatalogue(compiler::Language::English)));
    // fromUtf8 gives nothing for a name with characters that have no Shift-JIS form, and such a
    // file cannot be named to the loader.
    auto name = sjis::fromUtf8(absolute.filename().string());
    if (!name) {
      std::fprintf(stderr, "vxtool %s: the name %s has no Shift-JIS form\n", command,
                   input.c_str());
      return 1;
    }
    // A nonzero return and an empty source both count as failure.
    if (images::loadImageIntoLayer({game.store, imageState}, layer, *name, true) != 0 ||
        !layer.source) {
      std::fprintf(stderr, "vxtool %s: %s could not be loaded\n", command, input.c_str());
      return 1;
    }
    return 0;
  }
};

}  // namespace

int runImage(const Arguments& arguments) {
  Options o = parse(arguments);
  // Needs exactly one input and an -o output.
  if (!o.ok || o.positional.size() != 1 || o.output.empty()) return usage("image IN -o OUT.png");
  LoadedPicture picture;
  if (int rc = picture.load("image", o.positional[0])) return rc;
  const images::SaveFormat png = images::SaveFormat::Png;
  // The layer's own alpha flag decides whether the PNG keeps alpha, and the encoder's default
  // quality is used.
  auto bytes = images::encodeSurface(*picture.layer.source, picture.layer.hasAlpha, png,
                                     images::encoderQuality(png, std::nullopt));
  if (bytes.empty() || !writeOut("image", o.output, bytes)) return 1;
  return 0;
}

int runVcg(const Arguments& arguments) {
  Options o = parse(arguments);
  if (!o.ok || o.positional.size() != 1 || o.output.empty())
    return usage("vcg IN -o OUT.vcg [--method 0..3]");
  LoadedPicture picture;
  if (int rc = picture.load("vcg", o.positional[0])) return rc;
  const LayerSurface& s = *picture.layer.source;
  // Without --method the Zlib method is used; the parser limits the value to 0..3 before the cast.
  auto method =
      static_cast<images::VcgMethod>(o.method.value_or(static_cast<int>(images::VcgMethod::Zlib)));
  auto bytes = images::encodeVcg(s.data(), s.width(), s.height(), s.pitch(), method);
  // An empty result means encodeVcg refused the picture; the message gives 1 to 8192 pixels a side
  // as the limit.
  if (bytes.empty()) {
    std::fprintf(stderr, "vxtool vcg: %s cannot be written as .vcg (1 ... 8192 pixels a side)\n",
                 o.positional[0].c_str());
    return 1;
  }
  return writeOut("vcg", o.output, bytes) ? 0 : 1;
}

int runFramePack(const Arguments& arguments) {
  Options o = parse(arguments);
  if (!o.ok || o.positional.empty() || o.output.empty())
    return usage(
        "framepack FRAME.jpg|FRAME.png... -o OUT [--alpha] [--quality 1..100] [--values A,B,C]");
  const int quality = o.quality.value_or(kDefaultJpegQuality);
  images::FramePackSource source;
  source.values = o.values;
  for (const std::string& frame : o.positional) {
    auto bytes = readWhole(frame);
    if (!bytes) {
      std::fprintf(stderr, "vxtool framepack: cannot read %s\n", frame.c_str());
      return 1;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // B, G, R, A; filled for PNG frames (and for --alpha)
    const auto kind = resources::kindFromName(frame);
    // A frame counts as JPEG when its name's kind says so or it ends in ".jpeg" in any case.
    if (kind == resources::DataKind::Jpeg || endsWithIgnoreCase(frame, ".jpeg")) {
      codecs::JpegInfo info;
      if (!codecs::readJpegInfo(*bytes, info)) {
        std::fprintf(stderr, "vxtool framepack: %s is not a readable JPEG\n", frame.c_str());
        return 1;
      }
      width = info.width;
      height = info.height;
      source.colour.push_back(std::move(*bytes));
      // With --alpha, a JPEG frame gets a buffer of all 0xFF bytes, so its alpha plane is fully
      // opaque; without --alpha, a JPEG frame leaves pixels empty.
      if (o.alpha) pixels.assign(size_t(width) * height * 4, 0xFF);  // JPEG frames are opaque
    } else if (kind == resources::DataKind::Png) {
      codecs::PngImage png;
      if (!codecs::decodePng(*bytes, png)) {
        std::fprintf(stderr, "vxtool framepack: %s is not a readable PNG\n", frame.c_str());
        return 1;
      }
      width = png.width;
      height = png.height;
      pixels = std::move(png.pixels);
      // The decoded PNG pixels are used both here and for the alpha plane; each row is width * 4
      // bytes.
      source.colour.push_back(
          codecs::encodeJpeg(pixels.data(), width, height, size_t(width) * 4, quality));
      if (source.colour.back().empty()) {
        std::fprintf(stderr, "vxtool framepack: %s cannot be written as JPEG\n", frame.c_str());
        return 1;
      }
    } else {
      std::fprintf(stderr, "vxtool framepack: %s: frames are .jpg or .png files\n", frame.c_str());
      return 1;
    }
    if (o.alpha) {
      // One alpha entry is pushed per frame, in frame order, so the colour and alpha lists stay
      // aligned.
      source.alpha.push_back(codecs::encodeJpeg(pixels.data(), width, height, size_t(width) * 4,
                                                quality, codecs::JpegPlanes::Alpha));
      if (source.alpha.back().empty()) {
        std::fprintf(stderr, "vxtool framepack: the alpha of %s cannot be written\n",
                     frame.c_str());
        return 1;
      }
    }
  }
  // An empty result from writeFramePack is reported as the frames not fitting in one pack.
  auto pack = images::writeFramePack(source);
  if (pack.empty()) {
    std::fprintf(stderr, "vxtool framepack: the frames do not fit in one pack\n");
    return 1;
  }
  return writeOut("framepack", o.output, pack) ? 0 : 1;
}

}  // namespace vx::tool
