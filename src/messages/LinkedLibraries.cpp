#include "messages/LinkedLibraries.h"

#include <array>

namespace vx::msg {

namespace {

constexpr std::array<LinkedLibrary, 6> kLibraries{{
    {"sdl2", "SDL2", "Copyright (C) 1997-2024 Sam Lantinga", "zlib License"},
    {"zlib", "zlib", "Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler", "zlib License"},
    {"liblz4", "LZ4", "Copyright (c) 2011-2020 Yann Collet", "BSD 2-Clause License"},
    {"libpng", "libpng", "Copyright (c) 1995-2024 The PNG Reference Library Authors",
     "PNG Reference Library License version 2"},
    {"libwebp", "libwebp", "Copyright (c) 2010, Google Inc.", "BSD 3-Clause License"},
    {"libjpeg", "libjpeg-turbo",
     "Copyright (C) 2009-2024 D. R. Commander; (C) 1991-2020 Thomas G. Lane, Guido Vollbeding.\n"
     "This software is based in part on the work of the Independent JPEG Group.",
     "IJG License, Modified (3-clause) BSD License"},
}};

}  // namespace

std::span<const LinkedLibrary> linkedLibraries() { return kLibraries; }

std::string licenceNotice(bool english) {
  std::string text = english ? "About the licences\n\nThis software uses these libraries:\n"
                             : "■ライセンスについて\n\n本ソフトウェアは以下のライブラリを使用しています。\n";
  for (const LinkedLibrary& l : kLibraries)
    text += "\n【" + std::string(l.title) + "】 " + std::string(l.licence) + "\n" + std::string(l.copyright) + "\n";
  return text;
}

}  // namespace vx::msg
