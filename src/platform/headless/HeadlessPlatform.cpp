// The headless backend: the same engine without a display. Time is virtual (sleep
// advances it instantly), input comes from queued events, boxes are answered from
// a queue and logged, and every window keeps the picture it would show. Locks,
// processes and paths are the real ones.
#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <thread>

#include "platform/BoxText.h"
#include "platform/KeyboardTracker.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/HeadlessPictures.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/posix/DesktopServices.h"
#include "platform/posix/PosixPlatform.h"

namespace vx::platform {
namespace headless {
namespace {

// Display modes offered besides the desktop's own, when they fit on the desktop.
constexpr DisplayMode kStandardModes[] = {
    {1920, 1080, 32, 60}, {1600, 900, 32, 60}, {1280, 1024, 32, 60}, {1280, 960, 32, 60},
    {1280, 720, 32, 60},  {1024, 768, 32, 60}, {800, 600, 32, 60},   {640, 480, 32, 60},
};

// Combines the real POSIX platform with the HeadlessControl and HeadlessPictures interfaces that
// tests use. Window geometry, the event queue, z-order and focus live in shared_, which each
// HeadlessWindow also holds.
class HeadlessPlatform final : public posix::PosixPlatform,
                               public HeadlessControl,
                               public HeadlessPictures,
                               public posix::DesktopServices {
 public:
  // Given display modes replace the list as they are. Otherwise the desktop mode comes first,
  // followed by each standard mode that fits and differs in size. For a 1280×1024 desktop that
  // gives 1280×1024, then 1280×960, 1280×720, 1024×768, 800×600 and 640×480.
  explicit HeadlessPlatform(const HeadlessOptions& options)
      : options_(options),
        answers_(options.boxAnswers.begin(), options.boxAnswers.end()),
        ticks_(options.startTicks),
        clockThread_(std::this_thread::get_id()),
        shared_(std::make_shared<HeadlessShared>()),
        audio_(options.audioRate, options.audioOut) {
    shared_->desktop = options.desktop;
    shared_->current = options.desktop;
    shared_->workArea = options.workArea;
    shared_->frame = options.frame;
    shared_->refuseModeSwitch = options.refuseModeSwitch;
    if (!options.displayModes.empty()) {
      shared_->modes = options.displayModes;
      return;
    }
    shared_->modes.push_back(options.desktop);
    for (const auto& mode : kStandardModes) {
      bool fits = mode.width <= options.desktop.width && mode.height <= options.desktop.height;
      bool same = mode.width == options.desktop.width && mode.height == options.desktop.height;
      if (fits && !same) {
        DisplayMode withDepth = mode;
        // Standard modes take the desktop's depth, so switching to one keeps the bits per pixel;
        // the refresh stays at 60.
        withDepth.bitsPerPixel = options.desktop.bitsPerPixel;
        shared_->modes.push_back(withDepth);
      }
    }
  }

  bool headless() const override { return true; }

  std::unique_ptr<Window> createWindow(int number, const WindowConfig& config) override {
    return std::make_unique<HeadlessWindow>(number, config, shared_);
  }

  bool pollEvent(Event& event) override {
    // Each request counted by pollServices becomes an ActivateRequest with no window (-1). It is
    // queued behind the events already waiting.
    for (int n = pollServices(); n > 0; --n) {
      Event request;
      request.type = EventType::ActivateRequest;
      request.window = -1;
      shared_->events.push_back(request);
    }
    while (!shared_->events.empty()) {
      event = std::move(shared_->events.front());
      shared_->events.pop_front();
      // Events that admit refuses are dropped and the loop goes on, so one poll can skip several
      // events before returning one.
      if (!menus_.admit(event, *shared_)) continue;
      // The drag swap runs before follow, so the tracking in follow sees the WindowDragStarted
      // that the engine receives, not the press.
      startDragInstead(event);
      follow(event);
      return true;
    }
    return false;
  }

  uint32_t showPopupMenu(int window, const MenuTable& table, int menu, int x, int y) override {
    return menus_.popup(*shared_, window, table, menu, x, y);
  }
  TrayIcon* trayIcon() override { return &menus_.tray(); }

  // Only advance moves this clock; nothing here reads real time.
  uint32_t ticks() override { return ticks_.load(); }

  void sleep(uint32_t milliseconds) override {
    // Only the sleeps of the thread that runs the frames move the virtual clock: a
    // helper thread that sleeps while it polls would otherwise make the pacing
    // depend on scheduling.
    if (std::this_thread::get_id() == clockThread_.load())
      advance(milliseconds);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  std::unique_ptr<AudioDevice> openAudio(AudioPull pull, AudioOpenStatus& status) override {
    std::unique_ptr<AudioDevice> device;
    // When noAudioDevice is set, open is never called. A null device from audio_.open is also
    // reported as NoDriver.
    if (!options_.noAudioDevice) device = audio_.open(std::move(pull));
    status = device ? AudioOpenStatus::Opened : AudioOpenStatus::NoDriver;
    return device;
  }

  BoxAnswer showMessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                           BoxIcon, int defaultButton) override {
    // A queued text reply, or a button this box does not offer, is still used up and the default
    // stands. Each box therefore takes at most one queued answer.
    BoxAnswer answer = defaultAnswer(buttons, defaultButton);
    if (!answers_.empty()) {
      const BoxReply& reply = answers_.front();
      if (!reply.text && offersAnswer(buttons, reply.answer)) answer = reply.answer;
      answers_.pop_front();
    }
    record(boxLogLine("box", caption, text, answerName(answer)), text);
    return answer;
  }

  // The next queued text, else the pre-filled one (OK pressed at once).
  std::string showInputDialog(const InputDialogRequest& request) override {
    // A queued button reply is used up and keeps the pre-filled text.
    std::string entered = request.text;
    if (!answers_.empty()) {
      if (answers_.front().text) entered = *answers_.front().text;
      answers_.pop_front();
    }
    cursorVisible_ = true;
    record(boxLogLine("input", request.caption, request.prompt, entered), request.prompt);
    return entered;
  }

  ErrorDialogChoice showErrorDialog(const ErrorDialogRequest& request) override {
    bool editOffered = request.showEdit && request.editEnabled;
    // Edit is answered only when the dialog both shows and enables it; otherwise the choice is
    // End.
    ErrorDialogChoice choice = editOffered ? options_.errorDialogAnswer : ErrorDialogChoice::End;
    record(boxLogLine("error", request.caption, request.text, choiceName(choice)), request.text);
    return choice;
  }

  std::optional<std::string> clipboardText() override { return clipboard_; }
  bool setClipboardText(std::string_view utf8) override {
    clipboard_ = std::string(utf8);
    return true;
  }

  void showCursor(bool show) override { cursorVisible_ = show; }
  void allowScreenSaver(bool allowed) override { screenSaverAllowed_ = allowed; }
  bool screenSaverAllowed() const override { return screenSaverAllowed_; }
  void adoptFrameThread() override { clockThread_.store(std::this_thread::get_id()); }
  void setSystemCursor(SystemCursor shape) override { cursorShape_ = shape; }
  bool setPictureCursor(const PictureView& picture, int, int) override {
    // Each row must hold at least width 4-byte pixels. A rejected picture leaves the previous
    // cursor pixels in place.
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
        picture.pitch < picture.width * 4)
      return false;
    cursorPixels_ = headless::packedRows(picture);
    return true;
  }

  void keyboardState(KeyboardState& state) override { state = keyboard_.state(); }
  void resetKeyboardState() override { keyboard_.reset(); }

  int joystickCount() override {
    // The count is the highest present slot plus one, so gaps count. With only slot 2 present, the
    // count is 3.
    for (int j = kMaxJoysticks; j > 0; --j)
      if (joysticks_[size_t(j - 1)].present) return j;
    return 0;
  }
  bool readJoystick(int device, JoystickReading& reading) override {
    reading = JoystickReading{};
    if (device < 0 || device >= kMaxJoysticks || !joysticks_[size_t(device)].present) return false;
    reading = joysticks_[size_t(device)].reading();
    return true;
  }

  std::string executablePath() override {
    return or_(options_.paths.executable, posix::executablePath);
  }
  std::string appDataDirectory() override {
    return or_(options_.paths.appData, posix::appDataDirectory);
  }
  std::string documentsDirectory() override {
    return or_(options_.paths.documents, posix::documentsDirectory);
  }
  // Dialogs take the next queued answer: a text chooses (or is entered), Cancel
  // cancels, any other button takes the offered text as it stands.
  std::optional<std::string> showFileDialog(const FileDialogRequest& request) override {
    // Logged as "folder" or "save-file", with "(cancel)" standing for a cancelled dialog.
    std::optional<std::string> chosen = takeDialogAnswer(request.initial);
    record(boxLogLine(request.kind == FileDialogRequest::Kind::Folder ? "folder" : "save-file",
                      request.title, request.filter, chosen.value_or("(cancel)")),
           request.title);
    return chosen;
  }
  std::optional<std::string> showTextDialog(const TextDialogRequest& request) override {
    std::optional<std::string> entered = takeDialogAnswer(request.text);
    rememberEntered(entered);
    record(boxLogLine("text", request.caption, request.text, entered.value_or("(cancel)")),
           request.caption);
    return entered;
  }

  // The text-entry box keeps its text; typing reaches it while it has the focus.
  bool openTextEntry(const TextEntryRequest& request) override {
    textEntry_ = request;
    textEntryFocused_ = false;
    return true;
  }
  void closeTextEntry() override { textEntry_.reset(); }
  void setTextEntryText(std::string_view text) override {
    // Without an open entry box the text is ignored.
    if (textEntry_) textEntry_->text = std::string(text);
  }
  std::optional<std::string> textEntryText() override {
    if (!textEntry_) return std::nullopt;
    return textEntry_->text;
  }
  // Focus only sticks while an entry box is open. Opening a box resets focus to false.
  void focusTextEntry(bool focused) override { textEntryFocused_ = focused && textEntry_; }

  int processorCount() override { return options_.processorCount; }
  DisplayMode desktopMode() override { return options_.desktop; }
  std::vector<DisplayMode> displayModes() override { return shared_->modes; }

  // HeadlessControl
  // A resize is the user's act on a window, not news of one: the window takes the size
  // and queues the event that reports it, as a desktop would.
  void queueEvent(const Event& event) override {
    // A resize for an unknown window is queued unchanged. For a known window the window queues its
    // own event, after clamping and dropping a resize to the same size.
    if (event.type == EventType::WindowResized) {
      auto it = shared_->windows.find(event.window);
      if (it != shared_->windows.end()) {
        it->second->resizeByUser(event.width, event.height);
        return;
      }
    }
    shared_->events.push_back(event);
  }
  void queueAnswer(const BoxReply& reply) override { answers_.push_back(reply); }
  void advance(uint32_t milliseconds) override {
    // Adds wrap modulo 2^32, like the ticks value itself.
    ticks_.fetch_add(milliseconds);
    // The sound device plays in virtual time too.
    audio_.advance(milliseconds);
  }
  bool lastPresented(int window, std::vector<uint8_t>& pixels, int& width, int& height) override {
    auto it = shared_->windows.find(window);
    return it != shared_->windows.end() && it->second->lastPresented(pixels, width, height);
  }
  const std::vector<std::string>& boxesShown() const override { return boxes_; }
  bool cursorVisible() const override { return cursorVisible_; }
  void setPaths(const HeadlessPaths& paths) override { options_.paths = paths; }
  // HeadlessPictures
  const std::vector<uint8_t>& cursorPixels() const override { return cursorPixels_; }
  // An unknown window gives an empty picture, which matches a window with no icon.
  std::vector<uint8_t> iconPixels(int number) const override {
    auto it = shared_->windows.find(number);
    return it == shared_->windows.end() ? std::vector<uint8_t>() : it->second->iconPixels();
  }

  bool windowState(int number, HeadlessWindowState& state) const override {
    auto it = shared_->windows.find(number);
    if (it == shared_->windows.end()) return false;
    state = it->second->state();
    return true;
  }
  std::vector<int> zOrder() const override { return shared_->zOrder; }
  DisplayMode currentDisplayMode() const override { return shared_->current; }
  HeadlessTrayState trayState() const override { return menus_.tray().state(); }
  void setTrayHost(bool present) override { menus_.tray().setHost(present); }
  const std::vector<HeadlessPopupRecord>& popupsOpened() const override { return menus_.popups(); }
  bool dragTest(int number, int x, int y) const override {
    auto it = shared_->windows.find(number);
    return it != shared_->windows.end() && it->second->startsDrag(x, y);
  }

 private:
  // An empty configured path falls back to the real POSIX lookup, called only then.
  static std::string or_(const std::string& configured, std::string (*real)()) {
    return configured.empty() ? real() : configured;
  }

  // As on a desktop, a left press on a draggable point moves the window and the
  // program sees only that a move started.
  void startDragInstead(Event& event) {
    // Only left presses (button 1) can start a drag.
    if (event.type != EventType::MouseButtonDown || event.button != 1) return;
    auto window = shared_->windows.find(event.window);
    if (window == shared_->windows.end() || !window->second->startsDrag(event.x, event.y)) return;
    window->second->noteDragStarted();
    window->second->noteMouse(event.x, event.y);
    Event started;
    started.type = EventType::WindowDragStarted;
    started.window = event.window;
    started.x = event.x;
    started.y = event.y;
    // The press is replaced outright, so the engine never receives this MouseButtonDown.
    event = started;
  }

  // Keeps the backend's own view (keys, mouse, focus) in step with what the engine
  // is told.
  void follow(const Event& event) {
    // Runs on every delivered event, so the keyboard, joystick, text-entry and focus views match
    // what the engine was sent.
    keyboard_.apply(event);
    followJoystick(event);
    if (event.type == EventType::TextInput && textEntry_ && textEntryFocused_)
      textEntry_->text += event.text;
    if (event.type == EventType::AnswerQueued)
      queueAnswer(event.text.empty() && event.key >= 0 ? BoxReply(BoxAnswer(event.key))
                                                       : BoxReply::entered(event.text));
    auto window = shared_->windows.find(event.window);
    bool mouse = event.type == EventType::MouseMove || event.type == EventType::MouseButtonDown ||
                 event.type == EventType::MouseButtonUp || event.type == EventType::Touch;
    if (mouse && window != shared_->windows.end()) window->second->noteMouse(event.x, event.y);
    if (event.type == EventType::WindowFocusGained) shared_->focusedWindow = event.window;
    // Focus lost by some other window leaves the current focus alone.
    if (event.type == EventType::WindowFocusLost && shared_->focusedWindow == event.window)
      shared_->focusedWindow = -1;
  }

  // A scripted device: the hat, when pressed, overrides the axes as a D-pad does.
  struct ScriptedJoystick {
    bool present = false;
    uint32_t x = JoystickReading::kCentre, y = JoystickReading::kCentre;
    int hat = 0;  // 1 up, 2 right, 4 down, 8 left
    uint32_t buttons = 0;
    JoystickReading reading() const {
      auto digital = [](bool negative, bool positive, uint32_t axis) {
        // Opposite hat directions cancel. Both pressed centres the axis, and neither pressed
        // leaves the scripted axis value. For example, hat 8 gives x = 0, and hat 10 (left and
        // right) gives the centre.
        if (negative == positive) return negative ? JoystickReading::kCentre : axis;
        return negative ? 0u : JoystickReading::kMaximum;
      };
      JoystickReading r;
      r.x = digital(hat & 8, hat & 2, x);
      r.y = digital(hat & 1, hat & 4, y);
      r.buttons = buttons;
      return r;
    }
  };

  void followJoystick(const Event& event) {
    // The event's key is the joystick slot. Out-of-range keys are ignored, and in-range keys on
    // other event types fall to default.
    if (event.key < 0 || event.key >= kMaxJoysticks) return;
    ScriptedJoystick& j = joysticks_[size_t(event.key)];
    switch (event.type) {
      case EventType::JoystickAdded:
        j = ScriptedJoystick{};
        j.present = true;
        break;
      case EventType::JoystickRemoved:
        j = ScriptedJoystick{};
        break;
      case EventType::JoystickAxis:
        (event.button == 0 ? j.x : j.y) = uint32_t(event.x);
        j.present = true;
        break;
      case EventType::JoystickHat:
        j.hat = event.x;
        j.present = true;
        break;
      case EventType::JoystickButtonDown:
      case EventType::JoystickButtonUp:
        if (event.button >= 1 && event.button <= 32) {
          // Buttons 1 to 32 map to bits 0 to 31, so button 3 is bit 0b100. Other numbers change no
          // bits but still mark the device present.
          uint32_t bit = uint32_t{1} << (event.button - 1);
          j.buttons =
              event.type == EventType::JoystickButtonDown ? j.buttons | bit : j.buttons & ~bit;
        }
        j.present = true;
        break;
      default:
        break;
    }
  }

  // With an empty queue the offered text is taken, as if OK were pressed. A text reply replaces
  // it, Cancel or No cancels, and any other button keeps it.
  std::optional<std::string> takeDialogAnswer(const std::string& offered) {
    if (answers_.empty()) return offered;
    BoxReply reply = answers_.front();
    answers_.pop_front();
    if (reply.text) return *reply.text;
    if (reply.answer == BoxAnswer::Cancel || reply.answer == BoxAnswer::No) return std::nullopt;
    return offered;
  }

  void record(const std::string& line, std::string_view text) {
    // The text goes to boxesShown for tests, and the full line goes to the log.
    boxes_.emplace_back(text);
    log(line);
  }

  void log(const std::string& line) {
    // Without a configured sink, each line goes to stderr and is flushed at once.
    if (options_.boxLog) {
      options_.boxLog(line);
    } else {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fflush(stderr);
    }
  }

  HeadlessOptions options_;
  std::deque<BoxReply> answers_;
  // Atomic because ticks() may be read from threads other than the clock thread.
  std::atomic<uint32_t> ticks_;
  // The main thread, or the frame thread once it has adopted the clock.
  std::atomic<std::thread::id> clockThread_;
  std::shared_ptr<HeadlessShared> shared_;
  headless::HeadlessAudioOutput audio_;
  KeyboardTracker keyboard_;
  std::array<ScriptedJoystick, kMaxJoysticks> joysticks_{};
  std::optional<std::string> clipboard_;
  std::optional<TextEntryRequest> textEntry_;
  bool textEntryFocused_ = false;
  bool cursorVisible_ = true;
  bool screenSaverAllowed_ = true;
  SystemCursor cursorShape_ = SystemCursor::Arrow;
  std::vector<uint8_t> cursorPixels_;
  std::vector<std::string> boxes_;
  // Declared last, so options_ exists before this lambda can first call log.
  HeadlessMenus menus_{[this](const std::string& line) { log(line); }};
};

}  // namespace
}  // namespace headless

std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessOptions& options) {
  return std::make_unique<headless::HeadlessPlatform>(options);
}

HeadlessControl* headlessControl(Platform& platform) {
  return dynamic_cast<HeadlessControl*>(&platform);
}

HeadlessPictures* headlessPictures(Platform& platform) {
  return dynamic_cast<HeadlessPictures*>(&platform);
}

}  // namespace vx::platform
