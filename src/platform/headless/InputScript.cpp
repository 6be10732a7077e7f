/*
 * Turns the text of an input script into lists of events keyed by frame number. InputScript::parse
 * cuts the text into lines and splits each into Words. It then hands the words to a fresh
 * LineParser, which reads the frame number, an optional window and an event name, and dispatches
 * to one handler per event kind. A single array of last mouse positions, one slot per window, is
 * passed by reference to every LineParser, so button, wheel and touch lines can use positions from
 * earlier lines. load reads a file with a size cap and then calls parse. eventsForFrame and
 * lastFrame only query the finished map.
 */
#include "platform/headless/InputScript.h"

#include <array>
#include <fstream>

#include "platform/VirtualKeys.h"

namespace vx::platform {
namespace {

// Window numbers run from 0 to kMaxWindow, so arrays of kMaxWindow + 1 slots can be indexed
// directly by the number.
constexpr int kMaxWindow = 3;
constexpr int64_t kMaxCoordinate = 1'000'000;
constexpr int64_t kMaxWheel = 1'000;
constexpr int64_t kMaxSize = 16'384;
// 10^12 has 13 digits, within the 15 digits parseInteger accepts.
constexpr uint64_t kMaxFrame = 1'000'000'000'000ull;
// 16 << 20 is 16 MiB, the limit that load's error message names.
constexpr size_t kMaxFileSize = 16u << 20;

// Newline is not a blank because lines are already split on '\n'; '\r' counts as a blank so lines
// ending in CRLF parse like LF lines.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words while remembering where each starts, so that the
// free-text events can take the rest of the line verbatim.
struct Words {
  // The whole line is kept so that restFrom can slice it from a word's start offset.
  std::string_view line;
  std::vector<std::pair<size_t, std::string_view>> words;

  explicit Words(std::string_view text) : line(text) {
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && isBlank(text[i])) ++i;
      size_t start = i;
      while (i < text.size() && !isBlank(text[i])) ++i;
      if (i > start) words.emplace_back(start, text.substr(start, i - start));
    }
  }
  size_t size() const { return words.size(); }
  // A missing word reads as empty, so handlers can look ahead without bounds checks; an empty word
  // matches no keyword and fails parseInteger.
  std::string_view operator[](size_t i) const { return i < words.size() ? words[i].second : ""; }
  // The text from word i to the end of the line, trailing blanks removed.
  std::string_view restFrom(size_t i) const {
    if (i >= words.size()) return {};
    std::string_view rest = line.substr(words[i].first);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    return rest;
  }
};

// Accepts an optional sign and then digits only, so "1e3", "" and "-" give nullopt, and "007"
// gives 7. The range check comes after the sign is applied.
std::optional<int64_t> parseInteger(std::string_view text, int64_t low, int64_t high) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // At most 15 digits keeps value below 10^15, so value * 10 can never overflow int64_t.
  if (text.empty() || text.size() > 15) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

struct ButtonName {
  std::string_view name;
  int button;
};
constexpr std::array kButtons{ButtonName{"left", 1}, ButtonName{"middle", 2},
                              ButtonName{"right", 3}, ButtonName{"x1", 4}, ButtonName{"x2", 5}};
static_assert(kButtons.size() == 5);

struct WindowEventName {
  std::string_view name;
  EventType type;
};
// Events that take no arguments.
constexpr std::array kPlainEvents{
    WindowEventName{"close", EventType::WindowClose},
    WindowEventName{"quit", EventType::Quit},
    WindowEventName{"minimize", EventType::WindowMinimized},
    WindowEventName{"maximize", EventType::WindowMaximized},
    WindowEventName{"restore", EventType::WindowRestored},
    WindowEventName{"expose", EventType::WindowExposed},
    WindowEventName{"activate", EventType::ActivateRequest},
};
static_assert(kPlainEvents.size() == 7);

// Parses one non-empty, non-comment line into `event`; returns an error text or "".
class LineParser {
 public:
  // The mouse array outlives each LineParser; parse passes the same array for every line.
  LineParser(const Words& words, std::array<std::pair<int, int>, kMaxWindow + 1>& mouse)
      : w_(words), mouse_(mouse) {}

  // Returns an empty string on success and leaves event and frame filled. at_ then points past the
  // event name for the handler.
  std::string parse(uint64_t& frame, Event& event) {
    auto frameNumber = parseInteger(w_[0], 0, int64_t(kMaxFrame));
    if (!frameNumber) return "expected a frame number (0 ... 10^12), got \"" + show(w_[0]) + "\"";
    frame = uint64_t(*frameNumber);
    size_t at = 1;
    // Events are for window 0 unless the line says "window N". Several handlers below reset it to
    // -1 for events that belong to no window.
    event.window = 0;
    if (w_[at] == "window") {
      auto number = parseInteger(w_[at + 1], 0, kMaxWindow);
      if (!number) return "window number must be 0 ... 3";
      event.window = int(*number);
      at += 2;
    }
    std::string_view name = w_[at];
    if (name.empty()) return "missing event after the frame number";
    at_ = at + 1;
    if (name == "key") return key(event);
    if (name == "mouse") return mouse(event);
    if (name == "wheel") return wheel(event);
    if (name == "text" || name == "drop") return freeText(name, event);
    if (name == "focus")
      return either(name, {"gained", EventType::WindowFocusGained},
                    {"lost", EventType::WindowFocusLost}, event);
    if (name == "caption")
      return either(name, {"press", EventType::CaptionPressed},
                    {"release", EventType::CaptionReleased}, event);
    if (name == "touch") return touch(event);
    if (name == "answer") return answer(event);
    if (name == "joystick") return joystick(event);
    if (name == "menu") return menu(event);
    if (name == "tray") return tray(event);
    if (name == "resize" || name == "move") return pair(name, event);
    for (const auto& plain : kPlainEvents) {
      if (plain.name != name) continue;
      event.type = plain.type;
      if (plain.type == EventType::Quit || plain.type == EventType::ActivateRequest)
        event.window = -1;
      return expectEnd();
    }
    return "unknown event \"" + show(name) + "\"";
  }

 private:
  // Quoted input in error texts is cut to 40 characters, with "..." marking the cut.
  static std::string show(std::string_view text) {
    return std::string(text.substr(0, 40)) + (text.size() > 40 ? "..." : "");
  }

  // Any word left over makes the line an error, so trailing garbage is never ignored.
  std::string expectEnd() {
    return at_ < w_.size() ? "unexpected \"" + show(w_[at_]) + "\" at the end" : "";
  }

  std::string key(Event& event) {
    std::string_view direction = w_[at_];
    if (direction != "down" && direction != "up") return "key needs \"down\" or \"up\"";
    event.type = direction == "down" ? EventType::KeyDown : EventType::KeyUp;
    auto code = vk::keyFromName(w_[at_ + 1]);
    if (!code) return "unknown key \"" + show(w_[at_ + 1]) + "\" (a name or 0x01 ... 0xFF)";
    event.key = *code;
    at_ += 2;
    // "repeat" is taken only after "down". After "up" the word stays unread, and expectEnd reports
    // it.
    if (w_[at_] == "repeat" && event.type == EventType::KeyDown) {
      event.repeat = true;
      ++at_;
    }
    return expectEnd();
  }

  std::string mouse(Event& event) {
    std::string_view action = w_[at_];
    // event.window is 0 ... 3 at this point because parse set it from a checked number.
    auto& last = mouse_[size_t(event.window)];
    if (action == "move") {
      event.type = EventType::MouseMove;
      if (!coordinates(at_ + 1, event.x, event.y)) return "mouse move needs X Y";
      last = {event.x, event.y};
      at_ += 3;
      return expectEnd();
    }
    if (action != "down" && action != "up") return "mouse needs \"move\", \"down\" or \"up\"";
    event.type = action == "down" ? EventType::MouseButtonDown : EventType::MouseButtonUp;
    event.button = 0;
    // event.button stays 0 when no name matches, and that 0 is the failure test below.
    for (const auto& b : kButtons)
      if (b.name == w_[at_ + 1]) event.button = b.button;
    if (event.button == 0) return "unknown mouse button \"" + show(w_[at_ + 1]) + "\"";
    at_ += 2;
    if (w_[at_] == "double") {
      if (event.type != EventType::MouseButtonDown) return "only a press can be a double click";
      event.clicks = 2;
      ++at_;
    }
    // A button event happens where the mouse is, unless the line moves it.
    if (at_ < w_.size()) {
      if (!coordinates(at_, event.x, event.y)) return "mouse button position needs X Y";
      last = {event.x, event.y};
      at_ += 2;
    } else {
      event.x = last.first;
      event.y = last.second;
    }
    return expectEnd();
  }

  // A wheel line has no position of its own and always uses the window's last mouse position.
  std::string wheel(Event& event) {
    auto notches = parseInteger(w_[at_], -kMaxWheel, kMaxWheel);
    if (!notches) return "wheel needs a notch count (-1000 ... 1000)";
    event.type = EventType::MouseWheel;
    event.wheel = int(*notches);
    auto& last = mouse_[size_t(event.window)];
    event.x = last.first;
    event.y = last.second;
    ++at_;
    return expectEnd();
  }

  // The text is the rest of the line as written, so inner blanks and '#' characters are kept.
  std::string freeText(std::string_view name, Event& event) {
    std::string_view rest = w_.restFrom(at_);
    if (rest.empty()) return std::string(name) + " needs a text";
    event.type = name == "text" ? EventType::TextInput : EventType::DropFile;
    event.text = std::string(rest);
    // files starts with this one path; parse may append the paths of following drop lines.
    if (event.type == EventType::DropFile) event.files.push_back(event.text);
    return {};
  }

  std::string touch(Event& event) {
    event.type = EventType::Touch;
    if (!coordinates(at_, event.x, event.y)) return "touch needs X Y";
    // A touch moves the remembered pointer, so a later button or wheel line happens at the touch
    // point.
    mouse_[size_t(event.window)] = {event.x, event.y};
    at_ += 2;
    return expectEnd();
  }

  // An answer for a later box ("answer yes") or input dialog ("answer text REST").
  std::string answer(Event& event) {
    // An answer belongs to no window. key holds the BoxAnswer as an int, or -1 to mark a text
    // answer whose text is the rest of the line.
    event.type = EventType::AnswerQueued;
    event.window = -1;
    std::string_view what = w_[at_];
    if (what == "text") {
      event.key = -1;
      event.text = std::string(w_.restFrom(at_ + 1));
      return {};
    }
    constexpr std::pair<std::string_view, BoxAnswer> kAnswers[] = {{"ok", BoxAnswer::Ok},
                                                                   {"cancel", BoxAnswer::Cancel},
                                                                   {"yes", BoxAnswer::Yes},
                                                                   {"no", BoxAnswer::No}};
    for (const auto& [name, value] : kAnswers)
      if (what == name) {
        event.key = int(value);
        ++at_;
        return expectEnd();
      }
    return "answer needs ok, cancel, yes, no or text TEXT";
  }

  // "menu choose N" answers the next pop-up menu with the item of command N (0:
  // nothing); "menu bar N" chooses the item of command N on the window's menu bar.
  std::string menu(Event& event) {
    std::string_view what = w_[at_];
    if (what != "choose" && what != "bar") return "menu needs \"choose N\" or \"bar N\"";
    // The command number is stored through uint32_t into int, keeping its 32-bit pattern; on two's
    // complement, 4294967295 becomes -1.
    auto command = parseInteger(w_[at_ + 1], 0, int64_t{0xFFFFFFFF});
    if (!command) return "menu " + std::string(what) + " needs a command number 0 ... 4294967295";
    event.type = what == "choose" ? EventType::MenuChoiceQueued : EventType::MenuCommand;
    if (event.type == EventType::MenuChoiceQueued) event.window = -1;
    event.key = static_cast<int>(static_cast<uint32_t>(*command));
    at_ += 2;
    return expectEnd();
  }

  // "tray click" (the right button, which opens the icon's menu), "tray click left"
  // or "tray click double".
  std::string tray(Event& event) {
    // "tray click" sets only button 3. "tray click double" gives button 1 with 2 clicks, and "tray
    // click right" gives button 3 with 1 click.
    if (w_[at_] != "click") return "tray needs \"click\"";
    event.type = EventType::TrayClicked;
    event.window = -1;
    event.button = 3;
    std::string_view how = w_[at_ + 1];
    at_ += 1;
    if (how == "left" || how == "double" || how == "right") {
      event.button = how == "right" ? 3 : 1;
      event.clicks = how == "double" ? 2 : 1;
      ++at_;
    }
    return expectEnd();
  }

  std::string joystick(Event& event) {
    // The device index is bounded by kMaxJoysticks and stored in key; joystick events belong to no
    // window.
    auto device = parseInteger(w_[at_], 0, kMaxJoysticks - 1);
    if (!device) return "joystick needs a device number 0 ... 15";
    event.key = int(*device);
    event.window = -1;
    std::string_view what = w_[at_ + 1];
    at_ += 2;
    if (what == "add" || what == "remove") {
      event.type = what == "add" ? EventType::JoystickAdded : EventType::JoystickRemoved;
      return expectEnd();
    }
    if (what == "axis") {
      std::string_view axis = w_[at_];
      auto position = parseInteger(w_[at_ + 1], 0, JoystickReading::kMaximum);
      if ((axis != "x" && axis != "y") || !position)
        return "joystick axis needs x or y and a position 0 ... 65535";
      event.type = EventType::JoystickAxis;
      // Axis x is sent as button 0 and y as button 1, with the position carried in event.x.
      event.button = axis == "x" ? 0 : 1;
      event.x = int(*position);
      at_ += 2;
      return expectEnd();
    }
    if (what == "hat") {
      event.type = EventType::JoystickHat;
      event.x = 0;
      std::string_view directions = w_[at_++];
      if (directions == "centre" || directions == "center") return expectEnd();
      // Directions joined by "+", e.g. up+left.
      while (!directions.empty()) {
        size_t plus = directions.find('+');
        std::string_view d = directions.substr(0, plus);
        directions =
            plus == std::string_view::npos ? std::string_view() : directions.substr(plus + 1);
        // Direction bits are up 1, right 2, down 4 and left 8, OR-ed together, so "up+left" gives
        // 9 and a repeated direction changes nothing.
        int bit = d == "up" ? 1 : d == "right" ? 2 : d == "down" ? 4 : d == "left" ? 8 : 0;
        if (bit == 0)
          return "joystick hat needs centre or directions up, right, down, left joined by +";
        event.x |= bit;
      }
      return expectEnd();
    }
    if (what == "button") {
      // Joystick buttons are numbered from 1 to 32, unlike the axis index, which starts at 0.
      auto button = parseInteger(w_[at_], 1, 32);
      std::string_view direction = w_[at_ + 1];
      if (!button || (direction != "down" && direction != "up"))
        return "joystick button needs a number 1 ... 32 and down or up";
      event.type =
          direction == "down" ? EventType::JoystickButtonDown : EventType::JoystickButtonUp;
      event.button = int(*button);
      at_ += 2;
      return expectEnd();
    }
    return "joystick needs add, remove, axis, hat or button";
  }

  // Events named by one of two words after the event's name ("focus lost").
  std::string either(std::string_view name, const WindowEventName& first,
                     const WindowEventName& second, Event& event) {
    std::string_view what = w_[at_];
    if (what != first.name && what != second.name)
      return std::string(name) + " needs \"" + std::string(first.name) + "\" or \"" +
             std::string(second.name) + "\"";
    event.type = what == first.name ? first.type : second.type;
    ++at_;
    return expectEnd();
  }

  // resize fills width and height, each 1 ... 16384; move fills x and y. Both consume two words.
  std::string pair(std::string_view name, Event& event) {
    int a = 0, b = 0;
    if (name == "resize") {
      auto width = parseInteger(w_[at_], 1, kMaxSize);
      auto height = parseInteger(w_[at_ + 1], 1, kMaxSize);
      if (!width || !height) return "resize needs WIDTH HEIGHT (1 ... 16384)";
      event.type = EventType::WindowResized;
      event.width = int(*width);
      event.height = int(*height);
    } else {
      if (!coordinates(at_, a, b)) return "move needs X Y";
      event.type = EventType::WindowMoved;
      event.x = a;
      event.y = b;
    }
    at_ += 2;
    return expectEnd();
  }

  // x and y are changed only when both words parse within ±1,000,000.
  bool coordinates(size_t i, int& x, int& y) {
    auto px = parseInteger(w_[i], -kMaxCoordinate, kMaxCoordinate);
    auto py = parseInteger(w_[i + 1], -kMaxCoordinate, kMaxCoordinate);
    if (!px || !py) return false;
    x = int(*px);
    y = int(*py);
    return true;
  }

  // The parser holds references, so it must not outlive the Words and mouse array that parse
  // creates for it.
  const Words& w_;
  std::array<std::pair<int, int>, kMaxWindow + 1>& mouse_;
  size_t at_ = 0;
};

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  std::array<std::pair<int, int>, kMaxWindow + 1> mouse{};
  // A leading three-byte marker is dropped before lines are read, so the first line's frame number
  // parses.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t lineNumber = 0;
  // Frame and window of the previous line when it was a drop.
  bool previousIsDrop = false;
  uint64_t dropFrame = 0;
  int dropWindow = 0;
  // lineNumber counts blank and comment lines too, so error messages point at the line in the
  // file. A last line without '\n' is handled through npos.
  while (!text.empty()) {
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    Words words(line);
    // Only a line whose first word starts with '#' is a comment. words[0] is never empty here, so
    // front() is valid.
    if (words.size() == 0 || words[0].front() == '#') continue;
    uint64_t frame = 0;
    Event event;
    std::string problem = LineParser(words, mouse).parse(frame, event);
    // Parsing stops at the first bad line, and no partial script is returned.
    if (!problem.empty()) {
      error = "input script line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    // Lines may name frames in any order. The map sorts frames, and each frame keeps its events in
    // line order.
    auto& events = script.frames_[frame];
    // Drop lines that follow each other in one frame and window are one drop of
    // several files, as a desktop delivers them.
    bool isDrop = event.type == EventType::DropFile;
    // "5 drop a.txt" followed by "5 drop b.txt" becomes one DropFile event with files {a.txt,
    // b.txt}, its text staying "a.txt". Any other line between them, or a different frame or
    // window, starts a new drop.
    if (isDrop && previousIsDrop && dropFrame == frame && dropWindow == event.window &&
        !events.empty() && events.back().type == EventType::DropFile) {
      events.back().files.push_back(std::move(event.text));
      continue;
    }
    previousIsDrop = isDrop;
    dropFrame = frame;
    dropWindow = event.window;
    events.push_back(std::move(event));
    // count_ counts events after merging, so two merged drop lines count once.
    ++script.count_;
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  // Binary mode keeps '\r' bytes, which isBlank then treats as blanks.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "input script " + path + ": cannot be opened";
    return std::nullopt;
  }
  std::string content;
  char buffer[65536];
  // The last read falls short and fails, but gcount() > 0 still appends its bytes. The size test
  // after each chunk stops an oversized file without reading all of it.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    content.append(buffer, size_t(file.gcount()));
    if (content.size() > kMaxFileSize) {
      error = "input script " + path + ": larger than 16 MiB";
      return std::nullopt;
    }
  }
  auto script = parse(content, error);
  // The path goes in front of parse's "input script line N" message.
  if (!script) error = path + ": " + error;
  return script;
}

const std::vector<Event>& InputScript::eventsForFrame(uint64_t frame) const {
  // A static empty vector lets frames without events be answered with a reference too.
  static const std::vector<Event> kNone;
  auto it = frames_.find(frame);
  return it == frames_.end() ? kNone : it->second;
}

uint64_t InputScript::lastFrame() const {
  // The map is ordered, so its last key is the highest frame. A script whose only events are at
  // frame 0 also gives 0, which empty() tells apart.
  return frames_.empty() ? 0 : frames_.rbegin()->first;
}

}  // namespace vx::platform
