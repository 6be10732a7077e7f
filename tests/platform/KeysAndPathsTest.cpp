// Key names and numbers, the SDL key map, and the user-folder parser.
#include <gtest/gtest.h>

#include "platform/VirtualKeys.h"
#include "platform/posix/UserPaths.h"
#include "platform/sdl/SdlKeyMap.h"

namespace vx::platform {
namespace {

TEST(VirtualKeys, NamesAndNumbers) {
  struct Case {
    const char* name;
    int key;
  };
  // Names are matched without regard to case ("enter", "Esc", "z"), and RETURN and enter are
  // aliases for 0x0D. A "0x" or "0X" prefix with one or two hex digits gives the number directly,
  // up to 0xFF.
  for (Case c :
       {Case{"RETURN", 0x0D}, Case{"enter", 0x0D},   Case{"Esc", 0x1B},    Case{"SPACE", 0x20},
        Case{"SHIFT", 0x10},  Case{"CTRL", 0x11},    Case{"ALT", 0x12},    Case{"TAB", 0x09},
        Case{"BACK", 0x08},   Case{"LEFT", 0x25},    Case{"DOWN", 0x28},   Case{"F1", 0x70},
        Case{"F24", 0x87},    Case{"NUMPAD0", 0x60}, Case{"z", 0x5A},      Case{"0", 0x30},
        Case{"0x41", 0x41},   Case{"0XfF", 0xFF},    Case{"RSHIFT", 0xA1}, Case{"OEM_102", 0xE2}}) {
    EXPECT_EQ(vk::keyFromName(c.name), c.key) << c.name;
  }
  // Each of these names reports no key: F keys outside 1 to 24 or with a leading zero, NUMPAD past
  // 9 or without a digit, hex with no digits, zero or over 0xFF, a non-hex digit, unknown words
  // and the empty string.
  for (const char* bad : {"", "F0", "F25", "F01", "NUMPAD10", "0x", "0x0", "0x100", "0xG1", "AB",
                          "NUMPAD", "reallyreallylongname"}) {
    EXPECT_FALSE(vk::keyFromName(bad)) << bad;
  }
  // Every named key reads back through its preferred name.
  for (int key = 1; key < 256; ++key) {
    std::string_view name = vk::keyName(key);
    if (!name.empty()) {
      EXPECT_EQ(vk::keyFromName(name), key) << name;
    }
  }
}

TEST(SdlKeyMap, ScancodesBecomeVirtualKeys) {
  // USB usage numbers, which SDL scancodes are: a=4, 1=30, 0=39, Return=40, F1=58,
  // Right=79, keypad 1=89, keypad 0=98, left Shift=225, right Alt=230.
  struct Case {
    int scancode, key;
  };
  // Letters 4 to 29 map to 'A' to 'Z', and 30 to 38 map to '1' to '9', with 39 as '0'. F1 = 58
  // gives 0x70, so 69 gives F12 = 0x7B. Keypad 89 gives 0x61 and 98 gives 0x60. The modifiers keep
  // their side here (left Shift is 0xA0), unlike the generic 0x10 in key events. Zero, negative
  // and too-large scancodes all give 0.
  for (Case c : {Case{4, 'A'},   Case{29, 'Z'},  Case{30, '1'},   Case{39, '0'},   Case{40, 0x0D},
                 Case{41, 0x1B}, Case{42, 0x08}, Case{43, 0x09},  Case{44, 0x20},  Case{58, 0x70},
                 Case{69, 0x7B}, Case{79, 0x27}, Case{80, 0x25},  Case{81, 0x28},  Case{82, 0x26},
                 Case{89, 0x61}, Case{98, 0x60}, Case{225, 0xA0}, Case{230, 0xA5}, Case{0, 0},
                 Case{-1, 0},    Case{100000, 0}}) {
    EXPECT_EQ(sdl::virtualKeyFromScancode(c.scancode), c.key) << c.scancode;
  }
}

TEST(UserPaths, DocumentsFolderFromUserDirs) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // The cases cover: $HOME expanded from the second argument; comments, other keys, CRLF and
  // spaces around "=" skipped; non-ASCII kept; a trailing "/" dropped; an escaped quote kept. A
  // relative path, an unquoted value, a longer key, empty text or an unclosed quote each give "".
  for (Case c :
       {Case{"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
        Case{"# c\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n  XDG_DOCUMENTS_DIR = \"$HOME/文書\"",
             "/home/u/文書"},
        Case{"XDG_DOCUMENTS_DIR=\"/data/docs/\"", "/data/docs"},
        Case{"XDG_DOCUMENTS_DIR=\"$HOME/My\\\"Docs\"", "/home/u/My\"Docs"},
        Case{"XDG_DOCUMENTS_DIR=\"relative\"", ""}, Case{"XDG_DOCUMENTS_DIR=$HOME/x", ""},
        Case{"XDG_DOCUMENTS_DIRX=\"/x\"", ""}, Case{"", ""}, Case{"XDG_DOCUMENTS_DIR=\"", ""}}) {
    EXPECT_EQ(posix::documentsFromUserDirs(c.file, "/home/u"), c.expected) << c.file;
  }
}

TEST(UserPaths, RealFoldersAreAbsolute) {
  // Each of the three real folders must start with "/", that is, be absolute.
  EXPECT_EQ(posix::executablePath().front(), '/');
  EXPECT_EQ(posix::appDataDirectory().front(), '/');
  EXPECT_EQ(posix::documentsDirectory().front(), '/');
}

}  // namespace
}  // namespace vx::platform
