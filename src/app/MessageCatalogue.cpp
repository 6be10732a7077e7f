#include "app/MessageCatalogue.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ShiftJis.h"

namespace vx {

namespace {

struct BuiltInText {
  int number;
  const char* utf8;
};

// Written here in UTF-8 and converted to the engine's code page once per catalogue.
constexpr BuiltInText kBuiltInTexts[] = {
    {100000,
     "■ライセンスについて\n\n"
     "本ソフトウェアは以下のライブラリを使用しています。\n\n"
     "【Ogg Vorbis】\n"
     "Copyright (c) 2002-2020 Xiph.org Foundation\n"
     "Ogg Vorbis の音声デコードに libogg / libvorbis を使用しています。"
     "BSD スタイルのライセンスに基づき配布されています。\n\n"
     "【libpng】\n"
     "Copyright (c) 1995-2024 The PNG Reference Library Authors.\n"
     "PNG 画像の読み書きに libpng を使用しています。"
     "PNG Reference Library License version 2 に基づき配布されています。\n\n"
     "【zlib】\n"
     "Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler\n"
     "データの圧縮と展開に zlib を使用しています。zlib License に基づき配布されています。\n"},
    {100010, "メモリ不足です。"},
    {104010, "[%s]ファイルを\n読み込めませんでした。"},
    {104030, "メモリ不足のため[%s]ファイルを\n読み込めませんでした。"},
    {104060, "[%s]ファイルが\n存在しません。"},
    {104100, "パックファイル中に破損ファイルが見つかりました。\n\nPacFile = %s\nFile = %s"},
    {104110, "フォルダの数が多すぎます。"},
    {104111, "フォルダの階層が深すぎます。"},
    {104120, "パックファイル仕様が現在の仕様と一致しません。\n\n[%s]"},
    {104130, "パックファイルを同時に扱えるのは %d 個までです。"},
    {104140, "パックファイル内に含まれるファイルが、合計 %d 個を超えました。"},
    {104150, "パックファイル内のファイル\n[%s]が\n重複しています。"},
    {106010, "メモリ不足により\n[%s]ファイルを展開出来ませんでした。"},
    {900040, "[内部エラー]\n\nバッファ不足により\n[%s]ファイルを展開出来ませんでした。"},
    {901040, "[内部エラー]\n\nパックファイル[%s]が\nオープンできませんでした。"},
};
static_assert(std::size(kBuiltInTexts) == 15, "every built-in number has exactly one text");

constexpr const char* kUnknownNumberText =
    "[内部エラー]\n\nエラー文字列の指定ミスです。\nシステム開発者までお問い合わせください。";

}  // namespace

MessageCatalogue::MessageCatalogue() {
  for (const auto& t : kBuiltInTexts) builtIn_.push_back({t.number, sjis::fromUtf8(t.utf8).value_or(t.utf8)});
  unknownText_ = sjis::fromUtf8(kUnknownNumberText).value_or(kUnknownNumberText);
}

bool MessageCatalogue::isBuiltIn(int number) {
  return std::any_of(std::begin(kBuiltInTexts), std::end(kBuiltInTexts),
                     [number](const BuiltInText& t) { return t.number == number; });
}

bool MessageCatalogue::load(std::span<const uint8_t> image) {
  ByteReader r(image);
  r.skip(8);
  int32_t count = r.i32();
  r.skip(4);
  if (!r.ok() || count < 0 || static_cast<size_t>(count) > kMaxEntries) return false;
  std::vector<Entry> entries;
  entries.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t number = r.i32();
    std::string_view text = r.cString();
    if (!r.ok()) return false;
    entries.push_back({number, std::string(text)});
  }
  entries_ = std::move(entries);
  return true;
}

std::string_view MessageCatalogue::text(int number) const {
  for (const auto& e : builtIn_)
    if (e.number == number) return e.text;
  for (const auto& e : entries_)
    if (e.number == number) return e.text;
  return unknownText_;
}

}  // namespace vx
