#include "base/CharacterWidth.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "base/ShiftJis.h"

namespace vx::sjis {

namespace {

// Full-width forms of the printable ASCII characters 0x20-0x7E.
constexpr uint16_t kFullAscii[] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150};
static_assert(std::size(kFullAscii) == 0x7E - 0x20 + 1);

// Full-width forms of the half-width punctuation and katakana 0xA1-0xDF
// (。「」、・ヲァィゥェォャュョッー アイウエオ カ … ン ゛゜).
constexpr uint16_t kFullKana[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};
static_assert(std::size(kFullKana) == 0xDF - 0xA1 + 1);

constexpr uint8_t kVoicedMark = 0xDE;      // ﾞ
constexpr uint8_t kSemiVoicedMark = 0xDF;  // ﾟ
constexpr uint8_t kHalfU = 0xB3;           // ｳ
constexpr uint16_t kFullVu = 0x8394;       // ヴ

// The full-width code of a single byte, or 0 when it has none.
uint16_t fullOf(uint8_t c) {
  if (c >= 0x20 && c <= 0x7E) return kFullAscii[c - 0x20];
  if (c >= 0xA1 && c <= 0xDF) return kFullKana[c - 0xA1];
  return 0;
}

// The voiced (mark ﾞ) or semi-voiced (mark ﾟ) full-width form of a half-width kana,
// or 0 when the pair has none: ｶ … ﾄ and ﾊ … ﾎ take ﾞ (the next code), ﾊ … ﾎ take ﾟ
// (the code after that), and ｳ takes ﾞ as ヴ.
uint16_t voicedOf(uint8_t c, uint8_t mark) {
  if (mark == kVoicedMark) {
    if (c == kHalfU) return kFullVu;
    if ((c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE))
      return static_cast<uint16_t>(kFullKana[c - 0xA1] + 1);
  }
  if (mark == kSemiVoicedMark && c >= 0xCA && c <= 0xCE)
    return static_cast<uint16_t>(kFullKana[c - 0xA1] + 2);
  return 0;
}

void appendCode(std::string& out, uint16_t code) {
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// The single-byte form (one byte, or a kana and its mark) of a full-width code; empty
// when it has none.
std::string halfOf(uint16_t code) {
  for (int c = 0x20; c <= 0xDF; ++c) {
    const auto byte = static_cast<uint8_t>(c);
    if (fullOf(byte) == code) return std::string(1, static_cast<char>(byte));
    for (uint8_t mark : {kVoicedMark, kSemiVoicedMark})
      if (voicedOf(byte, mark) == code) return {static_cast<char>(byte), static_cast<char>(mark)};
  }
  return {};
}

}  // namespace

std::string toFullWidth(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = charLength(s, i);
    const auto c = static_cast<uint8_t>(s[i]);
    if (n == 1 && i + 1 < s.size()) {
      if (uint16_t voiced = voicedOf(c, static_cast<uint8_t>(s[i + 1]))) {
        appendCode(out, voiced);
        i += 2;
        continue;
      }
    }
    if (uint16_t full = n == 1 ? fullOf(c) : 0)
      appendCode(out, full);
    else
      out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string toHalfWidth(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = charLength(s, i);
    std::string half;
    if (n == 2)
      half = halfOf(
          static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1])));
    if (!half.empty())
      out += half;
    else
      out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace vx::sjis
