/*
 * Turns one SDL event at a time into the engine's Event, resolving SDL window ids to the engine's
 * window numbers through SdlShared. Two pieces of state carry over between calls.
 * SdlShared::windowMoveHeld is set when a hit test starts a desktop window drag and is cleared by
 * the next mouse motion or button. The DropCollector gathers the files between a drop's begin and
 * complete events, so the engine sees one DropFile event per drop.
 */
#include "platform/sdl/SdlEvents.h"

#include <filesystem>
#include <string>

#include "platform/VirtualKeys.h"
#include "platform/sdl/SdlKeyMap.h"

namespace vx::platform::sdl {
namespace {

SdlWindow* windowOf(SdlShared& shared, Uint32 id) {
  auto it = shared.byId.find(id);
  return it == shared.byId.end() ? nullptr : it->second;
}

// Returns false for window events the engine does not handle; the window number is already filled
// in by then.
bool translateWindowEvent(const SDL_WindowEvent& w, SdlWindow& window, SdlShared& shared,
                          Event& event) {
  event.window = window.number();
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      event.type = EventType::WindowResized;
      event.width = w.data1;
      event.height = w.data2;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      event.type = EventType::WindowMoved;
      event.x = w.data1;
      event.y = w.data2;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      event.type = EventType::WindowFocusGained;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      event.type = EventType::WindowFocusLost;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      event.type = EventType::WindowMinimized;
      return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
      event.type = EventType::WindowMaximized;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      event.type = EventType::WindowRestored;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      event.type = EventType::WindowExposed;
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      event.type = EventType::WindowClose;
      return true;
    // Sent when a hit test answered other than "normal": ours only answers "draggable".
    case SDL_WINDOWEVENT_HIT_TEST:
      event.type = EventType::WindowDragStarted;
      shared.windowMoveHeld = true;
      return true;
    default:
      return false;
  }
}

// -1 when the id names no known window, the same number Quit and joystick events carry.
int windowNumber(SdlShared& shared, Uint32 id) {
  SdlWindow* window = windowOf(shared, id);
  return window ? window->number() : -1;
}

}  // namespace

bool translateEvent(const SDL_Event& e, SdlShared& shared, DropCollector& drops, Event& event) {
  // Starts from a blank event so no field from an earlier translation leaks into this one.
  event = Event{};
  switch (e.type) {
    case SDL_QUIT:
      event.type = EventType::Quit;
      event.window = -1;
      return true;
    case SDL_WINDOWEVENT: {
      SdlWindow* window = windowOf(shared, e.window.windowID);
      return window && translateWindowEvent(e.window, *window, shared, event);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int key = virtualKeyFromScancode(e.key.keysym.scancode);
      // A scancode with no virtual key maps to 0 and the event is dropped.
      if (key == 0) return false;
      // Like the system's key messages, key events name Shift, Ctrl and Alt
      // generically; the left/right keys are in keyboardState.
      if (int generic = vk::genericModifier(key)) key = generic;
      event.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
      event.window = windowNumber(shared, e.key.windowID);
      event.key = key;
      event.repeat = e.key.repeat != 0;
      return true;
    }
    case SDL_TEXTINPUT:
      event.type = EventType::TextInput;
      event.window = windowNumber(shared, e.text.windowID);
      event.text = e.text.text;
      return true;
    case SDL_MOUSEMOTION: {
      event.type = EventType::MouseMove;
      event.window = windowNumber(shared, e.motion.windowID);
      event.x = e.motion.x;
      event.y = e.motion.y;
      if (SdlWindow* window = windowOf(shared, e.motion.windowID))
        window->noteMouse(event.x, event.y);
      // The desktop moves the window with the pointer grabbed; the first motion the
      // window sees again means the move ended (the position is polled anyway).
      if (shared.windowMoveHeld) {
        // This motion is reported as CaptionReleased instead of MouseMove, and only once per drag.
        shared.windowMoveHeld = false;
        event.type = EventType::CaptionReleased;
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A button press or release also ends any drag that was in progress.
      shared.windowMoveHeld = false;
      event.type =
          e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseButtonDown : EventType::MouseButtonUp;
      event.window = windowNumber(shared, e.button.windowID);
      event.button = e.button.button;  // SDL numbers buttons as we do: 1 left ... 5 X2
      // SDL counts 3, 4, ... for fast repeated clicks; the system alternates single
      // and double clicks.
      event.clicks = e.button.clicks % 2 == 0 ? 2 : 1;
      event.x = e.button.x;
      event.y = e.button.y;
      // Buttons outside 1 to 5 are dropped after the fields are filled.
      return event.button >= 1 && event.button <= 5;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      // With a flipped wheel SDL reports y inverted, so the sign is turned back: y = 2 flipped
      // becomes -2 notches.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Horizontal-only scrolling leaves y at 0 and is not reported.
      if (notches == 0) return false;
      event.type = EventType::MouseWheel;
      event.window = windowNumber(shared, e.wheel.windowID);
      event.wheel = notches;
      return true;
    }
    case SDL_DROPBEGIN:
      // Begin only primes the collector; nothing is reported until the complete event.
      drops.open = true;
      drops.pending = Event{};
      drops.pending.type = EventType::DropFile;
      drops.pending.window = windowNumber(shared, e.drop.windowID);
      return false;
    case SDL_DROPFILE: {
      if (!e.drop.file) return false;
      std::string path = e.drop.file;
      std::error_code error;
      // A folder gets a trailing slash so the engine can tell it from a file: /data/maps becomes
      // /data/maps/. If the check fails, the error code is set and the path is kept as it is.
      if (std::filesystem::is_directory(path, error) && !path.empty() && path.back() != '/')
        path += '/';
      if (drops.open) {
        drops.pending.files.push_back(std::move(path));
        return false;
      }
      // A driver without begin/complete events: each file is a drop of its own.
      event.type = EventType::DropFile;
      event.window = windowNumber(shared, e.drop.windowID);
      event.text = path;
      event.files.push_back(std::move(path));
      return true;
    }
    case SDL_DROPCOMPLETE:
      // A complete without a begin, or one with no files collected, produces nothing.
      if (!drops.open) return false;
      drops.open = false;
      if (drops.pending.files.empty()) return false;
      event = std::move(drops.pending);
      // The first file also goes in text, matching single-file drops.
      event.text = event.files.front();
      // The moved-from pending event is reset so the next drop starts empty.
      drops.pending = Event{};
      return true;
    case SDL_FINGERDOWN: {
      SdlWindow* window = windowOf(shared, e.tfinger.windowID);
      if (!window) return false;
      int width = 0, height = 0;
      // Touch points are scaled by the client size: x = 0.25 in an 800-pixel-wide window gives
      // 200.
      window->clientSize(width, height);
      event.type = EventType::Touch;
      event.window = window->number();
      // SDL gives the point as a fraction of the window.
      event.x = int(e.tfinger.x * float(width));
      event.y = int(e.tfinger.y * float(height));
      window->noteMouse(event.x, event.y);
      return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      event.type =
          e.type == SDL_JOYDEVICEADDED ? EventType::JoystickAdded : EventType::JoystickRemoved;
      event.window = -1;
      // For added devices SDL's which is a device index, and for removed ones an instance id: the
      // two values SdlJoysticks::added and removed take.
      event.key = e.jdevice.which;
      return true;
    default:
      return false;
  }
}

}  // namespace vx::platform::sdl
