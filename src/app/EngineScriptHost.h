// The engine's side of the script machine's host interface: it answers with the
// engine's message reporter, resource store, clocks, windows and trees.
#pragma once

#include "script/ScriptHost.h"

namespace vx {

class Engine;

class EngineScriptHost final : public script::ScriptHost {
 public:
  explicit EngineScriptHost(Engine& engine) : engine_(engine) {}

  // The handler table bound to this engine, for the machine's dispatch.
  script::CommandDispatch dispatch();

  MessageSink& messages() override;
  bool loadMessageCatalogue(std::span<const uint8_t> bytes) override;
  resources::ResourceStore& resources() override;
  ProcessState& process() override;
  uint32_t ticks() override;
  bool paused() override;
  int64_t screenWidth() override;
  int64_t screenHeight() override;
  DisplayPointer displayPointer() override;
  bool confirmDebugStop() override;
  int64_t readSystemInteger(int64_t n, int64_t e) override;
  std::string readSystemString(int64_t n, int64_t e) override;
  bool writeSystemInteger(int64_t n, int64_t e, int64_t value) override;
  bool writeSystemString(int64_t n, int64_t e, std::string_view value) override;

 private:
  Engine& engine_;
};

}  // namespace vx
