/*
 * Reads and writes the settings store's INI text and keeps its values and empty keys in memory.
 * parse passes every inih field to Reader, which gathers one record at a time and turns it into a
 * value or key when the next "key" field or the end of the text arrives. Any refused field marks
 * the whole text damaged. serialise goes the other way, escaping texts and splitting long fields
 * with writeField. Lookups scan plain vectors with ASCII case folded, and set and removeValue move
 * a key between values_ and emptyKeys_ as its values come and go.
 */
#include "system/SettingsStore.h"

#include <ini.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "messages/MessageNumbers.h"

namespace vx::system {

namespace {

// canonicalKeyPath replaces a root written in any case with this spelling, e.g. "hkey_users\A"
// becomes "HKEY_USERS\A".
constexpr std::array<std::string_view, 7> kRootNames{
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

// The order must match ValueType, because valueTypeName and valueTypeFromName convert by position:
// "dword" at index 3 is ValueType::Dword.
constexpr std::array<std::string_view, 6> kTypeNames{"text",  "expand", "multi",
                                                     "dword", "qword",  "binary"};

// Field texts are cut into pieces of at most this many bytes: with the field name and
// " = " a line stays far below the 200 bytes the parser reads as one line.
constexpr size_t kPieceBytes = 96;

// Only A-Z are lowered, so bytes of multi-byte UTF-8 characters compare unchanged.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// True when `key` lies strictly below `parent`.
bool isBelow(std::string_view key, std::string_view parent) {
  // Needs a backslash right after `parent` and at least one byte after it. "HKEY_USERS\A" is below
  // "HKEY_USERS", but "HKEY_USERSX" and "HKEY_USERS\" are not.
  return key.size() > parent.size() + 1 && key[parent.size()] == '\\' &&
         equalFolded(key.substr(0, parent.size()), parent);
}

// '%' itself is escaped, so that unescape can tell an escape from plain text.
bool keepsRaw(uint8_t b) {
  if (b >= 0x80) return true;  // UTF-8 sequences stay readable
  if (b <= 0x20 || b == 0x7F) return false;
  return b != '%' && b != ';' && b != '#' && b != '=' && b != '[' && b != ']' && b != ':';
}

// Escaped units: one raw byte, or "%XX". A UTF-8 sequence is kept in one piece so that
// a continuation line never starts inside a character.
std::vector<std::string> escapedUnits(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> units;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (!keepsRaw(b)) {
      // A space (0x20) becomes "%20" and ';' becomes "%3B".
      units.push_back({'%', kHex[b >> 4], kHex[b & 15]});
      ++i;
      continue;
    }
    size_t end = i + 1;
    // A lead byte of 0xC0 or above takes up to three following continuation bytes, so a unit is at
    // most 4 bytes. A stray continuation byte stands alone.
    if (b >= 0xC0)
      while (end < bytes.size() && end - i < 4 && (static_cast<uint8_t>(bytes[end]) & 0xC0) == 0x80)
        ++end;
    units.emplace_back(bytes.substr(i, end - i));
    i = end;
  }
  return units;
}

// Writes the first piece as "field = ..." and later pieces as "field+ = ...". A piece grows until
// the next unit would pass kPieceBytes. Units are at most 4 bytes, so no piece exceeds 96 bytes.
// For example, 200 unescaped bytes go out as lines of 96, 96 and 8 bytes.
void writeField(std::string& out, std::string_view field, std::string_view text, bool escape) {
  std::vector<std::string> units;
  if (escape)
    units = escapedUnits(text);
  else
    for (char c : text) units.emplace_back(1, c);
  std::string piece;
  bool first = true;
  auto flush = [&] {
    out += field;
    if (!first) out += '+';
    out += " = ";
    out += piece;
    out += '\n';
    piece.clear();
    first = false;
  };
  for (const std::string& unit : units) {
    if (piece.size() + unit.size() > kPieceBytes) flush();
    piece += unit;
  }
  // An empty text still writes one "field = " line, so that a default value's empty name is
  // present in the file.
  if (first || !piece.empty()) flush();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes "%XX" with hex digits in either case and copies every other byte as it is. The result is
// nullopt when a '%' has fewer than two bytes after it or a non-hex digit, e.g. "%4" or "%G0".
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Two lower-case digits per byte: bytes 0x0A 0xFF give "0aff".
std::string hexOf(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    out += kHex[static_cast<uint8_t>(c) >> 4];
    out += kHex[static_cast<uint8_t>(c) & 15];
  }
  return out;
}

// An odd length or a non-hex digit fails, so "abc" and "0g" are both refused.
std::optional<std::string> bytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The parser's state: the record being read and what has been accepted so far. Fields
// arrive line by line; "field+" lines append to the field before them.
struct Reader {
  // None means no record has started yet; a field other than "key" is refused then.
  enum class Section : uint8_t { None, Value, Key };
  struct Pending {
    Section section = Section::None;
    std::string key, name, data;
    std::optional<ValueType> type;
    std::string lastField;  // what a "+" line continues
  };

  // Records accepted so far, in file order; parse applies them to the store only after the whole
  // text passes.
  std::vector<StoredValue> values;
  std::vector<std::string> keys;
  Pending pending;
  // Set when any field was refused; inih itself is told to go on reading.
  bool damaged = false;

  // Takes the pending record out and resets it before checking it, so nothing of a refused record
  // carries into the next one. A key record may have no name and no type. A value record needs
  // exactly one type and data that fits that type.
  bool finish() {
    Pending p = std::move(pending);
    pending = {};
    if (p.section == Section::None) return true;
    auto keyText = unescape(p.key);
    if (!keyText) return false;
    auto key = canonicalKeyPath(*keyText);
    if (!key) return false;
    if (p.section == Section::Key) {
      if (!p.name.empty() || p.type) return false;
      keys.push_back(*key);
      return true;
    }
    if (!p.type) return false;
    auto name = unescape(p.name);
    if (!name) return false;
    StoredValue v;
    v.key = *key;
    v.name = *name;
    v.type = *p.type;
    switch (v.type) {
      case ValueType::Dword:
      case ValueType::Qword: {
        const char* end = p.data.data() + p.data.size();
        auto [at, error] = std::from_chars(p.data.data(), end, v.number);
        // The whole text must be decimal digits: "12x" stops early and is refused, and so is an
        // empty text.
        if (error != std::errc() || at != end || p.data.empty()) return false;
        // A dword holds at most 4294967295, so "4294967296" is refused under "dword" but accepted
        // under "qword".
        if (v.type == ValueType::Dword && v.number > 0xFFFFFFFFu) return false;
        break;
      }
      case ValueType::Binary: {
        auto bytes = bytesOfHex(p.data);
        if (!bytes) return false;
        v.bytes = std::move(*bytes);
        break;
      }
      // Text, ExpandableText and MultiText keep their unescaped bytes.
      default: {
        auto bytes = unescape(p.data);
        if (!bytes) return false;
        v.bytes = std::move(*bytes);
      }
    }
    values.push_back(std::move(v));
    return true;
  }

  bool field(std::string_view section, std::string_view name, std::string_view value) {
    const Section kind = section == "value" ? Section::Value
                         : section == "key" ? Section::Key
                                            : Section::None;
    if (kind == Section::None) return false;
    // A "+" line must continue the field named just before it. A "name+" line directly after "key"
    // is refused even inside the same record.
    bool continuation = !name.empty() && name.back() == '+';
    std::string_view base = continuation ? name.substr(0, name.size() - 1) : name;
    if (continuation) {
      if (base != pending.lastField) return false;
      if (base == "key") pending.key += value;
      if (base == "name") pending.name += value;
      // Only the type field that started the data can be continued, because its name was stored in
      // lastField.
      if (valueTypeFromName(base)) pending.data += value;
      return true;
    }
    if (base == "key") {
      // A key field starts the next record.
      if (!finish()) return false;
      pending.section = kind;
      pending.key = value;
    } else if (pending.section != kind || pending.key.empty()) {
      return false;  // a field before its record's key
    } else if (base == "name") {
      pending.name = value;
    } else if (auto type = valueTypeFromName(base)) {
      // A second type field in the same record, such as "dword" after "text", is refused.
      if (pending.type) return false;  // one value per record
      pending.type = type;
      pending.data = value;
    } else {
      return false;
    }
    pending.lastField = base;
    return true;
  }

  // Always answers 1, so inih does not count a refused field as its own error. The refusal is kept
  // in `damaged` and checked after parsing.
  static int handle(void* user, const char* section, const char* name, const char* value) {
    auto* self = static_cast<Reader*>(user);
    if (!self->field(section, name, value)) self->damaged = true;
    return 1;
  }
};

}  // namespace

// Leading, repeated and trailing separators are dropped: "hkey_current_user//Software/Game/"
// becomes "HKEY_CURRENT_USER\Software\Game". The root must match a name whole, so "HKEY_USERSX"
// and an empty path are nullopt.
std::optional<std::string> canonicalKeyPath(std::string_view utf8Path) {
  std::string path;
  path.reserve(utf8Path.size());
  for (char c : utf8Path) {
    if (c == '/') c = '\\';
    if (c == '\\' && (path.empty() || path.back() == '\\')) continue;
    path += c;
  }
  while (!path.empty() && path.back() == '\\') path.pop_back();
  std::string_view root = std::string_view(path).substr(0, path.find('\\'));
  for (std::string_view known : kRootNames)
    if (equalFolded(root, known)) return std::string(known) + path.substr(root.size());
  return std::nullopt;
}

std::string_view valueTypeName(ValueType type) {
  // Indexes the table directly, so `type` must be one of the six enumerators.
  return kTypeNames[static_cast<size_t>(type)];
}

std::optional<ValueType> valueTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<ValueType>(i);
  return std::nullopt;
}

Result<SettingsStore> SettingsStore::parse(std::string_view fileText, std::string_view fileName) {
  Failure damaged(msg::kCannotRead, {std::string(fileName)});
  // inih reads a NUL-terminated text; a NUL inside would hide the rest of the file.
  if (fileText.size() > kMaxFileBytes || fileText.find('\0') != std::string_view::npos)
    return damaged;
  // The copy supplies the terminating NUL that ini_parse_string reads up to.
  const std::string text(fileText);
  Reader reader;
  // inih reports the first line it could not read (too long, no "=", bad section).
  if (ini_parse_string(text.c_str(), Reader::handle, &reader) != 0 || reader.damaged ||
      !reader.finish())
    return damaged;
  SettingsStore store;
  // Values go in first, so a later duplicate key and name replaces the earlier one. createKey then
  // drops a listed empty key that already holds a value or sub-key.
  for (StoredValue& v : reader.values) store.set(std::move(v));
  for (const std::string& key : reader.keys) store.createKey(key);
  return store;
}

// Empty keys come first, then values, each in stored order. Numbers are written in decimal, binary
// data as hex (neither needs escaping), and texts are percent-escaped.
std::string SettingsStore::serialise() const {
  std::string out =
      "; Settings this game keeps between runs (its registry). One [value] section per\n"
      "; value, one [key] section per key without values; texts are UTF-8 with bytes\n"
      "; such as spaces written %XX, and a field+ line continues the field above it.\n";
  for (const std::string& key : emptyKeys_) {
    out += "\n[key]\n";
    writeField(out, "key", key, true);
  }
  for (const StoredValue& v : values_) {
    out += "\n[value]\n";
    writeField(out, "key", v.key, true);
    writeField(out, "name", v.name, true);
    switch (v.type) {
      case ValueType::Dword:
      case ValueType::Qword:
        writeField(out, valueTypeName(v.type), std::to_string(v.number), false);
        break;
      case ValueType::Binary:
        writeField(out, valueTypeName(v.type), hexOf(v.bytes), false);
        break;
      default:
        writeField(out, valueTypeName(v.type), v.bytes, true);
    }
  }
  return out;
}

const StoredValue* SettingsStore::find(std::string_view key, std::string_view name) const {
  // set keeps at most one entry per key and name, so the first match is the only one.
  for (const StoredValue& v : values_)
    if (equalFolded(v.key, key) && equalFolded(v.name, name)) return &v;
  return nullptr;
}

bool SettingsStore::hasKey(std::string_view key) const {
  // A key exists when it, or any key below it, holds a value or is listed as empty. A value at
  // "HKEY_USERS\A\B" makes "HKEY_USERS\A" exist.
  auto within = [&](std::string_view k) { return equalFolded(k, key) || isBelow(k, key); };
  return std::any_of(values_.begin(), values_.end(),
                     [&](const StoredValue& v) { return within(v.key); }) ||
         std::any_of(emptyKeys_.begin(), emptyKeys_.end(), within);
}

void SettingsStore::set(StoredValue value) {
  // The key now holds a value, so it leaves the empty list. A replaced value keeps its position,
  // and keys above it exist only through hasKey's "below" test.
  std::erase_if(emptyKeys_, [&](const std::string& k) { return equalFolded(k, value.key); });
  for (StoredValue& v : values_)
    if (equalFolded(v.key, value.key) && equalFolded(v.name, value.name)) {
      v = std::move(value);
      return;
    }
  values_.push_back(std::move(value));
}

bool SettingsStore::createKey(std::string_view key) {
  // Refused as well when a key below it exists, because hasKey counts those.
  if (hasKey(key)) return false;
  emptyKeys_.emplace_back(key);
  return true;
}

bool SettingsStore::removeValue(std::string_view key, std::string_view name) {
  auto it = std::find_if(values_.begin(), values_.end(), [&](const StoredValue& v) {
    return equalFolded(v.key, key) && equalFolded(v.name, name);
  });
  if (it == values_.end()) return false;
  // The owner is copied before erase destroys the element.
  std::string owner = it->key;
  values_.erase(it);
  // The key stays when its last value goes.
  if (!hasKey(owner)) emptyKeys_.push_back(std::move(owner));
  return true;
}

bool SettingsStore::removeKey(std::string_view key) {
  // Refused when the key is missing or anything lies strictly below it. Otherwise every value at
  // exactly this key and its empty-key entry go.
  if (!hasKey(key)) return false;
  auto below = [&](std::string_view k) { return isBelow(k, key); };
  if (std::any_of(values_.begin(), values_.end(),
                  [&](const StoredValue& v) { return below(v.key); }) ||
      std::any_of(emptyKeys_.begin(), emptyKeys_.end(), below))
    return false;
  std::erase_if(values_, [&](const StoredValue& v) { return equalFolded(v.key, key); });
  std::erase_if(emptyKeys_, [&](const std::string& k) { return equalFolded(k, key); });
  return true;
}

}  // namespace vx::system
