// Turns a window's composed display set into the picture the platform shows 1:1: the
// set's own surface when the display size equals the set size (only the recomposed
// area is marked for refresh), otherwise the whole set scaled into a display buffer
// of the display size. A window without a visible set shows black.
//
// Contract: main thread only; the returned view is valid until the next call, a
// resize or a change of the set.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Compositor.h"
#include "graphics/Layer.h"
#include "graphics/Scaler.h"
#include "platform/Platform.h"

namespace vx {

struct PresentedPicture {
  platform::PictureView picture;
  // Area of the picture to refresh; empty when nothing changed since the last present
  // (the window then need not be presented at all).
  platform::Rect dirty;
  bool black = false;  // no set (or a hidden one): the window shows black
};

class Presenter {
 public:
  // The display size of the window (see computeDisplayFit); 0 x 0 shows the set 1:1.
  // A width above 8192 or a failed allocation fails (the caller reports it as fatal).
  Status setDisplaySize(int width, int height);
  int displayWidth() const { return displayWidth_; }
  int displayHeight() const { return displayHeight_; }
  // Asks for a full refresh at the next present (paint requests, a new display set).
  void invalidate() {
    shownSet_ = nullptr;
    shownBlack_ = false;
  }

  PresentedPicture present(Compositor& compositor, const Layer* set, const ScaleOptions& options);

 private:
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  std::unique_ptr<LayerSurface> buffer_;
  const Layer* shownSet_ = nullptr;
  int shownWidth_ = 0, shownHeight_ = 0;
  ScaleOptions shownOptions_;
  bool shownBlack_ = false;  // black was presented and nothing asked for it again
  uint32_t blackPixel_ = 0xFF000000u;
};

// One window's frame: recompose its display set when dirty, then make the picture to
// show. False (with the failure to report) when the compose fails; the picture is
// still made from what the set holds.
bool composeAndPresent(Compositor& compositor, const ObjectTree& layers, ObjectNode* displaySet,
                       int64_t frameCounter, Presenter& presenter, const ScaleOptions& options,
                       PresentedPicture& picture, Failure* failure = nullptr);

}  // namespace vx
