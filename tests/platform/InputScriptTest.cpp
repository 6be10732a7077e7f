// The headless input script: good lines and the errors of bad ones.
#include <gtest/gtest.h>

#include "platform/headless/InputScript.h"

namespace vx::platform {
namespace {

// The expected field values of the single event that one script line produces.
struct GoodLine {
  const char* line;
  uint64_t frame;
  EventType type;
  // Fields a line does not set must come out as window 0, clicks 1 and 0 elsewhere, unless the
  // table says otherwise.
  int window, key, x, y, button, clicks, wheel, width, height;
  const char* text;
};

// Columns: frame, type, window, key, x, y, button, clicks, wheel, width, height, text.
const GoodLine kGoodLines[] = {
    {"10 key down RETURN", 10, EventType::KeyDown, 0, 0x0D, 0, 0, 0, 1, 0, 0, 0, ""},
    {"10 key down 0x0d", 10, EventType::KeyDown, 0, 0x0D, 0, 0, 0, 1, 0, 0, 0, ""},
    {"3 key up a", 3, EventType::KeyUp, 0, 'A', 0, 0, 0, 1, 0, 0, 0, ""},
    {"3 key down 7", 3, EventType::KeyDown, 0, '7', 0, 0, 0, 1, 0, 0, 0, ""},
    {"3 key down F12", 3, EventType::KeyDown, 0, 0x7B, 0, 0, 0, 1, 0, 0, 0, ""},
    {"3 key down numpad5", 3, EventType::KeyDown, 0, 0x65, 0, 0, 0, 1, 0, 0, 0, ""},
    {"3\tkey  down\tEsc  ", 3, EventType::KeyDown, 0, 0x1B, 0, 0, 0, 1, 0, 0, 0, ""},
    {"12 mouse move 100 200", 12, EventType::MouseMove, 0, 0, 100, 200, 0, 1, 0, 0, 0, ""},
    {"12 mouse down right 5 -6", 12, EventType::MouseButtonDown, 0, 0, 5, -6, 3, 1, 0, 0, 0, ""},
    {"12 mouse down left double", 12, EventType::MouseButtonDown, 0, 0, 0, 0, 1, 2, 0, 0, 0, ""},
    {"13 mouse up x2", 13, EventType::MouseButtonUp, 0, 0, 0, 0, 5, 1, 0, 0, 0, ""},
    {"15 wheel -1", 15, EventType::MouseWheel, 0, 0, 0, 0, 0, 1, -1, 0, 0, ""},
    {"20 close", 20, EventType::WindowClose, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"20 window 2 close", 20, EventType::WindowClose, 2, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"21 focus lost", 21, EventType::WindowFocusLost, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"22 focus gained", 22, EventType::WindowFocusGained, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"22 caption press", 22, EventType::CaptionPressed, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"22 caption release", 22, EventType::CaptionReleased, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"23 resize 800 600", 23, EventType::WindowResized, 0, 0, 0, 0, 0, 1, 0, 800, 600, ""},
    {"24 move 10 20", 24, EventType::WindowMoved, 0, 0, 10, 20, 0, 1, 0, 0, 0, ""},
    {"25 minimize", 25, EventType::WindowMinimized, 0, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"26 quit", 26, EventType::Quit, -1, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"27 activate", 27, EventType::ActivateRequest, -1, 0, 0, 0, 0, 1, 0, 0, 0, ""},
    {"30 drop /path/with space/file.png", 30, EventType::DropFile, 0, 0, 0, 0, 0, 1, 0, 0, 0,
     "/path/with space/file.png"},
    {"30 drop /dir/ ", 30, EventType::DropFile, 0, 0, 0, 0, 0, 1, 0, 0, 0, "/dir/"},
    {"40 text こんにちは 世界", 40, EventType::TextInput, 0, 0, 0, 0, 0, 1, 0, 0, 0,
     "こんにちは 世界"},
    {"41 touch 30 -4", 41, EventType::Touch, 0, 0, 30, -4, 0, 1, 0, 0, 0, ""},
    // Joysticks: key = device; axis: button 0 x / 1 y, x = position; hat: x = bits.
    {"42 joystick 3 add", 42, EventType::JoystickAdded, -1, 3, 0, 0, 0, 1, 0, 0, 0, ""},
    {"42 joystick 15 remove", 42, EventType::JoystickRemoved, -1, 15, 0, 0, 0, 1, 0, 0, 0, ""},
    {"43 joystick 0 axis y 65535", 43, EventType::JoystickAxis, -1, 0, 65535, 0, 1, 1, 0, 0, 0, ""},
    {"43 joystick 1 hat down+right", 43, EventType::JoystickHat, -1, 1, 6, 0, 0, 1, 0, 0, 0, ""},
    {"43 joystick 1 hat centre", 43, EventType::JoystickHat, -1, 1, 0, 0, 0, 1, 0, 0, 0, ""},
    {"44 joystick 2 button 32 down", 44, EventType::JoystickButtonDown, -1, 2, 0, 0, 32, 1, 0, 0, 0,
     ""},
    {"44 joystick 2 button 1 up", 44, EventType::JoystickButtonUp, -1, 2, 0, 0, 1, 1, 0, 0, 0, ""},
    // Answers for later boxes: key = the button answer, or -1 with the entered text.
    {"45 answer no", 45, EventType::AnswerQueued, -1, int(BoxAnswer::No), 0, 0, 0, 1, 0, 0, 0, ""},
    {"45 answer text 山田 太郎", 45, EventType::AnswerQueued, -1, -1, 0, 0, 0, 1, 0, 0, 0,
     "山田 太郎"},
    // Menus: key = the command number; the tray click's button and clicks.
    {"46 menu choose 21", 46, EventType::MenuChoiceQueued, -1, 21, 0, 0, 0, 1, 0, 0, 0, ""},
    {"46 window 1 menu bar 13", 46, EventType::MenuCommand, 1, 13, 0, 0, 0, 1, 0, 0, 0, ""},
    {"47 tray click", 47, EventType::TrayClicked, -1, 0, 0, 0, 3, 1, 0, 0, 0, ""},
    {"47 tray click double", 47, EventType::TrayClicked, -1, 0, 0, 0, 1, 2, 0, 0, 0, ""},
};

// Each line is parsed as a whole script of its own and must give exactly one event, in its frame,
// with every field as listed.
TEST(InputScript, GoodLinesBecomeEvents) {
  for (const auto& c : kGoodLines) {
    std::string error;
    auto script = InputScript::parse(c.line, error);
    ASSERT_TRUE(script) << c.line << ": " << error;
    const auto& events = script->eventsForFrame(c.frame);
    ASSERT_EQ(events.size(), 1u) << c.line;
    const Event& e = events[0];
    EXPECT_EQ(e.type, c.type) << c.line;
    EXPECT_EQ(e.window, c.window) << c.line;
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.x, c.x) << c.line;
    EXPECT_EQ(e.y, c.y) << c.line;
    EXPECT_EQ(e.button, c.button) << c.line;
    EXPECT_EQ(e.clicks, c.clicks) << c.line;
    EXPECT_EQ(e.wheel, c.wheel) << c.line;
    EXPECT_EQ(e.width, c.width) << c.line;
    EXPECT_EQ(e.height, c.height) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
  }
}

TEST(InputScript, FramesCommentsAndMousePosition) {
  std::string error;
  // The script mixes CR LF and LF endings, starts with a byte prefix, has a blank line and two
  // comments, one of them indented, and lists frame 9 before frame 6.
  auto script = InputScript::parse(
      "\xEF\xBB\xBF# a comment\r\n"
      "\n"
      "   # indented comment\n"
      "5 mouse move 30 40\r\n"
      "5 mouse down left\n"
      "5 window 1 mouse down left\n"
      "9 key down SPACE repeat\n"
      "6 wheel 2",
      error);
  ASSERT_TRUE(script) << error;
  // Comments and blank lines give no events, so the five event lines give five events.
  EXPECT_EQ(script->eventCount(), 5u);
  // lastFrame is the highest frame number, 9, even though frame 6 comes later in the text.
  EXPECT_EQ(script->lastFrame(), 9u);
  const auto& five = script->eventsForFrame(5);
  ASSERT_EQ(five.size(), 3u);
  EXPECT_EQ(five[1].x, 30);  // a press happens where the mouse last moved
  EXPECT_EQ(five[1].y, 40);
  EXPECT_EQ(five[2].window, 1);
  EXPECT_EQ(five[2].x, 0);  // each window has its own mouse position
  // The wheel in frame 6 takes window 0's last mouse position (30, 40), set by the move in frame
  // 5.
  EXPECT_EQ(script->eventsForFrame(6)[0].x, 30);
  // A trailing "repeat" marks the key press as a repeat.
  EXPECT_TRUE(script->eventsForFrame(9)[0].repeat);
  // A frame that has no lines gives an empty list.
  EXPECT_TRUE(script->eventsForFrame(7).empty());
}

// `error` only needs to appear somewhere in the message; a few entries give the whole message,
// line number included.
struct BadLine {
  const char* text;
  const char* error;
};

// Limits shown here: frames may not be negative or overflow, X and Y must fit an int, key codes
// run 1 to 0xFF, joystick devices 0 to 15, axes 0 to 65535, buttons up to 32, and command numbers
// below 4294967296.
const BadLine kBadLines[] = {
    {"key down A", "input script line 1: expected a frame number"},
    {"# ok\n-1 close", "input script line 2: expected a frame number"},
    {"10", "input script line 1: missing event"},
    {"10 jump", "input script line 1: unknown event \"jump\""},
    {"10 key press A", "input script line 1: key needs \"down\" or \"up\""},
    {"10 key down NOPE", "input script line 1: unknown key \"NOPE\""},
    {"10 key down 0x100", "unknown key"},
    {"10 key down 0x00", "unknown key"},
    {"10 key down F25", "unknown key"},
    {"10 key down A B", "unexpected \"B\" at the end"},
    {"10 key up A repeat", "unexpected \"repeat\""},
    {"10 mouse move 1", "mouse move needs X Y"},
    {"10 mouse move 1 99999999999", "mouse move needs X Y"},
    {"10 mouse down side", "unknown mouse button"},
    {"10 mouse up left double", "only a press can be a double click"},
    {"10 mouse down left 5", "mouse button position needs X Y"},
    {"10 wheel", "wheel needs a notch count"},
    {"10 wheel 1x", "wheel needs a notch count"},
    {"10 window 4 close", "window number must be 0 ... 3"},
    {"10 window close", "window number must be 0 ... 3"},
    {"10 text", "text needs a text"},
    {"10 drop   ", "drop needs a text"},
    {"10 focus maybe", "focus needs \"gained\" or \"lost\""},
    {"10 caption", "caption needs \"press\" or \"release\""},
    {"10 resize 0 10", "resize needs WIDTH HEIGHT"},
    {"10 close now", "unexpected \"now\""},
    {"99999999999999999999 close", "expected a frame number"},
    {"10 touch 5", "touch needs X Y"},
    {"10 joystick 16 add", "device number 0 ... 15"},
    {"10 joystick 0 axis z 5", "joystick axis needs"},
    {"10 joystick 0 axis x 65536", "joystick axis needs"},
    {"10 joystick 0 hat up+sideways", "joystick hat needs"},
    {"10 joystick 0 button 33 down", "joystick button needs"},
    {"10 joystick 0 wiggle", "joystick needs add"},
    {"10 answer maybe", "answer needs"},
    {"10 menu open 3", "menu needs \"choose N\" or \"bar N\""},
    {"10 menu choose -1", "menu choose needs a command number"},
    {"10 menu bar 4294967296", "menu bar needs a command number"},
    {"10 menu choose 3 4", "unexpected \"4\""},
    {"10 tray poke", "tray needs \"click\""},
    {"10 tray click middle", "unexpected \"middle\""},
};

TEST(InputScript, BadLinesNameTheLineAndTheProblem) {
  for (const auto& c : kBadLines) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    // rfind with position 0 can only match at the start, so this checks that every message begins
    // with "input script line ".
    EXPECT_EQ(error.rfind("input script line ", 0), 0u) << error;
  }
}

// Drop lines in the same frame and window merge into one event, even across a comment line; a
// different window, or an intervening line, starts a new drop.
TEST(InputScript, ConsecutiveDropLinesAreOneDrop) {
  std::string error;
  auto script = InputScript::parse(
      "30 drop /a.png\n"
      "# the same drop\n"
      "30 drop /b/\n"
      "30 window 1 drop /c\n"
      "31 drop /d\n"
      "30 drop /e\n",
      error);
  ASSERT_TRUE(script) << error;
  const auto& events = script->eventsForFrame(30);
  ASSERT_EQ(events.size(), 3u);
  // The merged event keeps every path in order, and its text holds the first one.
  EXPECT_EQ(events[0].files, (std::vector<std::string>{"/a.png", "/b/"}));
  EXPECT_EQ(events[0].text, "/a.png");
  EXPECT_EQ(events[1].window, 1);
  EXPECT_EQ(events[1].files, (std::vector<std::string>{"/c"}));
  EXPECT_EQ(events[2].files, (std::vector<std::string>{"/e"}));
  // Three events in frame 30 plus one in frame 31 make four.
  EXPECT_EQ(script->eventCount(), 4u);
}

TEST(InputScript, GarbageNeverCrashes) {
  std::string garbage;
  // 131 and 256 share no factor, so each run of 256 bytes holds every byte value once.
  for (int i = 0; i < 4096; ++i) garbage += char((i * 131 + 7) % 256);
  std::string error;
  EXPECT_FALSE(InputScript::parse(garbage, error));
  EXPECT_FALSE(
      InputScript::parse(std::string("1 text \0 x", 10).substr(0, 9) + "\n1 key down \xFF", error));
  // Empty input is a valid script with no events, so every frame's list is empty.
  auto empty = InputScript::parse("", error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(empty->eventsForFrame(0).empty());
}

TEST(InputScript, LoadNamesTheFile) {
  std::string error;
  EXPECT_FALSE(InputScript::load("/nonexistent/vx-input.txt", error));
  // A file that cannot be read gives an error that names its path.
  EXPECT_NE(error.find("/nonexistent/vx-input.txt"), std::string::npos);
}

}  // namespace
}  // namespace vx::platform
