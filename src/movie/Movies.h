// The movie subsystem's state (Engine member `movies`): the shared settings, the layer
// movie, the window movie and the Flash window. The commands in commands/ drive it; the
// frame function steps the layer movie and pumps the window movie before the script
// passes, and the main window's present draws the window movie over its picture.
#pragma once

#include "movie/LayerMovie.h"
#include "movie/MovieSettings.h"
#include "movie/WindowMovie.h"

namespace vx::movie {

class Movies {
 public:
  explicit Movies(ObjectTree& layers) : layer(layers) {}

  MovieSettings settings;
  LayerMovie layer;
  WindowMovie window;
  // The main window's picture with the window movie drawn over it.
  std::vector<uint8_t> presented;
  FlashWindow flash;
};

}  // namespace vx::movie
