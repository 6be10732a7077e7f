// The SDL2 backend: real windows, input, boxes and clipboard on a desktop. Locks,
// processes and paths come from the shared POSIX pieces.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/BoxText.h"
#include "platform/KeyboardTracker.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "platform/posix/DesktopServices.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFormDialog.h"
#include "platform/sdl/SdlInputDialog.h"
#include "platform/sdl/SdlJoysticks.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlPopupMenu.h"
#include "platform/sdl/SdlWindow.h"

namespace vx::platform {
namespace sdl {
namespace {

// Texts with "\r\n" line breaks show a stray glyph in SDL's boxes; they want "\n".
std::string withUnixBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

Uint32 iconFlags(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
    case BoxIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case BoxIcon::Information:
    case BoxIcon::Question:
      return SDL_MESSAGEBOX_INFORMATION;
    case BoxIcon::None:
      return 0;
  }
  return 0;
}

constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

struct BoxLayout {
  BoxButtons buttons;
  std::array<SDL_MessageBoxButtonData, 3> data;
  int count;
  BoxAnswer closed;  // the answer when the box is closed without a button
};

// Labels as the system shows them in Japanese; Enter takes the default answer.
const std::array<BoxLayout, 4> kBoxLayouts{{
    {BoxButtons::Ok, {{{kEnter | kEscape, int(BoxAnswer::Ok), "OK"}}}, 1, BoxAnswer::Ok},
    {BoxButtons::OkCancel,
     {{{kEnter, int(BoxAnswer::Ok), "OK"}, {kEscape, int(BoxAnswer::Cancel), "キャンセル"}}},
     2,
     BoxAnswer::Cancel},
    {BoxButtons::YesNo,
     {{{kEnter, int(BoxAnswer::Yes), "はい(Y)"}, {0, int(BoxAnswer::No), "いいえ(N)"}}},
     2,
     BoxAnswer::No},
    {BoxButtons::YesNoCancel,
     {{{kEnter, int(BoxAnswer::Yes), "はい(Y)"},
       {0, int(BoxAnswer::No), "いいえ(N)"},
       {kEscape, int(BoxAnswer::Cancel), "キャンセル"}}},
     3,
     BoxAnswer::Cancel},
}};

constexpr std::array<SDL_SystemCursor, 14> kSystemCursors{
    SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_SIZENWSE,
    SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZEALL,   SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_HAND,
    SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,
};
static_assert(kSystemCursors.size() == size_t(SystemCursor::Help) + 1);

class SdlPlatform final : public posix::PosixPlatform, public posix::DesktopServices {
 public:
  SdlPlatform() : shared_(std::make_shared<SdlShared>()) {}
  ~SdlPlatform() override {
    for (SDL_Cursor* cursor : systemCursors_)
      if (cursor) SDL_FreeCursor(cursor);
    if (pictureCursor_) SDL_FreeCursor(pictureCursor_);
    shared_->videoRunning = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  static bool initialise() {
    // Closing the last window is the engine's decision (close modes), not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window also counts as a click, as on the system.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A touch reaches the engine as a touch (which counts it as a left click itself),
    // not also as the mouse press SDL would make of it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The screen saver may start unless the scripts forbid it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }

  bool headless() const override { return false; }

  std::unique_ptr<AudioDevice> openAudio(AudioPull pull, AudioOpenStatus& status) override {
    return openSdlAudio(std::move(pull), status);
  }

  std::unique_ptr<Window> createWindow(int number, const WindowConfig& config) override {
    return SdlWindow::create(number, config, shared_);
  }

  bool pollEvent(Event& event) override {
    pendingActivations_ += pollServices();
    if (pendingActivations_ > 0) {
      --pendingActivations_;
      event = Event{};
      event.type = EventType::ActivateRequest;
      event.window = -1;
      return true;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
      if (sdlEvent.type == SDL_JOYDEVICEADDED) joysticks_.added(sdlEvent.jdevice.which);
      if (sdlEvent.type == SDL_JOYDEVICEREMOVED) joysticks_.removed(sdlEvent.jdevice.which);
      bool useful = translateEvent(sdlEvent, *shared_, drops_, event);
      if (sdlEvent.type == SDL_DROPFILE || sdlEvent.type == SDL_DROPTEXT ||
          sdlEvent.type == SDL_DROPBEGIN || sdlEvent.type == SDL_DROPCOMPLETE)
        SDL_free(sdlEvent.drop.file);  // SDL_free(nullptr) is allowed
      if (useful) {
        delivered_.apply(event);
        return true;
      }
    }
    return false;
  }

  uint32_t ticks() override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  void sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  BoxAnswer showMessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                           BoxIcon icon, int defaultButton) override {
    const BoxLayout& layout = kBoxLayouts[size_t(buttons)];
    // Enter presses the default button; Escape keeps its own button.
    std::array<SDL_MessageBoxButtonData, 3> data = layout.data;
    if (defaultButton >= 1 && defaultButton <= layout.count) {
      for (int i = 0; i < layout.count; ++i) data[size_t(i)].flags &= ~kEnter;
      data[size_t(defaultButton - 1)].flags |= kEnter;
    }
    int pressed = show(caption, text, iconFlags(icon), data.data(), layout.count);
    if (pressed == kBoxFailed) {
      BoxAnswer answer = defaultAnswer(buttons, defaultButton);
      logUnshown(boxLogLine("box", caption, text, answerName(answer)));
      return answer;
    }
    return pressed < 0 ? layout.closed : BoxAnswer(pressed);
  }

  // The window dialogs are drawn in: the main window (the lowest-numbered one).
  SdlWindow* dialogOwner() const {
    SdlWindow* owner = nullptr;
    for (const auto& [id, window] : shared_->byId)
      if (!owner || window->number() < owner->number()) owner = window;
    return owner;
  }

  // Without a window to draw in, dialogs answer Cancel.
  std::optional<std::string> showFileDialog(const FileDialogRequest& request) override {
    SdlWindow* owner = dialogOwner();
    if (!owner) return std::nullopt;
    FormDialog form;
    form.caption = request.title;
    form.note = request.kind == FileDialogRequest::Kind::Folder ? "Folder" : request.filter;
    form.text = request.initial;
    return runFormDialog(*owner, form);
  }
  std::optional<std::string> showTextDialog(const TextDialogRequest& request) override {
    SdlWindow* owner = dialogOwner();
    if (!owner) return std::nullopt;
    FormDialog form;
    form.caption = request.caption;
    form.text = request.text;
    form.multiLine = true;
    form.maxCharacters = request.maxCharacters;
    std::optional<std::string> entered = runFormDialog(*owner, form);
    rememberEntered(entered);
    return entered;
  }

  // The text-entry box keeps its text here; while it has the focus an edit field is
  // drawn at its rectangle and takes the typing until Enter or Escape.
  bool openTextEntry(const TextEntryRequest& request) override {
    textEntry_ = request;
    return true;
  }
  void closeTextEntry() override { textEntry_.reset(); }
  void setTextEntryText(std::string_view text) override {
    if (textEntry_) textEntry_->text = std::string(text);
  }
  std::optional<std::string> textEntryText() override {
    if (!textEntry_) return std::nullopt;
    return textEntry_->text;
  }
  void focusTextEntry(bool focused) override {
    SdlWindow* owner = dialogOwner();
    if (!focused || !textEntry_ || !owner) return;
    FormDialog form;
    form.text = textEntry_->text;
    form.maxCharacters = textEntry_->maxCharacters;
    form.field = textEntry_->area;
    if (auto edited = runFormDialog(*owner, form)) textEntry_->text = *edited;
  }

  std::string showInputDialog(const InputDialogRequest& request) override {
    // Drawn in the main window; with no window to draw in, the pre-filled text stands
    // as if OK was pressed.
    SdlWindow* owner = dialogOwner();
    if (!owner) {
      logUnshown(boxLogLine("input", request.caption, request.prompt, request.text));
      return request.text;
    }
    return runInputDialog(*owner, request);
  }

  uint32_t showPopupMenu(int number, const MenuTable& table, int menu, int x, int y) override {
    for (const auto& [id, window] : shared_->byId)
      if (window->number() == number) return runPopupMenu(*window, table, menu, x, y);
    return 0;
  }

  ErrorDialogChoice showErrorDialog(const ErrorDialogRequest& request) override {
    // Edit is offered only where it can do something; End is the default either way.
    const SDL_MessageBoxButtonData withEdit[] = {
        {0, int(ErrorDialogChoice::Edit), "編集(E)"},
        {kEnter | kEscape, int(ErrorDialogChoice::End), "終了(X)"}};
    bool offerEdit = request.showEdit && request.editEnabled;
    int pressed = show(request.caption, request.text, SDL_MESSAGEBOX_ERROR,
                       offerEdit ? withEdit : withEdit + 1, offerEdit ? 2 : 1);
    if (pressed == kBoxFailed) {
      logUnshown(boxLogLine("error", request.caption, request.text, "End"));
      return ErrorDialogChoice::End;
    }
    return pressed == int(ErrorDialogChoice::Edit) ? ErrorDialogChoice::Edit
                                                   : ErrorDialogChoice::End;
  }

  std::optional<std::string> clipboardText() override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string copy = text;
    SDL_free(text);
    return copy;
  }
  bool setClipboardText(std::string_view utf8) override {
    return SDL_SetClipboardText(std::string(utf8).c_str()) == 0;
  }

  void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  void allowScreenSaver(bool allowed) override {
    if (allowed)
      SDL_EnableScreenSaver();
    else
      SDL_DisableScreenSaver();
  }
  void prepareFrameThread() override { shared_->threadFreeRenderers = true; }

  void setSystemCursor(SystemCursor shape) override {
    size_t index = size_t(shape);
    if (index >= kSystemCursors.size()) index = 0;
    if (!systemCursors_[index])
      systemCursors_[index] = SDL_CreateSystemCursor(kSystemCursors[index]);
    if (systemCursors_[index]) SDL_SetCursor(systemCursors_[index]);
  }

  bool setPictureCursor(const PictureView& picture, int hotX, int hotY) override {
    SurfacePointer surface = surfaceOver(picture);
    if (!surface) return false;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface.get(), hotX, hotY);
    if (!cursor) return false;
    SDL_SetCursor(cursor);
    if (pictureCursor_) SDL_FreeCursor(pictureCursor_);
    pictureCursor_ = cursor;
    return true;
  }

  void keyboardState(KeyboardState& state) override {
    state.fill(0);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; keys && scancode < count; ++scancode) {
      if (!keys[scancode]) continue;
      int key = virtualKeyFromScancode(scancode);
      if (key == 0) continue;
      state[size_t(key)] = 0x80;
      if (int generic = vk::genericModifier(key)) state[size_t(generic)] = 0x80;
    }
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON_LMASK) state[vk::kLeftButton] = 0x80;
    if (buttons & SDL_BUTTON_RMASK) state[vk::kRightButton] = 0x80;
    if (buttons & SDL_BUTTON_MMASK) state[vk::kMiddleButton] = 0x80;
    if (buttons & SDL_BUTTON_X1MASK) state[vk::kExtraButton1] = 0x80;
    if (buttons & SDL_BUTTON_X2MASK) state[vk::kExtraButton2] = 0x80;
    // Keys and buttons of delivered events count too: SDL's own state misses a press
    // that another program injected as an event (accessibility tools, tests).
    for (size_t k = 0; k < state.size(); ++k) state[k] |= delivered_.state()[k];
  }
  void resetKeyboardState() override {
    SDL_ResetKeyboard();
    delivered_.reset();
  }

  int joystickCount() override {
    joysticks_.open();
    return joysticks_.count();
  }
  bool readJoystick(int device, JoystickReading& reading) override {
    return joysticks_.read(device, reading);
  }

  int processorCount() override { return SDL_GetCPUCount(); }

  DisplayMode desktopMode() override {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return DisplayMode{};
    return toDisplayMode(mode);
  }

  std::vector<DisplayMode> displayModes() override {
    std::vector<DisplayMode> modes;
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(toDisplayMode(mode));
    }
    return modes;
  }

 private:
  static constexpr int kBoxFailed = -1000;

  // The engine's lowest-numbered window owns the box, so it stays in front of it.
  SDL_Window* boxParent() const {
    SdlWindow* best = nullptr;
    for (const auto& [id, window] : shared_->byId)
      if (!best || window->number() < best->number()) best = window;
    return best ? best->handle() : nullptr;
  }

  // The pressed button's id, -1 when closed without a button, kBoxFailed when no box
  // could be shown.
  int show(std::string_view caption, std::string_view text, Uint32 flags,
           const SDL_MessageBoxButtonData* buttons, int count) {
    std::string title(caption);
    std::string message = withUnixBreaks(text);
    SDL_MessageBoxData data{};
    data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = boxParent();
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return kBoxFailed;
    return pressed;
  }

  static void logUnshown(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }

  std::shared_ptr<SdlShared> shared_;
  int pendingActivations_ = 0;
  DropCollector drops_;
  std::optional<TextEntryRequest> textEntry_;
  std::array<SDL_Cursor*, kSystemCursors.size()> systemCursors_{};
  SDL_Cursor* pictureCursor_ = nullptr;
  SdlJoysticks joysticks_;
  KeyboardTracker delivered_;
};

}  // namespace
}  // namespace sdl

std::unique_ptr<Platform> createSdlPlatform() {
  if (!sdl::SdlPlatform::initialise()) return nullptr;
  return std::make_unique<sdl::SdlPlatform>();
}

}  // namespace vx::platform
