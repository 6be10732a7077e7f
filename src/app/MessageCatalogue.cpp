/*
 * Maps message numbers to texts in the engine's code page. Built-in texts, the licence notice and
 * the fixed table, are converted once at construction and always win over entries loaded from a
 * catalogue image. Any number found in neither gives a fixed fallback text.
 */
#include "app/MessageCatalogue.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ShiftJis.h"
#include "resources/LinkedLibraries.h"

namespace vx {

namespace {

struct BuiltInText {
  int number;
  const char* utf8;
};

// Written here in UTF-8 and converted to the engine's code page once per catalogue.
// The licence notice (100000) is built from the list of linked libraries.
constexpr int kLicenceNotice = 100000;
constexpr BuiltInText kBuiltInTexts[] = {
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
static_assert(std::size(kBuiltInTexts) == 14, "every built-in number but the licence notice has one text here");

constexpr const char* kUnknownNumberText =
    "[内部エラー]\n\nエラー文字列の指定ミスです。\nシステム開発者までお問い合わせください。";

}  // namespace

MessageCatalogue::MessageCatalogue() {
  const std::string licence = resources::licenceNotice(false);
  // When conversion fails, the UTF-8 bytes are kept unchanged rather than dropping the text.
  builtIn_.push_back({kLicenceNotice, sjis::fromUtf8(licence).value_or(licence)});
  for (const auto& t : kBuiltInTexts) builtIn_.push_back({t.number, sjis::fromUtf8(t.utf8).value_or(t.utf8)});
  unknownText_ = sjis::fromUtf8(kUnknownNumberText).value_or(kUnknownNumberText);
}

// Checks the constant numbers, not builtIn_, so the answer does not depend on construction.
bool MessageCatalogue::isBuiltIn(int number) {
  return number == kLicenceNotice || std::any_of(std::begin(kBuiltInTexts), std::end(kBuiltInTexts),
                     [number](const BuiltInText& t) { return t.number == number; });
}

// Image layout: 8 bytes skipped, a 32-bit entry count, 4 bytes skipped, then per entry a 32-bit
// number and a NUL-terminated text. A negative or too large count is rejected before reserving
// memory.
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
  // Replaced only after every entry read cleanly, so a failed load leaves the earlier entries in
  // use.
  entries_ = std::move(entries);
  return true;
}

// Built-in texts are searched first, so a loaded entry with a built-in number is never returned.
// Among duplicate loaded numbers, the first one wins.
std::string_view MessageCatalogue::text(int number) const {
  for (const auto& e : builtIn_)
    if (e.number == number) return e.text;
  for (const auto& e : entries_)
    if (e.number == number) return e.text;
  return unknownText_;
}

}  // namespace vx
