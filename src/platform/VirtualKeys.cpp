/*
 * Translates between key names and virtual-key numbers in both directions. keyFromName tries a
 * hexadecimal number first, then a single letter or digit, then the named-key table, then the F
 * and NUMPAD series. keyName checks the same sources the other way round, so the first table row
 * for a key is the name it reports. Every name it hands out is a view of a static constant, so it
 * stays valid for the program's lifetime.
 */
#include "platform/VirtualKeys.h"

#include <array>
#include <cctype>
#include <string>

namespace vx::platform::vk {
namespace {

// One table row: an upper-case name and the key number it stands for.
struct NamedKey {
  std::string_view name;
  int key;
};

// Names of the keys that have no one-character name. The first name of a key is its
// preferred name; later rows give aliases.
constexpr std::array kNamedKeys{
    NamedKey{"LBUTTON", kLeftButton},
    NamedKey{"RBUTTON", kRightButton},
    NamedKey{"MBUTTON", kMiddleButton},
    NamedKey{"XBUTTON1", kExtraButton1},
    NamedKey{"XBUTTON2", kExtraButton2},
    NamedKey{"BACK", kBackspace},
    NamedKey{"BACKSPACE", kBackspace},
    NamedKey{"TAB", kTab},
    NamedKey{"RETURN", kReturn},
    NamedKey{"ENTER", kReturn},
    NamedKey{"SHIFT", kShift},
    NamedKey{"CONTROL", kControl},
    NamedKey{"CTRL", kControl},
    NamedKey{"MENU", kAlt},
    NamedKey{"ALT", kAlt},
    NamedKey{"PAUSE", kPause},
    NamedKey{"CAPITAL", kCapsLock},
    NamedKey{"CAPSLOCK", kCapsLock},
    NamedKey{"ESCAPE", kEscape},
    NamedKey{"ESC", kEscape},
    NamedKey{"SPACE", kSpace},
    NamedKey{"PRIOR", kPageUp},
    NamedKey{"PAGEUP", kPageUp},
    NamedKey{"NEXT", kPageDown},
    NamedKey{"PAGEDOWN", kPageDown},
    NamedKey{"END", kEnd},
    NamedKey{"HOME", kHome},
    NamedKey{"LEFT", kLeft},
    NamedKey{"UP", kUp},
    NamedKey{"RIGHT", kRight},
    NamedKey{"DOWN", kDown},
    NamedKey{"SNAPSHOT", kPrintScreen},
    NamedKey{"PRINTSCREEN", kPrintScreen},
    NamedKey{"INSERT", kInsert},
    NamedKey{"DELETE", kDelete},
    NamedKey{"HELP", kHelp},
    NamedKey{"LWIN", kLeftWindows},
    NamedKey{"RWIN", kRightWindows},
    NamedKey{"APPS", kApplication},
    NamedKey{"MULTIPLY", kMultiply},
    NamedKey{"ADD", kAdd},
    NamedKey{"SEPARATOR", kSeparator},
    NamedKey{"SUBTRACT", kSubtract},
    NamedKey{"DECIMAL", kDecimal},
    NamedKey{"DIVIDE", kDivide},
    NamedKey{"NUMLOCK", kNumLock},
    NamedKey{"SCROLL", kScrollLock},
    NamedKey{"SCROLLLOCK", kScrollLock},
    NamedKey{"LSHIFT", kLeftShift},
    NamedKey{"RSHIFT", kRightShift},
    NamedKey{"LCONTROL", kLeftControl},
    NamedKey{"LCTRL", kLeftControl},
    NamedKey{"RCONTROL", kRightControl},
    NamedKey{"RCTRL", kRightControl},
    NamedKey{"LMENU", kLeftAlt},
    NamedKey{"LALT", kLeftAlt},
    NamedKey{"RMENU", kRightAlt},
    NamedKey{"RALT", kRightAlt},
    NamedKey{"OEM_1", kOemSemicolon},
    NamedKey{"OEM_PLUS", kOemPlus},
    NamedKey{"OEM_COMMA", kOemComma},
    NamedKey{"OEM_MINUS", kOemMinus},
    NamedKey{"OEM_PERIOD", kOemPeriod},
    NamedKey{"OEM_2", kOemSlash},
    NamedKey{"OEM_3", kOemBackquote},
    NamedKey{"OEM_4", kOemOpenBracket},
    NamedKey{"OEM_5", kOemBackslash},
    NamedKey{"OEM_6", kOemCloseBracket},
    NamedKey{"OEM_7", kOemQuote},
    NamedKey{"OEM_102", kOem102},
};
// Stops the build whenever rows are added or removed, so the documented list of names gets
// revisited.
static_assert(kNamedKeys.size() == 70, "named key table changed: update the docs");

// Upper-cases the name for case-insensitive matching. Each char goes through unsigned char because
// std::toupper is undefined for negative values other than EOF.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<int> parseHex(std::string_view digits) {
  // At most four digits keep the value within 0xFFFF, so the int never overflows; keyFromName
  // narrows the range further.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    // Example: "0D" gives 0 * 16 + 0 = 0, then 0 * 16 + 13 = 13.
    value = value * 16 + d;
  }
  return value;
}

// Names built from a prefix and a number: F1 ... F24 and NUMPAD0 ... NUMPAD9.
std::optional<int> numberedKey(const std::string& name, std::string_view prefix, int first,
                               int count, int base) {
  // The name must be longer than the prefix, so "F" or "NUMPAD" on its own is not a key.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size());
  // One or two digits with no leading zero: "F05" and "NUMPAD00" are refused, while "F5" is
  // accepted.
  if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Example: "F5" with first 1 gives n = 5 and returns kF1 + 4 = 0x74; "F0" and "F25" fall outside
  // 1 ... 24.
  if (n < first || n >= first + count) return std::nullopt;
  return base + (n - first);
}

}  // namespace

std::optional<int> keyFromName(std::string_view name) {
  // A "0x" prefix needs at least one digit after it; "0x" on its own falls through to the name
  // checks and matches nothing.
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    auto value = parseHex(name.substr(2));
    // A hex number is taken even when no name exists for it, but only within 1 ... 255, so "0x0"
    // and "0x100" are refused.
    if (!value || *value < 1 || *value > 255) return std::nullopt;
    return value;
  }
  // Sixteen characters is more than any table or series name needs, so longer input is refused
  // before it is copied.
  if (name.empty() || name.size() > 16) return std::nullopt;
  std::string key = upper(name);
  if (key.size() == 1) {
    char c = key[0];
    // Letters and digits are their own virtual-key numbers: 'A' is 0x41 (kLetterA) and '0' is 0x30
    // (kDigit0). Other single characters go on to the table.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<int>(c);
  }
  // The table is searched before the numbered series. Aliases such as "ENTER" find the same number
  // as "RETURN".
  for (const auto& row : kNamedKeys)
    if (row.name == key) return row.key;
  if (auto f = numberedKey(key, "F", 1, 24, kF1)) return f;
  if (auto pad = numberedKey(key, "NUMPAD", 0, 10, kNumpad0)) return pad;
  return std::nullopt;
}

// Letters, digits, F keys and numpad keys are answered by arithmetic on their ranges. Everything
// else takes the first matching table row, so kBackspace gives "BACK", not "BACKSPACE".
std::string_view keyName(int key) {
  static constexpr std::array<std::string_view, 24> kFunctionNames{
      "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
      "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  static constexpr std::array<std::string_view, 10> kPadNames{
      "NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3", "NUMPAD4",
      "NUMPAD5", "NUMPAD6", "NUMPAD7", "NUMPAD8", "NUMPAD9"};
  static constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // A one-character substring of a static string, so the view stays valid after return.
  if (key >= '0' && key <= '9') return kCharacters.substr(key - '0', 1);
  if (key >= 'A' && key <= 'Z') return kCharacters.substr(10 + key - 'A', 1);
  if (key >= kF1 && key < kF1 + 24) return kFunctionNames[key - kF1];
  if (key >= kNumpad0 && key < kNumpad0 + 10) return kPadNames[key - kNumpad0];
  for (const auto& row : kNamedKeys)
    if (row.key == key) return row.name;
  // A key with no name, such as 0x03, gives an empty view.
  return {};
}

}  // namespace vx::platform::vk
