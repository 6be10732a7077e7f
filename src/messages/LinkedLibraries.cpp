/*
 * Holds the table of linked libraries and builds the licence notice from it, one section per row
 * in table order.
 */
#include "messages/LinkedLibraries.h"

namespace vx::msg {

namespace {

constexpr LinkedLibrary kLibraries[] = {
    {"sdl2", "SDL2", "(C) Sam Lantinga", "Zlib"},
    {"zlib", "zlib", "(C) Jean-loup Gailly and Mark Adler", "Zlib"},
    {"liblz4", "LZ4", "(C) Yann Collet", "BSD-2-Clause"},
    {"libdeflate", "libdeflate", "(C) Eric Biggers", "MIT"},
    {"libpng", "libpng", "(C) The PNG Reference Library Authors",
     "PNG Reference Library License version 2"},
    {"libwebp", "libwebp", "(C) Google Inc.", "BSD-3-Clause"},
    {"libjpeg", "libjpeg-turbo",
     "(C) D. R. Commander; (C) Thomas G. Lane, Guido Vollbeding.\n"
     "This software is based in part on the work of the Independent JPEG Group.",
     "IJG License, Modified (3-clause) BSD License"},
    {"fontconfig", "Fontconfig", "(C) Keith Packard and others", "MIT"},
    {"freetype2", "FreeType", "(C) The FreeType Project", "FTL"},
    {"imgui", "Dear ImGui", "(C) Omar Cornut", "MIT"},
    {"vorbisfile", "libogg, libvorbis, libvorbisfile", "(C) Xiph.org Foundation", "BSD-3-Clause"},
    {"sndfile", "libsndfile", "(C) Erik de Castro Lopo and others", "LGPL-2.1-or-later"},
    {"inih", "inih", "(C) Ben Hoyt", "BSD-3-Clause"},
    {"theoradec", "libtheora", "(C) Xiph.org Foundation", "BSD-3-Clause"},
    {"libavformat", "FFmpeg", "(C) the FFmpeg developers", "LGPL-2.1-or-later"},
};

}  // namespace

std::span<const LinkedLibrary> linkedLibraries() {
  // The span views the static table directly, so it stays valid for the whole program.
  return kLibraries;
}

std::string licenceNotice(bool english) {
  // Only the heading depends on the language; the Japanese heading ends with a blank line, the
  // English one does not.
  std::string text =
      english ? "About the licences\n\nThis software uses these libraries:\n"
              : "■ライセンスについて\n\n本ソフトウェアは以下のライブラリを使用しています。\n\n";
  for (const LinkedLibrary& l : kLibraries)
    text += "【" + std::string(l.title) + "】 " + std::string(l.licence) + "\n" +
            std::string(l.copyright) + "\n";
  return text;
}

}  // namespace vx::msg
