// A script task: one thread of script execution with its own instruction index,
// waits, and its block, call and loop stacks (the stacks' limits are fixed).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "objects/ObjectTree.h"
#include "script/CompiledScript.h"

namespace vx::script {

constexpr int kMaxBlocks = 127;
constexpr int kMaxCallDepth = 63;
constexpr int kCallFrames = kMaxCallDepth + 1;
constexpr int kMaxLoops = 63;
constexpr int kTaskParameters = 16;

struct BlockEntry {
  uint8_t loopDepth = 0;
  int32_t start = 0;
  int32_t end = 0;
};

struct LoopEntry {
  uint8_t blockDepth = 0;
  int32_t bodyStart = 0;
  int32_t end = 0;
  int64_t counter = 0;
  int64_t count = 0;  // -1 = forever
};

// Values travelling through a call or a return: index i = value i (1 ... 16).
struct CallValues {
  std::array<int64_t, kCallValueSlots> integers{};
  std::array<double, kCallValueSlots> reals{};
  std::array<std::string, kCallValueSlots> strings;
  std::array<uint8_t, kCallValueSlots> integerGiven{};
  std::array<uint8_t, kCallValueSlots> realGiven{};
  std::array<uint8_t, kCallValueSlots> stringGiven{};
  uint8_t integerCount = 0;
  uint8_t realCount = 0;
  uint8_t stringCount = 0;
};

// Frame k belongs to call level k; frame 0 to the task itself.
struct CallFrame {
  uint8_t blockDepth = 0;
  uint8_t loopDepth = 0;
  int32_t returnIndex = 0;
  uint16_t returnScript = 0;
  int32_t line = 0;
  CallValues received;
  CallValues returned;
};

struct ScriptTask : NodeRecord {
  int64_t passStamp = 0;
  bool system = false;
  bool textReset = false;
  int32_t markerA = 0;
  int32_t markerB = 0;
  uint8_t runSwitch1 = 1;
  uint8_t runSwitch2 = 1;
  int32_t waitFrames = 0;
  uint32_t waitUntil = 0;
  int32_t index = 0;
  // The script the task is in (its per-instruction arrays), shared with the library.
  const CompiledScript* view = nullptr;
  uint16_t script = 0;
  int blockDepth = 0;
  std::array<BlockEntry, kMaxBlocks> blocks{};
  int callDepth = 0;
  std::array<std::unique_ptr<CallFrame>, kCallFrames> frames;
  int loopDepth = 0;
  std::array<LoopEntry, kMaxLoops> loops{};
  std::array<int64_t, kTaskParameters> integerParameters{};
  std::array<double, kTaskParameters> realParameters{};
  std::array<std::string, kTaskParameters> stringParameters;

  ScriptTask() { frames[0] = std::make_unique<CallFrame>(); }
  CallFrame& frame(int level) {
    auto& f = frames[level];
    if (!f) f = std::make_unique<CallFrame>();
    return *f;
  }
};

}  // namespace vx::script
