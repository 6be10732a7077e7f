// Feeds arbitrary bytes to every decoder of the compiled files: none may crash,
// hang, read out of bounds or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "messages/MessageCatalogue.h"
#include "script/format/CommandTableFile.h"
#include "script/format/ConfigFile.h"
#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"
#include "script/format/VariableFile.h"

using namespace vx::script::format;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  ScriptFile script;
  if (decodeScript(bytes, ScriptKey{1, 2, 3, 4}, script).ok()) (void)validateScript(script);
  CommandTableFile commands;
  (void)decodeCommandTable(bytes, commands);
  GameConfigFile config;
  (void)decodeGameConfig(bytes, config);
  (void)vx::decodeCatalogue(bytes);
  ScriptHeaderFile header;
  (void)decodeScriptHeader(bytes, header);
  ScriptListFile list;
  (void)decodeScriptList(bytes, list);
  VariableFile variables;
  (void)decodeVariables(bytes, variables);
  LabelFile labels;
  if (decodeLabels(bytes, labels).ok()) (void)findLabel(labels, "SYSTEM_START");
  return 0;
}
