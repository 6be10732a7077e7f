/*
 * Derives the per-script key from a title code, applies it to byte sections, and validates and
 * parses the title-code file.
 */
#include "script/format/FormatCommon.h"

#include "base/Hash.h"

namespace vx::script::format {

ScriptKey scriptKeyFromTitleCode(std::string_view titleCode) {
  uint32_t crc = crc32(titleCode.data(), titleCode.size());
  // E.g. a CRC of 0x11223344 yields the key {0x11, 0x22, 0x33, 0x44}.
  return {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
}

void scrambleSection(std::span<uint8_t> section, const ScriptKey& key) {
  for (size_t i = 0; i < section.size(); ++i) section[i] ^= key[i & 3];
}

bool isValidTitleCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxTitleCodeLength) return false;
  for (char c : code) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string parseTitleCodeFile(std::span<const uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  // Only trailing CR, LF and spaces are removed; a leading space or an inner line break still
  // makes the code invalid and the result empty.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return isValidTitleCode(text) ? text : std::string();
}

}  // namespace vx::script::format
