// Feeds arbitrary bytes to the headless input-script parser: it must either accept
// them or name a bad line, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = vx::platform::InputScript::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (script) {
    // Walk what was parsed, as the runner does frame by frame.
    size_t seen = 0;
    for (uint64_t frame = 0; frame <= script->lastFrame() && frame < 64; ++frame)
      seen += script->eventsForFrame(frame).size();
    if (seen > script->eventCount()) __builtin_trap();
  } else if (error.rfind("input script line ", 0) != 0) {
    __builtin_trap();
  }
  return 0;
}
