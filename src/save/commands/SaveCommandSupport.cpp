/*
 * Connects the save code to the script commands. It binds arguments along with an optional layer
 * and exposes the script machine's variables as SaveVariables. It turns a SaveFailure into a
 * message or a box plus the command's result, and it resolves slot numbers and save file paths.
 * Each helper that answers false has already reported its message.
 */
#include "save/commands/SaveCommandSupport.h"

#include "app/Engine.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "messages/MessageNumbers.h"
#include "resources/ResourceStore.h"
#include "save/SaveNames.h"

namespace vx::save_commands {

bool bindWithLayer(Engine& engine, int slot, ObjectNode*& layer) {
  // Reset first, so the caller sees null both on failure and when no layer parameter is given.
  layer = nullptr;
  if (engine.script.args.bind(slot) != 0) return false;
  if (!engine.script.args.has(kLayer)) return true;
  layer = layer_commands::findNamedLayer(engine, slot, kLayer, kLayerIndex);
  return layer != nullptr;
}

script::VariableTable& MachineVariables::table() {
  return machine_.variables;
}

std::string MachineVariables::readString(int64_t n, int64_t e) {
  return machine_.readString(n, e);
}

int MachineVariables::storeString(int64_t n, int64_t e, std::string_view text) {
  // The store answers -1 also for an element outside the variable, which stores
  // nothing and is no failure; only a reported message ends the load.
  return machine_.storeString(n, e, text) != 0 && machine_.engineAborted() ? -1 : 0;
}

int8_t reportFailure(Engine& engine, const save::SaveFailure& failure) {
  using Kind = save::SaveFailure::Kind;
  // None answers 0 without reporting anything. Reported adds no further message. Every other kind
  // returns failure.result after showing its box or message.
  switch (failure.kind) {
    case Kind::None:
      return 0;
    case Kind::Reported:
      break;
    case Kind::Box:
      engine.messages.showBox("", failure.boxText);
      break;
    case Kind::Message: {
      const auto& a = failure.args;
      auto send = [&](std::initializer_list<MessageArg> list) {
        engine.messages.reportScript(failure.number, true, list);
      };
      switch (a.size()) {
        case 0:
          send({});
          break;
        case 1:
          send({a[0]});
          break;
        case 2:
          send({a[0], a[1]});
          break;
        case 3:
          send({a[0], a[1], a[2]});
          break;
        // Arguments beyond the fourth are not passed on.
        default:
          send({a[0], a[1], a[2], a[3]});
          break;
      }
      break;
    }
  }
  return failure.result;
}

std::string commandName(Engine& engine, int slot) {
  return std::string(engine.script.commands.name(slot));
}

std::string parameterName(Engine& engine, int slot, int p) {
  return std::string(engine.script.commands.parameterName(slot, p));
}

bool slotNumber(Engine& engine, int slot, int& out) {
  const int64_t s = engine.script.args.value(kSlot);
  // The out-of-range message carries the value and kMemorySlots - 1 as the upper bound. On
  // failure, out is left unchanged.
  if (!save::MemorySlots::valid(s)) {
    engine.script.reportError(msg::kArgumentOutOfRange,
                              {commandName(engine, slot), parameterName(engine, slot, kSlot), s,
                               int64_t{save::kMemorySlots - 1}});
    return false;
  }
  out = static_cast<int>(s);
  return true;
}

save::SaveFailure saveFilePath(Engine& engine, int slot, std::string& fileName,
                               std::filesystem::path& native) {
  // checkSaveName fills fileName. native is set only when that check succeeds, from the save
  // directory joined with the checked name.
  if (save::SaveFailure f =
          save::checkSaveName(engine.script.args.text(kFile), commandName(engine, slot), fileName))
    return f;
  native = resources::toNativePath(engine.resources, engine.process.saveDirectory + fileName);
  return {};
}

}  // namespace vx::save_commands
