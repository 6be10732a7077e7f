// Turns an image resource into a layer's surface: the extension probe, the decoder
// chosen by the resource's kind, and the normalisation every loaded picture gets.
#pragma once

#include <string_view>

namespace vx {
class FrameClock;
class Layer;
class WorkerPool;
}  // namespace vx

namespace vx::resources {
class ResourceStore;
}

namespace vx::images {

class ImageState;

// What a load needs: the store it reads from (and reports through), the state kept
// between loads, the clock that stamps a successful load (none: no stamp), and the
// compositor's workers when they run (large pictures unpack in parallel; none is fine).
struct ImageLoading {
  resources::ResourceStore& store;
  ImageState& state;
  FrameClock* clock = nullptr;
  WorkerPool* pool = nullptr;
};

// Loads the named image into the layer. An empty name, or a name found under none of
// the configured extensions, leaves a 1 x 1 fully transparent picture and succeeds.
// Returns 0 on success, -1 after the failure was reported (when `report`).
int loadImageIntoLayer(const ImageLoading& loading, Layer& layer, std::string_view name,
                       bool report = true);

}  // namespace vx::images
