#include "app/Engine.h"

#include "platform/Platform.h"

namespace vx {

Engine::Engine(platform::Platform& p) : platform(p), messages(p, process) {}

Engine::~Engine() = default;

}  // namespace vx
