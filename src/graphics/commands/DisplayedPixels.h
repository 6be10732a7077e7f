// The pixels a command reads "as displayed" (the blits, crop, canvas, nearest
// resampling and rotations of LAYER_DRAW, LAYER's mask copy, FILE_OP's and SAVE's
// pictures, LAYER_INFO's pixel queries, the cursor and the window icon made from a
// layer): the layer as it looks with its tone and saturation at the moment the
// command runs, not as the last frame drew it, so that the same command gives the
// same picture before a layer's first frame, right after its tone changed, or a frame
// later.
#pragma once

#include <optional>

#include "graphics/Layer.h"

namespace vx {
class Engine;
}

namespace vx::graphics {

// The displayed pixels (null when the layer has none), or nullopt after the failure
// to allocate the toned copy has been reported.
std::optional<const LayerSurface*> displayedPixels(Engine& e, Layer& layer);

}  // namespace vx::graphics
