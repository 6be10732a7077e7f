/*
 * Reads and writes catalogue images and maps message numbers to CP932 text. The built-in table is
 * converted once at construction. load replaces the catalogue entries only when decoding succeeds.
 * text looks in the built-ins first, then the catalogue entries, then falls back to a fixed
 * internal-error text.
 */
#include "messages/MessageCatalogue.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/ShiftJis.h"
#include "messages/MessageTexts.h"

namespace vx {

namespace {

constexpr const char* kUnknownNumberText =
    "[内部エラー]\n\nエラー文字列の指定ミスです。\nシステム開発者までお問い合わせください。";

}  // namespace

std::vector<uint8_t> encodeCatalogue(std::span<const CatalogueEntry> entries) {
  ByteWriter w;
  w.text(kCatalogueSignature);
  w.i32(int32_t(entries.size()));
  // Four zero bytes fill the unused field, so decodeCatalogue's layout matches.
  w.u32(0);
  for (const auto& e : entries) {
    w.i32(e.number);
    w.cString(e.text);
  }
  return w.take();
}

std::optional<std::vector<CatalogueEntry>> decodeCatalogue(std::span<const uint8_t> image) {
  ByteReader r(image);
  r.skip(8);
  const int32_t count = r.i32();
  r.skip(4);
  // The reader state is checked after the header, so a short image fails before the count is used;
  // the count is bounded before the reserve.
  if (!r.ok() || count < 0 || size_t(count) > kMaxCatalogueEntries) return std::nullopt;
  std::vector<CatalogueEntry> entries;
  entries.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t number = r.i32();
    const std::string_view text = r.cString();
    // Checking after each entry makes a truncated number or unterminated text reject the whole
    // image. Duplicate numbers are kept in file order.
    if (!r.ok()) return std::nullopt;
    entries.push_back({number, std::string(text)});
  }
  return entries;
}

MessageCatalogue::MessageCatalogue() {
  for (const auto& t : msg::kMessageTexts)
    if (t.origin == msg::kBuiltIn) {
      const std::string text = msg::messageText(t, false);
      // If the UTF-8 text cannot be converted to CP932, it is kept unconverted.
      builtIn_.push_back({t.number, sjis::fromUtf8(text).value_or(text)});
    }
  unknownText_ = sjis::fromUtf8(kUnknownNumberText).value_or(kUnknownNumberText);
}

bool MessageCatalogue::isBuiltIn(int number) {
  const msg::MessageText* row = msg::findMessageText(number);
  return row && row->origin == msg::kBuiltIn;
}

bool MessageCatalogue::load(std::span<const uint8_t> image) {
  auto entries = decodeCatalogue(image);
  if (!entries) return false;
  entries_ = std::move(*entries);
  return true;
}

std::string_view MessageCatalogue::text(int number) const {
  // Linear scans: a built-in number shadows any catalogue entry, and among duplicate catalogue
  // entries the first wins.
  for (const auto& e : builtIn_)
    if (e.number == number) return e.text;
  for (const auto& e : entries_)
    if (e.number == number) return e.text;
  return unknownText_;
}

}  // namespace vx
