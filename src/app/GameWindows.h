// The four game windows (window 0 is the main window): what each shows and how it
// behaves, kept apart from the system window that the platform layer owns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DisplayFit.h"
#include "graphics/Presenter.h"
#include "platform/Platform.h"

namespace vx {

class Engine;

// Window events the scripts read on the next frame.
struct WindowScriptEvents {
  int64_t lastMenuCommand = 0;  // scripts may store any 64-bit value
  int minimiseRequest = 0;      // window number + 1
  int maximiseRequest = 0;      // window number + 1
  int closeRequest = 0;         // window number + 1
  int captionDoubleClick = 0;
  // The file list: the files of the last drop (the listing commands also fill it).
  // CP932 full paths, folders end in "\"; scripts may shorten the visible count.
  std::vector<std::string> fileList;
  int64_t fileListCount = 0;
};

struct GameWindow {
  enum class CloseMode : uint8_t { ReportOnly = 0, Confirm = 1, Close = 2, CloseKeepRunning = 3 };

  int number = 0;
  int x = 0, y = 0;
  int logicalWidth = 640, logicalHeight = 480;
  int alpha = 256;
  bool shown = true;
  CloseMode closeMode = CloseMode::Confirm;
  bool maximiseAllowed = false;
  bool minimiseAllowed = true;
  std::string title = " ";  // CP932
  bool active = false;
  int existence = -1;  // -1 closed or never created, 1 created
  std::unique_ptr<platform::Window> handle;
  std::string menuPath;  // CP932; kept (menus are attached by the menu subsystem)
  // Full path of the layer whose opaque pixels drag the window; empty: none.
  std::string dragLayer;
  // Set while the engine itself minimises or maximises the window, so that the
  // desktop's report of it is not taken for a user request.
  bool ownMinimise = false;
  bool ownMaximise = false;

  // What the window shows: a layer set (window 0: "W0"), composed each frame and
  // turned by the presenter into a picture of the display size, placed at `fit`.
  ObjectNode* displaySet = nullptr;
  DisplayFit fit;
  Presenter presenter;
};

class GameWindows {
 public:
  static constexpr int kCount = 4;

  GameWindows() {
    for (int i = 0; i < kCount; ++i) windows_[i].number = i;
  }

  GameWindow& operator[](int i) { return windows_[i]; }
  const GameWindow& operator[](int i) const { return windows_[i]; }
  GameWindow& main() { return windows_[0]; }

  // Subscribes the windows to removals from the layer tree: a window whose display
  // set leaves the tree displays nothing afterwards. The engine does this once.
  void watchLayerTree(ObjectTree& layers);

  WindowScriptEvents events;

  // Display state of window 0.
  bool fullscreen = false;
  bool maximised = false;
  bool resizable = false;  // the sizing border of the windowed main window
  // The scripts forbid the desktop's screen saver (system settings).
  bool screenSaverForbidden = false;
  // The monitor size while full screen: the target the picture is fitted to.
  int fullscreenWidth = 0, fullscreenHeight = 0;
  // Saved when entering full screen or maximising, restored when leaving.
  struct Saved {
    int gameWidth = 0, gameHeight = 0;
    int displayWidth = 0, displayHeight = 0;
    int x = 0, y = 0;
  } saved;
  // Instance key A: sub-window n is of class "<key>_sub_<n>".
  std::string classNameBase = "vextal";

 private:
  void forgetSubtree(ObjectNode& top);

  std::array<GameWindow, kCount> windows_;
};

// Creates window 0 at its logical size; false when the system refuses.
bool createMainWindow(Engine& engine, bool visible);
// Creates sub-window n (1 ... 3) at 0,0 with its logical size, shown at once;
// false when the system refuses.
bool createSubWindow(Engine& engine, int number);
// Resizes an existing window's client area for a new logical or displayed size:
// window 0 keeps the game's aspect ratio within the desktop.
void resizeClient(Engine& engine, GameWindow& window, int width, int height);
// Makes `set` (a layer set, or nullptr) the window's display set and asks for a full
// redraw.
void setDisplaySet(Engine& engine, GameWindow& window, ObjectNode* set);
// Marks the window's display set for a full redraw at the next frame.
void redrawWindow(GameWindow& window);

// The system Close command on window n, by its close mode; byProgram closes at once.
void closeWindow(Engine& engine, int number, bool byProgram);

// Recomputes where and how large the window's picture is shown in its client area
// (after creation, a resize, full screen); false after a fatal message.
bool updateDisplayFit(Engine& engine, GameWindow& window);

// Composes every shown window's display set (step 7 of a frame); false after a
// fatal message.
bool composeWindows(Engine& engine);
// Presents every shown window (step 12 of a frame); false when presenting failed.
bool presentWindows(Engine& engine);

// Applies one platform event to the window records (focus, close, drops...).
void handleWindowEvent(Engine& engine, const platform::Event& event);

}  // namespace vx
