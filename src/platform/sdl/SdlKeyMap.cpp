/*
 * Builds, at compile time, a table with one byte per SDL scancode that holds its virtual-key
 * number, and looks scancodes up in it. buildTable fills the consecutive runs (letters, digits, F
 * keys, pad digits) with loops, then writes every kSingleKeys pair. Any scancode that no run or
 * pair names keeps 0. virtualKeyFromScancode checks the range before it indexes, so any int can be
 * passed.
 */
#include "platform/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "platform/VirtualKeys.h"

namespace vx::platform::sdl {
namespace {

using vx::platform::vk::kF1;
using vx::platform::vk::kNumpad0;

// Keys whose number does not follow from a run (letters, digits, F keys, pad digits
// are added by buildTable). Scancodes name physical positions, so the OEM keys get
// the numbers a US layout gives those positions, as the system's keyboard does for
// scancode-based games.
constexpr std::pair<SDL_Scancode, int> kSingleKeys[] = {
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_BACKSPACE, vk::kBackspace},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},
    {SDL_SCANCODE_EQUALS, vk::kOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOemOpenBracket},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOemCloseBracket},
    {SDL_SCANCODE_BACKSLASH, vk::kOemBackslash},
    {SDL_SCANCODE_NONUSHASH, vk::kOemBackslash},
    {SDL_SCANCODE_SEMICOLON, vk::kOemSemicolon},
    {SDL_SCANCODE_APOSTROPHE, vk::kOemQuote},
    {SDL_SCANCODE_GRAVE, vk::kOemBackquote},
    {SDL_SCANCODE_COMMA, vk::kOemComma},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},
    {SDL_SCANCODE_SLASH, vk::kOemSlash},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapsLock},
    {SDL_SCANCODE_PRINTSCREEN, vk::kPrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScrollLock},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_PAGEUP, vk::kPageUp},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_PAGEDOWN, vk::kPageDown},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_COMMA, vk::kSeparator},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::kOem102},
    {SDL_SCANCODE_INTERNATIONAL1, vk::kOem102},        // the Japanese "ro" key
    {SDL_SCANCODE_INTERNATIONAL3, vk::kOemBackslash},  // the yen key
    {SDL_SCANCODE_APPLICATION, vk::kApplication},
    {SDL_SCANCODE_HELP, vk::kHelp},
    {SDL_SCANCODE_LCTRL, vk::kLeftControl},
    {SDL_SCANCODE_LSHIFT, vk::kLeftShift},
    {SDL_SCANCODE_LALT, vk::kLeftAlt},
    {SDL_SCANCODE_LGUI, vk::kLeftWindows},
    {SDL_SCANCODE_RCTRL, vk::kRightControl},
    {SDL_SCANCODE_RSHIFT, vk::kRightShift},
    {SDL_SCANCODE_RALT, vk::kRightAlt},
    {SDL_SCANCODE_RGUI, vk::kRightWindows},
};
// Pins the number of pairs, so adding or dropping a key breaks the build until this count is
// updated along with the list.
static_assert(std::size(kSingleKeys) == 52);

// Every number is stored as uint8_t, so each virtual key must fit 0 ... 255. The pairs are written
// last, so a pair would win over a run slot for the same scancode.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> buildTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  for (int i = 0; i < 26; ++i) table[SDL_SCANCODE_A + i] = uint8_t('A' + i);
  // SDL numbers the digit keys 1 ... 9 in a row with 0 after 9, so the 0 key is set on its own.
  for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_1 + i] = uint8_t('1' + i);
  table[SDL_SCANCODE_0] = '0';
  // F1 ... F12 and F13 ... F24 are two separate SDL runs. The second loop continues the numbers
  // from kF1 + 12, so F13 gets kF1 + 12 and F24 gets kF1 + 23.
  for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F1 + i] = uint8_t(kF1 + i);
  for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F13 + i] = uint8_t(kF1 + 12 + i);
  // The pad runs 1 ... 9 with 0 after them, as the top row does. KP_1 + i gets kNumpad0 + 1 + i,
  // so KP_9 (i = 8) gets kNumpad0 + 9.
  for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_KP_1 + i] = uint8_t(kNumpad0 + 1 + i);
  table[SDL_SCANCODE_KP_0] = uint8_t(kNumpad0);
  for (const auto& [scancode, key] : kSingleKeys) table[scancode] = uint8_t(key);
  return table;
}

// The asserts check one end of three runs (letters, F keys, pad digits), so an off-by-one in a
// loop fails the build.
constexpr auto kTable = buildTable();
static_assert(kTable[SDL_SCANCODE_Z] == 0x5A && kTable[SDL_SCANCODE_F24] == 0x87 &&
              kTable[SDL_SCANCODE_KP_9] == 0x69);

}  // namespace

int virtualKeyFromScancode(int scancode) {
  // A negative scancode, or one at or past SDL_NUM_SCANCODES, answers 0, the same as a key with no
  // number.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kTable[size_t(scancode)];
}

}  // namespace vx::platform::sdl
