// An SDL window with a renderer and a streaming texture that holds the engine's
// picture; presenting uploads the dirty rectangle and lets the renderer scale.
#pragma once

#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL surface over the picture's own pixels (not copied: the picture must outlive
// it); none when the picture is empty or its rows are too short.
SurfacePointer surfaceOver(const PictureView& picture);

class SdlWindow;

// Shared by the platform and its windows: which SDL window is which engine window.
struct SdlShared {
  std::map<uint32_t, SdlWindow*> byId;
  // Cleared when the platform shuts SDL video down; a window destroyed later (the
  // engine should not do that, but may while unwinding) then leaves SDL alone.
  bool videoRunning = true;
  // Frames run on their own thread: renderers without a graphics context bound to
  // the thread that made them.
  bool threadFreeRenderers = false;
  // A move started through the drag test is under way (no mouse event seen since).
  bool windowMoveHeld = false;
};

class SdlWindow final : public Window {
 public:
  static std::unique_ptr<SdlWindow> create(int number, const WindowConfig& config,
                                           std::shared_ptr<SdlShared> shared);
  ~SdlWindow() override;

  void setTitle(std::string_view utf8) override;
  void setClientSize(int width, int height) override;
  void clientSize(int& width, int& height) const override;
  void setPosition(int x, int y) override;
  void position(int& x, int& y) const override;
  void setVisible(bool visible) override;
  bool visible() const override;
  void setResizable(bool resizable) override;
  void minimize() override;
  void maximize() override;
  void restore() override;
  void raise() override;
  bool setFullscreen(bool on, int width, int height) override;
  bool fullscreen() const override;
  bool present(const PictureView& picture, const Rect& dirty, const Rect& destination,
               ScaleFilter filter) override;
  void mousePosition(int& x, int& y) const override;
  void warpMouse(int x, int y) override;
  bool minimized() const override;
  bool maximized() const override;
  void frameExtents(int& left, int& top, int& right, int& bottom) const override;
  bool setOpacity(float opacity) override;
  void setZOrder(ZOrder order, Window* mainWindow) override;
  void flash(int count, int flags) override;
  void setMaximizable(bool) override {}
  bool setIcon(const PictureView& picture) override;
  void setDragTest(DragTest test) override;
  Rect displayBounds() const override;
  Rect workArea() const override;
  DisplayMode displayMode() const override;
  std::vector<DisplayMode> displayModes() const override;

  int number() const { return number_; }
  SDL_Window* handle() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Draws the last presented picture again (black before the first) without showing
  // it, so that something can be drawn over it before the renderer presents.
  bool redraw();
  void noteMouse(int x, int y) { mouseX_ = x, mouseY_ = y; }
  bool readBack(std::vector<uint8_t>& pixels, int& width, int& height);
  // Whether the input dialog is up in this window with its edit line taking typing (a
  // test that types into it from another thread waits for this).
  void setDialogOpen(bool open) { dialogOpen_.store(open); }
  bool dialogOpen() const { return dialogOpen_.load(); }

 private:
  SdlWindow(int number, SDL_Window* window, SDL_Renderer* renderer,
            std::shared_ptr<SdlShared> shared);
  bool draw();
  int displayIndex() const;
  static SDL_HitTestResult hitTest(SDL_Window* window, const SDL_Point* point, void* self);

  int number_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::shared_ptr<SdlShared> shared_;
  // What the last present drew, so that a test read-back can draw it again.
  Rect destination_;
  ScaleFilter filter_ = ScaleFilter::Nearest;
  bool presented_ = false;
  int mouseX_ = 0, mouseY_ = 0;
  DragTest dragTest_;
  std::atomic<bool> dialogOpen_{false};
};

DisplayMode toDisplayMode(const SDL_DisplayMode& mode);

}  // namespace vx::platform::sdl
