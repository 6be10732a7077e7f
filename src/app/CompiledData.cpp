#include "app/CompiledData.h"

#include "app/Engine.h"
#include "resources/ResourceStore.h"

namespace vx {

namespace {
constexpr const char* kCatalogueName = "vxbin\\vxe.vbn";
// "[%s] could not be read": a built-in text, since the catalogue itself is at fault.
constexpr int kMsgUnreadable = 104010;
}  // namespace

int loadMessageCatalogue(Engine& engine) {
  resources::ResourceBuffer buffer;
  if (resources::loadResourceFile(engine, kCatalogueName, buffer) != 0) return -1;
  if (!engine.messages.catalogue().load(buffer.bytes)) {
    // A damaged catalogue must not start a game whose messages would be garbage.
    engine.messages.report(kMsgUnreadable, true, {std::string(kCatalogueName)});
    return -1;
  }
  return 0;
}

int loadCompiledData(Engine& engine) {
  if (loadMessageCatalogue(engine) != 0) return -1;
  // The command table, scripts, variables and labels arrive with the script machine.
  return 0;
}

}  // namespace vx
