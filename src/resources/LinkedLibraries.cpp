#include "resources/LinkedLibraries.h"

#include <array>

namespace vx::resources {

namespace {

constexpr std::array<LinkedLibrary, 6> kLibraries{{
    {"sdl2", "SDL2", "Copyright (C) 1997-2024 Sam Lantinga", "zlib License",
     "ウィンドウ、入力と音声出力", "windows, input and audio output"},
    {"zlib", "zlib", "Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler", "zlib License",
     "データの圧縮と展開", "compressing and expanding data"},
    {"liblz4", "LZ4", "Copyright (c) 2011-2020 Yann Collet", "BSD 2-Clause License",
     "ブロック圧縮", "block compression"},
    {"libpng", "libpng", "Copyright (c) 1995-2024 The PNG Reference Library Authors",
     "PNG Reference Library License version 2", "PNG 画像の読み書き", "reading and writing PNG images"},
    {"libwebp", "libwebp", "Copyright (c) 2010, Google Inc.", "BSD 3-Clause License",
     "WebP 画像の読み書き", "reading and writing WebP images"},
    {"libjpeg", "libjpeg-turbo",
     "Copyright (C) 2009-2024 D. R. Commander; Copyright (C) 1991-2020 Thomas G. Lane, Guido Vollbeding.\n"
     "This software is based in part on the work of the Independent JPEG Group.",
     "IJG License and Modified (3-clause) BSD License", "JPEG 画像の読み書き", "reading and writing JPEG images"},
}};

}  // namespace

// The view points into the static table, so it stays valid for the whole run of the program.
std::span<const LinkedLibrary> linkedLibraries() { return kLibraries; }

std::string licenceNotice(bool english) {
  std::string text = english ? "About the licences\n\nThis software uses the following libraries.\n"
                             : "■ライセンスについて\n\n本ソフトウェアは以下のライブラリを使用しています。\n";
  for (const LinkedLibrary& l : kLibraries) {
    text += "\n【" + std::string(l.title) + "】\n" + std::string(l.copyright) + "\n";
    if (english)
      text += "Used for " + std::string(l.useEnglish) + "; distributed under the " + std::string(l.licence) + ".\n";
    else
      text += std::string(l.useJapanese) + "に使用しています。" + std::string(l.licence) + " に基づき配布されています。\n";
  }
  return text;
}

}  // namespace vx::resources
