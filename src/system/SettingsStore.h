// The per-user settings store that stands in for the registry: keys named by paths
// such as "HKEY_CURRENT_USER\Software\Vendor\Game", each holding named, typed values.
// Every root (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, ...) lives in the same per-user
// file, so nothing needs administrator rights.
//
// The file is INI text in UTF-8 (read with inih): one "[value]" section per value and
// one "[key]" section per key that holds no value. Field texts are percent-escaped so
// that no byte the INI syntax gives a meaning to (spaces, ";", "#", "=", brackets,
// control bytes) appears raw, and long fields are cut into "field+" continuation lines
// so that every line stays well inside the parser's line limit. Layout and escaping are
// described in docs/system.md.
//
// Texts inside this class are UTF-8; key and value names compare without regard to
// ASCII case, as the registry does. Not thread-safe: the main thread owns it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Failure.h"

namespace vx::system {

enum class ValueType : uint8_t { Text, ExpandableText, MultiText, Dword, Qword, Binary };

struct StoredValue {
  std::string key;   // canonical key path (root name first, "\" separators)
  std::string name;  // empty: the key's default value
  ValueType type = ValueType::Text;
  std::string bytes;    // Text kinds: UTF-8 (MultiText: NUL-separated); Binary: raw bytes
  uint64_t number = 0;  // Dword, Qword
};

class SettingsStore {
 public:
  // The biggest file the reader accepts; a larger one counts as damaged.
  static constexpr size_t kMaxFileBytes = 4u << 20;

  // Reads the file text. A text that breaks the layout (unknown sections or fields,
  // bad escapes or numbers, a NUL byte, over-long lines) is a failure naming `fileName`
  // (message 104010): such a file is never rewritten, so nothing in it is lost.
  static Result<SettingsStore> parse(std::string_view fileText, std::string_view fileName);
  std::string serialise() const;

  const StoredValue* find(std::string_view key, std::string_view name) const;
  bool hasKey(std::string_view key) const;
  // Creates the key (and the keys above it) as needed and sets the value.
  void set(StoredValue value);
  // Creates an empty key; false when it exists already.
  bool createKey(std::string_view key);
  // False when there was no such value.
  bool removeValue(std::string_view key, std::string_view name);
  // Removes a key that has no sub-keys, with its values; false when it does not exist
  // or still has sub-keys (as the registry refuses it).
  bool removeKey(std::string_view key);

  const std::vector<StoredValue>& values() const { return values_; }

 private:
  std::vector<StoredValue> values_;
  std::vector<std::string> emptyKeys_;  // keys that exist without a value
};

// The canonical form of a key path: "/" becomes "\", repeated and trailing separators
// go, and the path must begin with one of the registry's root names (any ASCII case;
// the canonical form spells the root in capitals). nullopt for an unknown root.
std::optional<std::string> canonicalKeyPath(std::string_view utf8Path);

// The name of a value type in the file ("text", "dword", ...), and back.
std::string_view valueTypeName(ValueType type);
std::optional<ValueType> valueTypeFromName(std::string_view name);

}  // namespace vx::system
