#include "app/CompiledData.h"

#include "app/Engine.h"

namespace vx {

int loadCompiledData(Engine& engine) {
  // The message catalogue comes first inside this sequence, so every later
  // failure already has its text.
  return engine.script.loadCompiledData();
}

}  // namespace vx
