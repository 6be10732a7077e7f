/*
 * Keeps a display buffer sized for the window and builds each frame's picture: black, the set's
 * own surface, or a scaled copy. The last set, its size and the scale options are remembered, so
 * an unchanged view refreshes only the set's present rectangle.
 */
#include "graphics/Presenter.h"

namespace vx {

Status Presenter::setDisplaySize(int width, int height) {
  if (width == displayWidth_ && height == displayHeight_ && (buffer_ || width == 0))
    return Status::success();
  // Any change drops the buffer and forgets the shown set, so the next present counts as changed.
  buffer_.reset();
  shownSet_ = nullptr;
  displayWidth_ = displayHeight_ = 0;
  if (width <= 0 || height <= 0) return Status::success();
  Failure failure;
  buffer_ = LayerSurface::allocate(width, height, "display", &failure);
  // The failure becomes the returned Status. The size stays 0 x 0, so later presents show the set
  // 1:1.
  if (!buffer_) return failure;
  displayWidth_ = width;
  displayHeight_ = height;
  return Status::success();
}

PresentedPicture Presenter::present(Compositor& compositor, const Layer* set,
                                    const ScaleOptions& options) {
  PresentedPicture out;
  if (!set || !set->visible || !set->source || set->source->width() <= 0 ||
      set->source->height() <= 0) {
    out.black = true;
    out.picture = {reinterpret_cast<const uint8_t*>(&blackPixel_), 1, 1, 4};
    // Black is marked dirty only the first time, so a window that stays black is not refreshed
    // again.
    if (!shownBlack_) out.dirty = {0, 0, 1, 1};
    shownBlack_ = true;
    shownSet_ = nullptr;
    return out;
  }
  shownBlack_ = false;
  const LayerSurface& surface = *set->source;
  const bool changed =
      shownSet_ != set || shownWidth_ != surface.width() || shownHeight_ != surface.height() ||
      shownOptions_.bilinear != options.bilinear || shownOptions_.sharpen != options.sharpen;
  shownSet_ = set;
  shownWidth_ = surface.width();
  shownHeight_ = surface.height();
  shownOptions_ = options;

  // Without a buffer the surface is shown as it is, whatever the display size.
  const bool oneToOne =
      !buffer_ || (displayWidth_ == surface.width() && displayHeight_ == surface.height());
  if (oneToOne) {
    out.picture = {surface.data(), surface.width(), surface.height(),
                   static_cast<int>(surface.pitch())};
    // A changed view refreshes the whole surface. Otherwise only the recomposed area is refreshed,
    // clipped to the surface.
    const PixelRect area =
        changed ? PixelRect{0, 0, surface.width() - 1, surface.height() - 1}
                : set->present.intersect({0, 0, surface.width() - 1, surface.height() - 1});
    if (!area.empty())
      out.dirty = {static_cast<int>(area.x0), static_cast<int>(area.y0),
                   static_cast<int>(area.width()), static_cast<int>(area.height())};
    return out;
  }
  out.picture = {buffer_->data(), displayWidth_, displayHeight_,
                 static_cast<int>(buffer_->pitch())};
  // Any recomposed area rescales the whole buffer, so the dirty area is then the full display.
  if (changed || !set->present.empty()) {
    scaleSurface(compositor.pool(), compositor.simdLevel(), surface, buffer_->data(), displayWidth_,
                 displayHeight_, buffer_->pitch(), options);
    out.dirty = {0, 0, displayWidth_, displayHeight_};
  }
  return out;
}

bool composeAndPresent(Compositor& compositor, const ObjectTree& layers, ObjectNode* displaySet,
                       int64_t frameCounter, Presenter& presenter, const ScaleOptions& options,
                       PresentedPicture& picture, Failure* failure) {
  bool ok = true;
  // A null display set skips composing, and present then shows black.
  if (displaySet) ok = compositor.composeSet(layers, *displaySet, frameCounter, failure);
  picture = presenter.present(compositor, layerOf(displaySet), options);
  return ok;
}

}  // namespace vx
