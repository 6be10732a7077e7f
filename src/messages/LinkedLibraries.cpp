#include "messages/LinkedLibraries.h"

#include <array>

namespace vx::msg {

namespace {

constexpr std::array<LinkedLibrary, 13> kLibraries{{
    {"sdl2", "SDL2", "(C) 1997-2024 Sam Lantinga", "zlib License"},
    {"zlib", "zlib", "(C) 1995-2024 Jean-loup Gailly and Mark Adler", "zlib License"},
    {"liblz4", "LZ4", "(C) 2011-2020 Yann Collet", "BSD-2-Clause"},
    {"libdeflate", "libdeflate", "(C) 2016 Eric Biggers", "MIT"},
    {"libpng", "libpng", "(C) 1995-2024 The PNG Reference Library Authors",
     "PNG Reference Library License version 2"},
    {"libwebp", "libwebp", "(C) 2010, Google Inc.", "BSD-3-Clause"},
    {"libjpeg", "libjpeg-turbo",
     "(C) 2009-2024 D. R. Commander; (C) 1991-2020 Thomas G. Lane, Guido Vollbeding.\n"
     "This software is based in part on the work of the Independent JPEG Group.",
     "IJG License, Modified (3-clause) BSD License"},
    {"fontconfig", "Fontconfig", "(C) 2000-2007 Keith Packard and others", "MIT"},
    {"freetype2", "FreeType", "(C) 1996-2022 The FreeType Project", "FreeType License"},
    {"imgui", "Dear ImGui", "(C) 2014-2021 Omar Cornut", "MIT"},
    {"vorbisfile", "libogg, libvorbis, libvorbisfile", "(C) 2002-2020 Xiph.org Foundation",
     "BSD-3-Clause"},
    {"sndfile", "libsndfile", "(C) 1999-2021 Erik de Castro Lopo and others",
     "GNU LGPL 2.1 or later"},
    {"inih", "inih", "(C) 2009-2020 Ben Hoyt", "BSD-3-Clause"},
}};

}  // namespace

std::span<const LinkedLibrary> linkedLibraries() {
  return kLibraries;
}

std::string licenceNotice(bool english) {
  std::string text =
      english ? "About the licences\n\nThis software uses these libraries:\n"
              : "■ライセンスについて\n\n本ソフトウェアは以下のライブラリを使用しています。\n\n";
  for (const LinkedLibrary& l : kLibraries)
    text += "【" + std::string(l.title) + "】 " + std::string(l.licence) + "\n" +
            std::string(l.copyright) + "\n";
  return text;
}

}  // namespace vx::msg
