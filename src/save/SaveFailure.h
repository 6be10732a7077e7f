// What went wrong in a save or load, as data: the command layer turns it into the
// numbered message or the plain box and the command's result. Save code below the
// commands never reports by itself, so tests and the fuzz target read failures
// directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/ShiftJis.h"

namespace vx::save {

using FailureArg = std::variant<int64_t, std::string>;

struct SaveFailure {
  enum class Kind : uint8_t {
    None,
    Message,   // a numbered message (fatal, with the script location)
    Box,       // a plain box without a caption; the run goes on
    Reported,  // a store reported its own message already
  };
  Kind kind = Kind::None;
  int number = 0;                // Message
  std::vector<FailureArg> args;  // Message
  std::string boxText;           // Box, in the engine's code page (CP932)
  // The command's result after the failure: -1, or 0 where the command goes on.
  int8_t result = -1;

  explicit operator bool() const { return kind != Kind::None; }

  static SaveFailure message(int number, std::vector<FailureArg> args = {}, int8_t result = -1) {
    return {Kind::Message, number, std::move(args), {}, result};
  }
  // A box from one of the texts below (written in UTF-8 here).
  static SaveFailure box(std::string_view utf8, int8_t result = -1) {
    return {Kind::Box, 0, {}, sjis::fromUtf8(utf8).value_or(std::string(utf8)), result};
  }
  // The same with the first "%s" or "%d" of the text replaced by `value` (CP932).
  static SaveFailure box(std::string_view utf8, std::string_view placeholder,
                         std::string_view value) {
    SaveFailure f = box(utf8);
    const size_t at = f.boxText.find(placeholder);
    if (at != std::string::npos) f.boxText.replace(at, placeholder.size(), value);
    return f;
  }
  static SaveFailure reported() { return {Kind::Reported, 0, {}, {}, -1}; }
};

// The message numbers of saving and loading.
namespace messages {
inline constexpr int kFileNotFound = 102100;     // command, parameter 0's name, file name
inline constexpr int kBlockAbsent = 102110;      // command, parameter 2's name
inline constexpr int kKindMismatch = 102120;     // command, the target kind's DIM command
inline constexpr int kCannotCreate = 102140;     // command, name, error number, error text
inline constexpr int kBackslashInName = 102150;  // command, name
inline constexpr int kNameTooLong = 102160;      // command, name
inline constexpr int kBlockWaiting = 102170;     // command, parameter 2's name, block
inline constexpr int kNotSaveFile = 108030;
inline constexpr int kWrongVersion = 108040;
inline constexpr int kImageWithoutLayer = 108050;
inline constexpr int kDataTooLarge = 108070;
inline constexpr int kDimensionCount = 108080;
inline constexpr int kDimensionSizes = 108090;
inline constexpr int kVariableIntoLayer = 108100;
inline constexpr int kBadImageRecord = 108110;
inline constexpr int kInternal = 900000;
inline constexpr int kOutOfMemory = 100010;
inline constexpr int kLayerMissing = 101250;
}  // namespace messages

// The plain texts of the save code (UTF-8 here; boxes carry them in the engine's code page).
namespace texts {
inline constexpr const char* kCompressionError = "圧縮エラー.";
inline constexpr const char* kPackageLoadError = "Load Error.";
inline constexpr const char* kPackageSnpError = "Uncompress Status Error 4.";
inline constexpr const char* kZlibUncompressError = "Uncompress Error.";
inline constexpr const char* kSnpUncompressError = "Snp Uncompress Error.";
inline constexpr const char* kLoadOutOfMemory = "[Load]メモリ不足エラーです。";
inline constexpr const char* kInvalidBlockNumber = "( DNO = %d ) 不正なDNO番号を検出しました。";
inline constexpr const char* kInvalidSaveFile =
    "※不正セーブファイルの可能性※\r\n\r\n[%s]\r\n\r\nこのままこのセーブファイルを読み込むと、"
    "予期せぬ動作をおこなう恐れがあります。\r\n読み込みを強制的に中断します。";
inline constexpr const char* kGroupWithLayer =
    "SAVE: a group switch cannot be combined with a layer; nothing was captured.";
}  // namespace texts

}  // namespace vx::save
