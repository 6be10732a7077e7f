// The one door to the operating system. Everything outside src/platform/ reaches
// windows, events, time, dialogs, the clipboard, cursors, locks, processes and the
// user's folders only through this interface. Two backends implement it: SDL2 for a
// real desktop, and a headless backend (virtual clock, scripted input, picture
// captures, queued box answers) for tests, CI and machines without a display.
//
// Contract:
// - All calls are made from the main thread unless a method says otherwise.
//   ticks() and sleep() may be called from any thread.
// - Texts crossing this interface are UTF-8; the engine converts its CP932 texts at
//   the call site.
// - Pictures are 32-bit B, G, R, A pixels, rows top first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MenuTable.h"

namespace vx::platform {

class TrayIcon;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// A picture in memory, borrowed for the duration of a call.
struct PictureView {
  const uint8_t* pixels = nullptr;  // B, G, R, A
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row
};

enum class EventType : uint8_t {
  Quit,           // the system asks the whole program to end
  WindowClose,    // the user pressed a window's Close button
  WindowResized,  // client area changed: width, height
  WindowMoved,    // x, y
  WindowFocusGained,
  WindowFocusLost,
  WindowMinimized,
  WindowMaximized,
  WindowRestored,
  WindowExposed,  // the picture must be presented again
  KeyDown,        // key = virtual-key number, repeat set for auto-repeat
  KeyUp,
  MouseMove,        // x, y in client coordinates
  MouseButtonDown,  // button: 1 left, 2 middle, 3 right, 4 X1, 5 X2; clicks = 2 for double
  MouseButtonUp,
  MouseWheel,  // wheel: +1 per notch away from the user
  TextInput,   // text (UTF-8)
  DropFile,    // one drop of files: files = full paths (UTF-8) in order, folders
               // ending in '/'; text = the first of them
  JoystickAdded,
  JoystickRemoved,
  // A later copy of this program asked (through activateOtherInstance) that this
  // copy bring its main window forward, restoring it when minimised. window = -1.
  ActivateRequest,
  // The user double-clicked the window's caption. SDL reports no clicks outside the
  // client area, so only the headless backend (input script) produces it.
  CaptionDoubleClick,
  // A left click on a draggable point (setDragTest) started a window move; the click
  // itself is not delivered.
  WindowDragStarted,
  // The left button went down on the window's caption, and came up again on it or
  // ended the move or resize it started. SDL reports nothing outside the client
  // area: it never sends CaptionPressed, and sends CaptionReleased with the first
  // mouse event after a WindowDragStarted (the desktop gives the pointer back when
  // the move ends). The headless backend sends both from its input script.
  CaptionPressed,
  CaptionReleased,
  // A finger touched the window at x, y (client coordinates). Backends do not turn
  // touches into mouse buttons themselves: the engine counts a touch as a left click.
  Touch,
  // Joystick changes scripted for the headless backend (key = device 0 ... 15); the
  // engine reads joysticks by polling readJoystick and ignores these.
  JoystickAxis,        // button = axis (0 x, 1 y), x = position 0 ... 65535
  JoystickHat,         // x = the hat's direction bits (1 up, 2 right, 4 down, 8 left)
  JoystickButtonDown,  // button = 1 ... 32
  JoystickButtonUp,
  // Headless only: appends an answer for a later box (key = BoxAnswer) or, with text
  // set, the text entered into a later input dialog.
  AnswerQueued,
  // An item of the window's menu bar was chosen: key = its command number.
  MenuCommand,
  // Headless only: key = the command number the next pop-up menu chooses (0: none).
  MenuChoiceQueued,
  // The notification-area icon was clicked: button 1 left, 3 right; clicks = 2 for
  // a double click. window = -1.
  TrayClicked,
};

struct Event {
  EventType type = EventType::Quit;
  int window = 0;  // engine window number 0 ... 3 (-1 when not tied to a window)
  int key = 0;
  bool repeat = false;
  int x = 0, y = 0;
  int width = 0, height = 0;
  int button = 0;
  int clicks = 1;
  int wheel = 0;
  std::string text;
  std::vector<std::string> files;  // DropFile only
};

enum class BoxButtons : uint8_t { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxIcon : uint8_t { None, Information, Warning, Error, Question };
enum class BoxAnswer : uint8_t { Ok, Cancel, Yes, No };

enum class ErrorDialogChoice : uint8_t { End, Edit };

// One queued answer of the headless backend: a button, or the text entered into an
// input dialog.
struct BoxReply {
  BoxReply(BoxAnswer button = BoxAnswer::Ok) : answer(button) {}  // NOLINT: answers convert
  static BoxReply entered(std::string text) {
    BoxReply reply;
    reply.text = std::move(text);
    return reply;
  }
  BoxAnswer answer;
  std::optional<std::string> text;  // UTF-8
};

// A one-line text entry with a single OK button, drawn in the game window.
struct InputDialogRequest {
  std::string caption;    // UTF-8
  std::string prompt;     // UTF-8
  std::string text;       // pre-filled entry, UTF-8
  int maxCharacters = 0;  // 0: no limit
};

struct ErrorDialogRequest {
  std::string caption;       // UTF-8
  std::string text;          // UTF-8, line breaks as "\r\n"
  bool showEdit = false;     // outside debug mode the Edit button is absent
  bool editEnabled = false;  // Edit usable (a script location is known)
};

enum class ScaleFilter : uint8_t { Nearest, Bilinear };

struct WindowConfig {
  std::string title;  // UTF-8
  int width = 640;    // client size
  int height = 480;
  int x = -1, y = -1;  // -1: centred
  bool visible = true;
  bool resizable = false;
  bool borderless = false;
  // The window's class name where the desktop keeps one per window (the headless
  // backend records it; SDL 2 sets the X11 class once per process, so it is unused).
  std::string className = {};
};

struct DisplayMode {
  int width = 0, height = 0, bitsPerPixel = 32, refreshRate = 60;
  bool operator==(const DisplayMode&) const = default;
};

// Stacking requests. A desktop that can only raise windows and keep them above others
// (SDL: SDL_RaiseWindow, SDL_SetWindowAlwaysOnTop) gives the closest it can:
// Bottom drops the always-on-top state without lowering the window, and BehindMain
// raises the window and then the main window over it.
enum class ZOrder : uint8_t { Top = 0, Topmost = 1, Bottom = 2, BehindMain = 3 };

// Whether a client point starts a window move (the drag test of setDragTest).
using DragTest = std::function<bool(int x, int y)>;

// A top-level window. The engine keeps its own record of what the window shows;
// this object only owns the system window.
class Window {
 public:
  virtual ~Window() = default;
  virtual void setTitle(std::string_view utf8) = 0;
  virtual void setClientSize(int width, int height) = 0;
  virtual void clientSize(int& width, int& height) const = 0;
  virtual void setPosition(int x, int y) = 0;
  virtual void position(int& x, int& y) const = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool visible() const = 0;
  virtual void setResizable(bool resizable) = 0;
  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void restore() = 0;
  virtual void raise() = 0;
  // Full screen at the given display mode size (0 x 0: the desktop's size).
  virtual bool setFullscreen(bool on, int width = 0, int height = 0) = 0;
  virtual bool fullscreen() const = 0;
  // Shows a picture: the dirty rectangle of the picture is refreshed, then the whole
  // picture is drawn scaled into the destination rectangle of the client area (the
  // rest of the client area is black). An empty destination means the whole client.
  virtual bool present(const PictureView& picture, const Rect& dirty, const Rect& destination,
                       ScaleFilter filter) = 0;
  // The mouse position in client coordinates (also outside the client area where the
  // desktop tells), and moving the system cursor to a client point.
  virtual void mousePosition(int& x, int& y) const { x = y = 0; }
  virtual void warpMouse(int, int) {}

  // State the window commands read and change.
  virtual bool minimized() const = 0;
  virtual bool maximized() const = 0;
  // The widths of the frame around the client area (0 for a borderless window).
  virtual void frameExtents(int& left, int& top, int& right, int& bottom) const = 0;
  // Opacity 0.0 (invisible) ... 1.0; false when the desktop cannot do it.
  virtual bool setOpacity(float opacity) = 0;
  virtual void setZOrder(ZOrder order, Window* mainWindow) = 0;
  // Draws attention to the window: count and flags as the system's flash call takes
  // them (flags 0 stops; bits 4 and 8 keep flashing until the window is focused).
  virtual void flash(int count, int flags) = 0;
  // The maximise box. SDL has no control over it: its windows keep what the desktop
  // gives them (the headless backend records the request).
  virtual void setMaximizable(bool on) = 0;
  // The window's icon from a picture (B, G, R, A); false when it cannot be made.
  virtual bool setIcon(const PictureView& picture) = 0;
  // A left click at a client point for which `test` answers true moves the window as
  // if its caption was dragged (SDL: a hit test answering "draggable"). An empty test
  // removes it. The test runs on the main thread while events are pumped.
  virtual void setDragTest(DragTest test) = 0;

  // The menu bar (menu 0 of `table`; nullptr removes it). Windowed, it runs along the
  // top of the window and the client area lies below it, as a native menu bar takes
  // its room. In full screen it shows only while showMenuBarOverlay(true) lays it over
  // the picture. Choosing an item sends a MenuCommand event.
  virtual void setMenuBar(const MenuTable* table) { (void)table; }
  virtual int menuBarHeight() const { return 0; }
  virtual void showMenuBarOverlay(bool shown) { (void)shown; }

  // The monitor that holds the window: its bounds on the desktop, the area not
  // covered by panels, its current mode and every mode it offers.
  virtual Rect displayBounds() const = 0;
  virtual Rect workArea() const = 0;
  virtual DisplayMode displayMode() const = 0;
  virtual std::vector<DisplayMode> displayModes() const = 0;
};

// A held single-instance lock; releasing happens when the object is destroyed.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

// A program started by startProcess. Destroying the object neither waits for nor
// ends the program; it is reaped in the background once it has ended.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // True while the program has not ended (does not block).
  virtual bool running() = 0;
  // Blocks until the program ends; its exit status (128 + signal when killed).
  virtual int wait() = 0;
};

// Keyboard state in the numbering scripts use: entry k is the Windows virtual-key
// number k, bit 7 set while pressed. Mouse buttons appear as 1 (left), 2 (right),
// 4 (middle), 5 and 6 (extra buttons); Shift, Ctrl and Alt as both the generic key
// (16, 17, 18) and the left/right key (160 ... 165).
using KeyboardState = std::array<uint8_t, 256>;

// One joystick as the scripts see it: two axes 0 ... 65535 whose centre is exactly
// 32767, and up to 32 buttons (bit n = button n + 1).
struct JoystickReading {
  static constexpr uint32_t kCentre = 32767;
  static constexpr uint32_t kMaximum = 65535;
  uint32_t x = kCentre;
  uint32_t y = kCentre;
  uint32_t buttons = 0;
};
constexpr int kMaxJoysticks = 16;

// Physical memory of the machine.
struct MemoryStatus {
  uint64_t totalBytes = 0;
  uint64_t availableBytes = 0;
  uint32_t loadPercent = 0;  // 0 ... 100: the share in use
};

// Shapes of the system cursor; the value is the cursor command's shape number
// (1 text beam ... 13 help), 0 the standard arrow.
enum class SystemCursor : uint8_t {
  Arrow,
  TextBeam,
  Wait,
  Cross,
  UpArrow,
  SizeNwse,
  SizeNesw,
  SizeWe,
  SizeNs,
  Move,
  No,
  Hand,
  ArrowWait,
  Help
};

// Sound output. The device pulls interleaved signed 16-bit stereo frames from the
// engine's mixer: SDL on its own audio thread in blocks of at most 1,024 frames, the
// headless backend on the main thread whenever its virtual clock moves (and writes
// them to the WAV file of HeadlessOptions::audioOut). Closing (destroying) the device
// waits for a pull in progress, so the mixer may go right after it.
using AudioPull = std::function<void(int16_t* frames, size_t count)>;

// Why a device could not be opened, in the classes the engine tells the user about.
enum class AudioOpenStatus : uint8_t {
  Opened,
  NoDriver,
  InUse,
  OutOfMemory,
  InvalidArgument,
  Failed
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Frames per second of the stream the device pulls.
  virtual uint32_t rate() const = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual bool headless() const = 0;

  // Windows and events. Window numbers in events are those given at creation.
  virtual std::unique_ptr<Window> createWindow(int number, const WindowConfig& config) = 0;
  virtual bool pollEvent(Event& event) = 0;
  // Asks an earlier copy of this program (holding the named lock) to bring its
  // window forward; false when there is no such copy listening.
  virtual bool activateOtherInstance(std::string_view lockName) = 0;

  // Time: a monotonic millisecond clock that wraps at 2^32, and a sleep that
  // advances the headless backend's virtual clock.
  virtual uint32_t ticks() = 0;
  virtual void sleep(uint32_t milliseconds) = 0;

  // Boxes and dialogs (modal; frames do not run while they are open).
  // defaultButton 1 ... 3 is the button Enter presses (others: the first).
  virtual BoxAnswer showMessageBox(std::string_view captionUtf8, std::string_view textUtf8,
                                   BoxButtons buttons, BoxIcon icon, int defaultButton = 1) = 0;
  // Modal text entry answered with OK: the entered text (UTF-8). It cannot be
  // cancelled; the cursor is shown while it is open.
  virtual std::string showInputDialog(const InputDialogRequest& request) { return request.text; }
  virtual ErrorDialogChoice showErrorDialog(const ErrorDialogRequest& request) = 0;
  // Opens menu `menu` of `table` at a client point of window `window` over the last
  // presented picture and returns once the user chose an item (its command) or
  // dismissed the menu (0). Frames do not run meanwhile; sound plays on.
  virtual uint32_t showPopupMenu(int window, const MenuTable& table, int menu, int x, int y) {
    (void)window, (void)table, (void)menu, (void)x, (void)y;
    return 0;
  }
  // The notification-area icon; nullptr when the platform has none at all.
  virtual TrayIcon* trayIcon() { return nullptr; }

  // Clipboard text (UTF-8).
  virtual std::optional<std::string> clipboardText() = 0;
  virtual bool setClipboardText(std::string_view utf8) = 0;

  virtual void showCursor(bool show) = 0;
  // Whether the desktop's screen saver may start while the player runs (it may
  // unless the scripts forbid it).
  virtual void allowScreenSaver(bool) {}

  // Frame-thread mode. Frames (scripts, windows, drawing, boxes) then run on a thread
  // of their own while the main thread handles events, the two strictly taking turns.
  // prepareFrameThread() is called on the main thread before any window is made:
  // SDL then gives its windows renderers that any one thread at a time may use.
  // adoptFrameThread() is called by the frame thread as it starts: the headless
  // backend's virtual clock then moves with that thread's sleeps instead of the
  // main thread's.
  virtual void prepareFrameThread() {}
  virtual void adoptFrameThread() {}
  virtual void setSystemCursor(SystemCursor) {}
  // A cursor made from a picture (B, G, R, A); false when it cannot be made, in which
  // case the cursor is unchanged.
  virtual bool setPictureCursor(const PictureView&, int /*hotX*/, int /*hotY*/) { return false; }

  // The keyboard and mouse-button state as of the last pollEvent, and forgetting it
  // (every key reads as up until pressed again).
  virtual void keyboardState(KeyboardState& state) { state.fill(0); }
  virtual void resetKeyboardState() {}

  // Joysticks and game controllers. Devices keep their number (0 ... 15) while they
  // stay plugged in; a new one takes the lowest free number. joystickCount() is one
  // more than the highest number in use (0: none); the first call opens the devices.
  virtual int joystickCount() { return 0; }
  // False when no device has that number (or it could not be read).
  virtual bool readJoystick(int /*device*/, JoystickReading& reading) {
    reading = JoystickReading{};
    return false;
  }

  virtual MemoryStatus memoryStatus() { return {}; }

  // Single-instance locks: nullptr when another process holds the lock (or it
  // cannot be created).
  virtual std::unique_ptr<InstanceLock> tryLock(std::string_view name) = 0;

  // Paths (native, UTF-8).
  virtual std::string executablePath() = 0;
  virtual std::string appDataDirectory() = 0;
  virtual std::string documentsDirectory() = 0;

  // Starts a program with an argument vector (never through a shell); returns false
  // when it could not be started. Does not wait.
  // A program without "/" is searched in PATH. arguments excludes the program itself.
  virtual bool spawn(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingDirectory = {}) = 0;
  // The same, keeping a handle to see whether it ended and to wait for it; nullptr
  // when it could not be started.
  virtual std::unique_ptr<ChildProcess> startProcess(const std::string& program,
                                                     const std::vector<std::string>& arguments,
                                                     const std::string& workingDirectory = {}) {
    (void)program, (void)arguments, (void)workingDirectory;
    return nullptr;
  }
  // Opens a file or address with the desktop's associated program (xdg-open).
  virtual bool openWithDesktop(const std::string&) { return false; }

  // The sound device, pulling from `pull` until it is destroyed; nullptr with the
  // reason when there is none. One device at a time.
  virtual std::unique_ptr<AudioDevice> openAudio(AudioPull pull, AudioOpenStatus& status) {
    (void)pull;
    status = AudioOpenStatus::NoDriver;
    return nullptr;
  }

  // System facts.
  virtual int processorCount() = 0;
  virtual DisplayMode desktopMode() = 0;
  virtual std::vector<DisplayMode> displayModes() = 0;
};

std::unique_ptr<Platform> createSdlPlatform();
// The headless backend and its test controls: platform/headless/Headless.h.

}  // namespace vx::platform
