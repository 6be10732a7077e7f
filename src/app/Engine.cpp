#include "app/Engine.h"

#include "platform/Platform.h"

namespace vx {

Engine::Engine(platform::Platform& p) : platform(p), messages(p, process), debugLog(*this), script(*this) {}

Engine::~Engine() = default;

}  // namespace vx
