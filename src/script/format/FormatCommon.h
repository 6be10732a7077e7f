// Shared pieces of the compiled-file codecs under vxbin\: file signatures, the
// decode result and the script key. Every decoder reads through vx::ByteReader and
// returns a description of what is wrong instead of trusting a count.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "messages/MessageNumbers.h"

namespace vx::script::format {

// The eight signature bytes our compiler writes at the start of each file. The
// player ignores them; the decoders accept any value so that any well-formed data
// reads, not only ours.
inline constexpr std::string_view kCommandTableSignature = "VXCMD001";
inline constexpr std::string_view kConfigSignature = "VXCFG001";
inline constexpr std::string_view kScriptHeaderSignature = "VXTH";  // then the version
inline constexpr std::string_view kScriptListSignature = "VXLST001";
inline constexpr std::string_view kScriptSignature = "VXSCR001";
inline constexpr std::string_view kVariablesSignature = "VXVAR001";
inline constexpr std::string_view kLabelsSignature = "VXLBL001";

// A decoder's verdict: ok, or the reason the data is damaged (for the author's tools)
// together with the numbered message the player reports for it, chosen where the
// damage is found: unreadable data unless the decoder knows better.
struct DecodeStatus {
  std::string error;  // empty when the data was well-formed
  int message = 0;    // the player's message number; 0 when ok
  bool ok() const { return error.empty(); }
  static DecodeStatus success() { return {}; }
  static DecodeStatus failure(std::string why, int message = msg::kCannotRead) {
    return {std::move(why), message};
  }
};

// The four-byte key that scrambles per-script files: the CRC-32 of the title code,
// most significant byte first.
using ScriptKey = std::array<uint8_t, 4>;
ScriptKey scriptKeyFromTitleCode(std::string_view titleCode);
// XORs a section with the key, restarting at key byte 0 (its own inverse).
void scrambleSection(std::span<uint8_t> section, const ScriptKey& key);

// The file that tells the generic player a game's title code: "vxtitle.txt", an
// entry of the game's archive or a loose file in the game directory (which wins, so
// a loose file can override an archive's code). One line of ASCII letters, digits
// and "_".
inline constexpr std::string_view kTitleCodeFileName = "vxtitle.txt";
inline constexpr size_t kMaxTitleCodeLength = 32;
bool isValidTitleCode(std::string_view code);
// Parses the file's bytes (trailing line break and spaces ignored); empty when invalid.
std::string parseTitleCodeFile(std::span<const uint8_t> bytes);

}  // namespace vx::script::format
