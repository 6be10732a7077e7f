#include "messages/MessageCatalogue.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ShiftJis.h"
#include "messages/MessageTexts.h"

namespace vx {

namespace {

constexpr const char* kUnknownNumberText =
    "[内部エラー]\n\nエラー文字列の指定ミスです。\nシステム開発者までお問い合わせください。";

}  // namespace

MessageCatalogue::MessageCatalogue() {
  for (const auto& t : msg::kMessageTexts)
    if (t.origin == msg::kBuiltIn) {
      const std::string text = msg::messageText(t, false);
      builtIn_.push_back({t.number, sjis::fromUtf8(text).value_or(text)});
    }
  unknownText_ = sjis::fromUtf8(kUnknownNumberText).value_or(kUnknownNumberText);
}

bool MessageCatalogue::isBuiltIn(int number) {
  const msg::MessageText* row = msg::findMessageText(number);
  return row && row->origin == msg::kBuiltIn;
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
