/*
 * Wraps one SDL window and its renderer as the engine's Window. create picks the window flags and
 * a renderer, the constructor enters the window in the shared id map that the platform walks to
 * find dialog owners and pop-up windows, and the destructor takes it out. present uploads a
 * picture's dirty part into a streaming texture sized to the picture and shows it through draw.
 * redraw and readBack reuse the kept texture, destination and filter. Most other methods pass
 * straight to SDL's window and display calls, and free functions wrap pictures as surfaces,
 * convert display modes and give tests access.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/PictureScaler.h"
#include "platform/sdl/SdlTestHooks.h"

namespace vx::platform::sdl {

std::unique_ptr<SdlWindow> SdlWindow::create(int number, const WindowConfig& config,
                                             std::shared_ptr<SdlShared> shared) {
  Uint32 flags = config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.borderless) flags |= SDL_WINDOW_BORDERLESS;
  // Only -1 means centred; any other value, negative ones included, is used as given.
  int x = config.x == -1 ? int(SDL_WINDOWPOS_CENTERED) : config.x;
  int y = config.y == -1 ? int(SDL_WINDOWPOS_CENTERED) : config.y;
  std::string title = config.title;
  // Sizes are raised to at least 1, since SDL wants a positive width and height.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, std::max(config.width, 1),
                                        std::max(config.height, 1), flags);
  if (!window) return nullptr;
  // The engine paces its own frames, so no vertical sync; fall back to the software
  // renderer where there is no usable graphics driver. An accelerated renderer's
  // context stays bound to the thread that made it, so frames on a thread of their
  // own draw through the software renderer.
  SDL_Renderer* renderer = shared->threadFreeRenderers
                               ? nullptr
                               : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  // Also reached when the accelerated renderer could not be made on the frame-calling thread.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(number, window, renderer, std::move(shared)));
}

SdlWindow::SdlWindow(int number, SDL_Window* window, SDL_Renderer* renderer,
                     std::shared_ptr<SdlShared> shared)
    : number_(number), window_(window), renderer_(renderer), shared_(std::move(shared)) {
  // Registered under SDL's window id. The destructor erases the same key, so the map holds only
  // live windows.
  shared_->byId[SDL_GetWindowID(window_)] = this;
}

SdlWindow::~SdlWindow() {
  // The platform clears videoRunning just before it quits SDL's video subsystem. After that no SDL
  // call is made here, and the map entry is left alone.
  if (!shared_->videoRunning) return;
  // The hit test is removed before the window goes, because SDL holds this object as its callback
  // argument.
  if (dragTest_) SDL_SetWindowHitTest(window_, nullptr, nullptr);
  shared_->byId.erase(SDL_GetWindowID(window_));
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::setTitle(std::string_view utf8) {
  SDL_SetWindowTitle(window_, std::string(utf8).c_str());
}
void SdlWindow::setClientSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}
void SdlWindow::clientSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}
void SdlWindow::setPosition(int x, int y) {
  SDL_SetWindowPosition(window_, x, y);
}
void SdlWindow::position(int& x, int& y) const {
  SDL_GetWindowPosition(window_, &x, &y);
}
void SdlWindow::setVisible(bool visible) {
  if (visible)
    SDL_ShowWindow(window_);
  else
    SDL_HideWindow(window_);
}
bool SdlWindow::visible() const {
  Uint32 flags = SDL_GetWindowFlags(window_);
  // Both flags are checked, so a window counts as visible only when it is shown and not hidden.
  return (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
}
void SdlWindow::setResizable(bool resizable) {
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}
void SdlWindow::minimize() {
  SDL_MinimizeWindow(window_);
}
void SdlWindow::maximize() {
  SDL_MaximizeWindow(window_);
}
void SdlWindow::restore() {
  SDL_RestoreWindow(window_);
}
void SdlWindow::raise() {
  // Showing first means raise also brings up a hidden window.
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

bool SdlWindow::setFullscreen(bool on, int width, int height) {
  if (!on) return SDL_SetWindowFullscreen(window_, 0) == 0;
  // Without a size, fullscreen covers the desktop at its current mode, with no mode change.
  if (width <= 0 || height <= 0)
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  // A real mode change: only to a mode the display lists with exactly this size,
  // preferring the desktop's pixel format.
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(display, &desktop);
  SDL_DisplayMode chosen{};
  bool found = false;
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height) continue;
    // The first exact-size match is taken, then replaced once by a match in the desktop's format.
    // Example: 1024x768 is listed at 16 then 32 bits and the desktop is 32 bits; the 32-bit mode
    // is chosen, and later matches no longer replace it.
    if (!found || (mode.format == desktop.format && chosen.format != desktop.format)) chosen = mode;
    found = true;
  }
  if (!found) return false;
  // The mode is set first, so that switching to fullscreen uses it.
  if (SDL_SetWindowDisplayMode(window_, &chosen) != 0) return false;
  return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::present(const PictureView& picture, const Rect& dirty, const Rect& destination,
                        ScaleFilter filter) {
  // Rejects a missing or empty picture, and a pitch too small for 4 bytes per pixel.
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      picture.pitch < picture.width * 4)
    return false;
  Rect upload = clipRect(dirty, picture.width, picture.height);
  // A new picture size needs a new texture. Its content is undefined, so the whole picture is
  // uploaded rather than the dirty part.
  if (!texture_ || textureWidth_ != picture.width || textureHeight_ != picture.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    // ARGB8888 is B, G, R, A in memory on a little-endian machine: the engine's order.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 picture.width, picture.height);
    if (!texture_) return false;
    // No blending, so the picture's alpha never mixes with the black clear beneath it.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = picture.width;
    textureHeight_ = picture.height;
    upload = Rect{0, 0, picture.width, picture.height};
  }
  if (!upload.empty()) {
    SDL_Rect area{upload.x, upload.y, upload.width, upload.height};
    // Byte offset of the first dirty pixel. With pitch 2560 and the upload at (10, 5), that is 5 *
    // 2560 + 10 * 4 = 12840.
    const uint8_t* first = picture.pixels + size_t(upload.y) * picture.pitch + size_t(upload.x) * 4;
    if (SDL_UpdateTexture(texture_, &area, first, picture.pitch) != 0) return false;
  }
  // Kept so that redraw, readBack and the pop-up menu loop draw the same picture the same way.
  destination_ = destination;
  filter_ = filter;
  presented_ = true;
  if (!draw()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

bool SdlWindow::draw() {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return false;
  // An empty destination stretches the picture over the whole client area.
  Rect dest = destination_.empty() ? Rect{0, 0, windowWidth, windowHeight} : destination_;
  // Client coordinates to renderer pixels (they differ on high-density displays).
  auto scale = [](int value, int to, int from) {
    // Example: a window 800 wide with output 1600 turns x 100 into 200. The 64-bit product cannot
    // overflow, and a zero window size leaves the value as it is.
    return from > 0 ? int(int64_t(value) * to / from) : value;
  };
  SDL_Rect target{
      scale(dest.x, outputWidth, windowWidth), scale(dest.y, outputHeight, windowHeight),
      scale(dest.width, outputWidth, windowWidth), scale(dest.height, outputHeight, windowHeight)};
  SDL_SetTextureScaleMode(
      texture_, filter_ == ScaleFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black first makes the area outside the target rectangle black.
  SDL_RenderClear(renderer_);
  return SDL_RenderCopy(renderer_, texture_, nullptr, &target) == 0;
}

bool SdlWindow::redraw() {
  // Before the first present there is no texture to draw, so the window is just cleared.
  if (presented_) return draw();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  return SDL_RenderClear(renderer_) == 0;
}

bool SdlWindow::readBack(std::vector<uint8_t>& pixels, int& width, int& height) {
  // The picture is drawn again first, so the pixels read are the current frame rather than
  // whatever the back buffer holds after the last present.
  if (!presented_ || !draw()) return false;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  // Rows are width * 4 bytes with no padding, the pitch given to SDL_RenderReadPixels.
  pixels.assign(size_t(width) * height * 4, 0);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 width * 4) == 0;
  // Pixels are read before the present, then the frame is shown as well.
  SDL_RenderPresent(renderer_);
  return ok;
}

void SdlWindow::mousePosition(int& x, int& y) const {
  // Like the system's cursor position, this follows the mouse outside the window
  // too, and is read at the moment of the call: X11 is asked each time, so a script
  // that loops without yielding (no events pumped) still sees the mouse move. Where
  // the desktop does not tell (Wayland), the last motion event counts.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") {
    x = mouseX_;
    y = mouseY_;
    return;
  }
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  // Global position minus window position gives client coordinates. These go negative or past the
  // size when the mouse is outside.
  x = globalX - windowX;
  y = globalY - windowY;
}

void SdlWindow::warpMouse(int x, int y) {
  SDL_WarpMouseInWindow(window_, x, y);
  // Stored too, so drivers that use the last known position see the warp at once.
  mouseX_ = x;
  mouseY_ = y;
}

bool SdlWindow::minimized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}
bool SdlWindow::maximized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

void SdlWindow::frameExtents(int& left, int& top, int& right, int& bottom) const {
  // Zeroed first and again on failure, so a partial answer from SDL is never returned.
  left = top = right = bottom = 0;
  // Not every desktop tells (no window manager: no frame at all).
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
    left = top = right = bottom = 0;
}

bool SdlWindow::setOpacity(float opacity) {
  return SDL_SetWindowOpacity(window_, opacity) == 0;
}

void SdlWindow::setZOrder(ZOrder order, Window* mainWindow) {
  // SDL can raise a window and keep it above others, nothing more.
  switch (order) {
    case ZOrder::Top:
      SDL_RaiseWindow(window_);
      break;
    case ZOrder::Topmost:
      SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
      SDL_RaiseWindow(window_);
      break;
    case ZOrder::Bottom:
      SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
      break;
    case ZOrder::BehindMain:
      SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
      SDL_RaiseWindow(window_);
      // The window is raised, then the main window is raised over it, leaving it just behind main.
      // The second raise is skipped when main is not an SDL window or is this window.
      if (auto* main = dynamic_cast<SdlWindow*>(mainWindow); main && main != this)
        SDL_RaiseWindow(main->window_);
      break;
  }
}

void SdlWindow::flash(int, int flags) {
  // The system's flags: 0 stops; the timer bits (4, 8) flash until the window is focused.
  SDL_FlashOperation operation = flags == 0       ? SDL_FLASH_CANCEL
                                 : (flags & 0x0C) ? SDL_FLASH_UNTIL_FOCUSED
                                                  : SDL_FLASH_BRIEFLY;
  SDL_FlashWindow(window_, operation);
}

SurfacePointer surfaceOver(const PictureView& picture) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      picture.pitch < picture.width * 4)
    return nullptr;
  // The surface points at the picture's own pixels without copying them, so the picture must
  // outlive it. The const_cast only satisfies SDL's signature.
  return SurfacePointer(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(picture.pixels), picture.width, picture.height, 32, picture.pitch,
      SDL_PIXELFORMAT_ARGB8888));
}

bool SdlWindow::setIcon(const PictureView& picture) {
  SurfacePointer surface = surfaceOver(picture);
  if (!surface) return false;
  SDL_SetWindowIcon(window_, surface.get());  // SDL copies the pixels
  return true;
}

// SDL calls this static function with the window pointer registered in setDragTest as self.
SDL_HitTestResult SdlWindow::hitTest(SDL_Window*, const SDL_Point* point, void* self) {
  auto* window = static_cast<SdlWindow*>(self);
  // With no test set, every point is a normal point.
  return window->dragTest_ && window->dragTest_(point->x, point->y) ? SDL_HITTEST_DRAGGABLE
                                                                    : SDL_HITTEST_NORMAL;
}

void SdlWindow::setDragTest(DragTest test) {
  dragTest_ = std::move(test);
  // SDL has no call that begins a move; a hit test answering "draggable" for the
  // pressed point makes the desktop move the window as if its caption was dragged.
  SDL_SetWindowHitTest(window_, dragTest_ ? &SdlWindow::hitTest : nullptr, this);
}

int SdlWindow::displayIndex() const {
  // A failed lookup (-1) falls back to display 0, as in setFullscreen.
  return std::max(SDL_GetWindowDisplayIndex(window_), 0);
}

Rect SdlWindow::displayBounds() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(displayIndex(), &r) != 0) return Rect{};
  return Rect{r.x, r.y, r.w, r.h};
}

Rect SdlWindow::workArea() const {
  SDL_Rect r{};
  // Where SDL cannot tell the usable area, the whole display bounds stand in.
  if (SDL_GetDisplayUsableBounds(displayIndex(), &r) != 0) return displayBounds();
  return Rect{r.x, r.y, r.w, r.h};
}

DisplayMode toDisplayMode(const SDL_DisplayMode& mode) {
  // The bit depth is derived from the pixel format, so formats that differ only in channel layout
  // report the same mode.
  return DisplayMode{mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

DisplayMode SdlWindow::displayMode() const {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(displayIndex(), &mode) != 0) return DisplayMode{};
  return toDisplayMode(mode);
}

std::vector<DisplayMode> SdlWindow::displayModes() const {
  std::vector<DisplayMode> modes;
  const int display = displayIndex();
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back(toDisplayMode(mode));
  }
  return modes;
}

bool readBackForTest(Window& window, std::vector<uint8_t>& pixels, int& width, int& height) {
  // Any Window that is not an SDL window gives a null cast and answers false.
  auto* sdlWindow = dynamic_cast<SdlWindow*>(&window);
  return sdlWindow && sdlWindow->readBack(pixels, width, height);
}

}  // namespace vx::platform::sdl

namespace vx::platform::sdl {

uint32_t windowIdForTest(Window& window) {
  auto* sdlWindow = dynamic_cast<SdlWindow*>(&window);
  // A non-SDL window answers 0.
  return sdlWindow ? SDL_GetWindowID(sdlWindow->handle()) : 0;
}

bool inputDialogOpenForTest(Window& window) {
  auto* sdlWindow = dynamic_cast<SdlWindow*>(&window);
  // Answers false for a window that is not an SDL window.
  return sdlWindow && sdlWindow->dialogOpen();
}

}  // namespace vx::platform::sdl
