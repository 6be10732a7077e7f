// Windows virtual-key numbers: the key numbering that scripts read. Both backends
// translate their keys into these numbers, and the headless input script names them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::platform::vk {

constexpr int kLeftButton = 0x01;
constexpr int kRightButton = 0x02;
constexpr int kMiddleButton = 0x04;
constexpr int kExtraButton1 = 0x05;
constexpr int kExtraButton2 = 0x06;
constexpr int kBackspace = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kAlt = 0x12;
constexpr int kPause = 0x13;
constexpr int kCapsLock = 0x14;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPageUp = 0x21;
constexpr int kPageDown = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kPrintScreen = 0x2C;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kHelp = 0x2F;
constexpr int kDigit0 = 0x30;   // ... 0x39
constexpr int kLetterA = 0x41;  // ... 0x5A
constexpr int kLeftWindows = 0x5B;
constexpr int kRightWindows = 0x5C;
constexpr int kApplication = 0x5D;
constexpr int kNumpad0 = 0x60;  // ... 0x69
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSeparator = 0x6C;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;  // ... F24 = 0x87
constexpr int kNumLock = 0x90;
constexpr int kScrollLock = 0x91;
constexpr int kLeftShift = 0xA0;
constexpr int kRightShift = 0xA1;
constexpr int kLeftControl = 0xA2;
constexpr int kRightControl = 0xA3;
constexpr int kLeftAlt = 0xA4;
constexpr int kRightAlt = 0xA5;
constexpr int kOemSemicolon = 0xBA;  // ";:" on a US layout
constexpr int kOemPlus = 0xBB;
constexpr int kOemComma = 0xBC;
constexpr int kOemMinus = 0xBD;
constexpr int kOemPeriod = 0xBE;
constexpr int kOemSlash = 0xBF;
constexpr int kOemBackquote = 0xC0;
constexpr int kOemOpenBracket = 0xDB;
constexpr int kOemBackslash = 0xDC;
constexpr int kOemCloseBracket = 0xDD;
constexpr int kOemQuote = 0xDE;
constexpr int kOem102 = 0xE2;  // the extra key beside left Shift (and the yen/ro key)

// The generic key (Shift, Ctrl, Alt) of a left/right modifier key, or 0.
constexpr int genericModifier(int key) {
  if (key == kLeftShift || key == kRightShift) return kShift;
  if (key == kLeftControl || key == kRightControl) return kControl;
  if (key == kLeftAlt || key == kRightAlt) return kAlt;
  return 0;
}

// A key by its name ("RETURN", "A", "F5", "NUMPAD3", "LEFT", ...; case ignored) or
// by a hexadecimal number "0x0D"; nullopt for unknown names and numbers outside
// 1 ... 255.
std::optional<int> keyFromName(std::string_view name);
// The preferred name of a key ("" when it has none).
std::string_view keyName(int key);

}  // namespace vx::platform::vk
