// Turns an image resource into a layer's surface: the extension probe, the decoder
// chosen by the resource's kind, and the normalisation every loaded picture gets.
#pragma once

#include <string_view>

namespace vx {
class Engine;
class Layer;
}  // namespace vx

namespace vx::images {

// Loads the named image into the layer. An empty name, or a name found under none of
// the configured extensions, leaves a 1 x 1 fully transparent picture and succeeds.
// Returns 0 on success, -1 after the failure was reported (when `report`).
int loadImageIntoLayer(Engine& engine, Layer& layer, std::string_view name, bool report = true);

}  // namespace vx::images
