// The movie subsystem's state (Engine member `movies`): the shared settings, the layer
// movie and the Flash window. The commands in commands/ drive it; the frame function
// steps the layer movie before the script passes.
#pragma once

#include "movie/LayerMovie.h"
#include "movie/MovieSettings.h"

namespace vx::movie {

class Movies {
 public:
  explicit Movies(ObjectTree& layers) : layer(layers) {}

  MovieSettings settings;
  LayerMovie layer;
  FlashWindow flash;
};

}  // namespace vx::movie
