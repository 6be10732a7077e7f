/*
 * Lends out the compositor's level, tables and pool, first making a plain one-worker compositor
 * when none exists.
 */
#include "graphics/commands/EffectsContext.h"

#include "app/Engine.h"

namespace vx::graphics {

EffectsContext effectsContext(Engine& e) {
  if (!e.compositor) e.compositor = std::make_unique<Compositor>(SimdLevel::Plain, 1);
  Compositor& c = *e.compositor;
  return {c.simdLevel(), c.tables(), c.pool()};
}

}  // namespace vx::graphics
