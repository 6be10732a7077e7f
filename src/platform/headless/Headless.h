// The headless backend as the runner and the tests see it: how to make one, its
// options, and the controls a desktop does not have (queued input and answers, the
// virtual clock, what each window shows). Only headless runs and tests include this;
// the engine itself knows only the Platform interface.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform {

// Folders the headless backend reports instead of the real ones (empty: the real one).
struct HeadlessPaths {
  std::string executable;
  std::string appData;
  std::string documents;
};

struct HeadlessOptions {
  uint32_t startTicks = 0;
  HeadlessPaths paths;
  // Answers for message boxes and input dialogs, in order; when empty, boxes take
  // their default button and input dialogs their pre-filled text.
  std::vector<BoxReply> boxAnswers;
  ErrorDialogChoice errorDialogAnswer = ErrorDialogChoice::End;
  // Where boxes are written (UTF-8); nullptr: standard error.
  std::function<void(std::string_view)> boxLog;
  int processorCount = 2;
  DisplayMode desktop{1920, 1080, 32, 60};
  // The display modes the monitor offers; empty: the desktop's own mode plus the
  // standard sizes 640x480 ... 1920x1080 that fit on it.
  std::vector<DisplayMode> displayModes;
  // The area of the desktop not covered by panels; empty: the whole desktop.
  Rect workArea;
  // The frame a captioned window gets around its client area (left, top, right, bottom).
  std::array<int, 4> frame{0, 0, 0, 0};
  // The system refuses every switch to a listed display mode (as a driver may).
  bool refuseModeSwitch = false;
  // The sound device: absent (as on a machine without sound), and where its output
  // goes as a 16-bit stereo WAV file (empty: nowhere).
  bool noAudioDevice = false;
  std::string audioOut;
  uint32_t audioRate = 44100;
};

// What a headless window shows of itself, for assertions.
struct HeadlessWindowState {
  std::string title;
  std::string className = {};
  int x = 0, y = 0, width = 0, height = 0;  // client position and size
  bool visible = false, resizable = false, maximizable = true;
  bool minimized = false, maximized = false, fullscreen = false;
  DisplayMode fullscreenMode;  // the mode switched to (0 x 0: the desktop's)
  float opacity = 1.0f;
  bool topmost = false;
  int flashCount = 0;  // flash requests so far
  int lastFlashFlags = 0;
  int iconWidth = 0, iconHeight = 0;
  int dragStarts = 0;  // moves started by the drag test
  bool hasDragTest = false;
  std::vector<std::string> menuBar;  // labels of the menu bar's items (none: no bar)
  bool menuBarOverlay = false;       // the full-screen menu bar is laid over the picture
  int presentCount = 0;              // pictures presented so far
  int64_t uploadedPixels = 0;        // pixels copied from presented pictures so far
};

// The headless notification-area icon, for assertions.
struct HeadlessTrayState {
  bool shown = false;
  int adds = 0, changes = 0, removals = 0;  // requests so far
  std::string tip;                          // UTF-8
  int iconWidth = 0, iconHeight = 0;        // 0 x 0: the program's own icon
  std::vector<std::string> menu;            // labels of the icon's menu (the set's items)
};

// A pop-up menu the headless backend opened: where, what it offered, what was chosen.
struct HeadlessPopupRecord {
  int window = 0, x = 0, y = 0;
  std::vector<std::string> labels;  // the menu's items ("" for a separator)
  uint32_t chosen = 0;              // 0: nothing
};

// The headless backend's extra controls, used by the runner and by tests.
class HeadlessControl {
 public:
  virtual ~HeadlessControl() = default;
  // Events queued for delivery by pollEvent (the input script feeds this each frame).
  virtual void queueEvent(const Event& event) = 0;
  // Appends an answer for a later box or input dialog.
  virtual void queueAnswer(const BoxReply& reply) = 0;
  // Advances the virtual clock without sleeping (time spent working).
  virtual void advance(uint32_t milliseconds) = 0;
  // The last picture presented in a window (scaled as shown), B, G, R, A.
  virtual bool lastPresented(int window, std::vector<uint8_t>& pixels, int& width, int& height) = 0;
  // Box texts shown so far (UTF-8), for assertions.
  virtual const std::vector<std::string>& boxesShown() const = 0;
  // The cursor's visibility as last set through showCursor.
  virtual bool cursorVisible() const = 0;
  // Whether the screen saver may start, as last set through allowScreenSaver.
  virtual bool screenSaverAllowed() const = 0;
  // Replaces the folders the backend reports (tests of path-dependent behaviour).
  virtual void setPaths(const HeadlessPaths& paths) = 0;
  // A live window's state (false when window `number` does not exist).
  virtual bool windowState(int number, HeadlessWindowState& state) const = 0;
  // Window numbers front to back.
  virtual std::vector<int> zOrder() const = 0;
  // The monitor's current mode (changes while a window is full screen in a mode).
  virtual DisplayMode currentDisplayMode() const = 0;
  // Whether a left click at the client point would start a window move.
  virtual bool dragTest(int number, int x, int y) const = 0;
  // The notification-area icon and the pop-up menus opened so far.
  virtual HeadlessTrayState trayState() const = 0;
  // Whether a tray host takes the icon (as on a desktop without a tray when false).
  virtual void setTrayHost(bool present) = 0;
  virtual const std::vector<HeadlessPopupRecord>& popupsOpened() const = 0;
};

std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessOptions& options = {});
// The control interface of a platform made by createHeadlessPlatform (nullptr otherwise).
HeadlessControl* headlessControl(Platform& platform);

}  // namespace vx::platform
