// The script machine: compiled scripts, tasks and dispatch, control flow, the
// expression evaluator, variables, the command handlers and the system variables.
//
// Contract (main thread only):
// - loadCompiledData() runs the start-up sequence (message catalogue, command table,
//   script header and list, variable definitions and initial values, labels) and
//   points "SYSTEM" at "SYSTEM_START". Returns 0 or -1 after a message.
// - runFrame() runs one frame's task passes: clear the re-run request, count the
//   pass, run the tree; repeat while a task asked for another pass in this frame.
//   Returns 0, or 1 when the abort flag is set.
// - Handlers reach the machine as engine.script. The machine itself reaches the engine
//   only through its ScriptHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mt19937.h"
#include "messages/MessageFormat.h"
#include "script/ArgumentBinder.h"
#include "script/CommandDeclarations.h"
#include "script/CommandHandler.h"
#include "script/CompiledScript.h"
#include "script/Evaluator.h"
#include "script/HostValues.h"
#include "script/InputView.h"
#include "script/LabelTable.h"
#include "script/MessageBuffer.h"
#include "script/ScriptHost.h"
#include "script/TaskTree.h"
#include "script/Variables.h"
#include "script/format/VariableFile.h"

namespace vx {
class ObjectTree;
struct ScriptLocation;
}  // namespace vx

namespace vx::script {

// The bytes of a named data file. Files come from the resource store unless a
// source is set here (tests hand in files from memory this way).
struct LoadedFile {
  int status = 0;  // 0 read, -1 not found, -2 pack source failure, -3 unreadable
  std::vector<uint8_t> bytes;
};
using FileSource = std::function<LoadedFile(std::string_view name)>;

// The compiled files' header values and script list.
struct ScriptLibrary {
  int32_t headerValue = 0;  // offset 12 of the header file, system variable 124
  std::vector<std::string> names;
  std::vector<int32_t> values;
  std::vector<std::unique_ptr<CompiledScript>> loaded;
  std::array<uint8_t, 4> key{};
  bool listLoaded = false;
};

struct RunState {
  TaskNode* currentNode = nullptr;
  ScriptTask* currentTask = nullptr;
  int32_t currentIndex = 0;
  int8_t yield = 0;
  int64_t passCounter = 0;
  int64_t rerunRequest = 0;
  int64_t resumeKey = 0;
  int64_t debugCounter = 0;
  uint8_t cornerFlags = 0;
  bool debugMode = false;
  // Debug mode only: end the run after this many instructions (0 = no limit). Lets
  // fuzzing and tests stop scripts that never yield.
  int64_t instructionLimit = 0;
};

class ScriptMachine {
 public:
  // `taskTree` holds the tasks; `handlers` runs each command slot (the engine's
  // handler table).
  ScriptMachine(ScriptHost& host, ObjectTree& taskTree, CommandDispatch handlers);
  ~ScriptMachine();
  ScriptMachine(const ScriptMachine&) = delete;
  ScriptMachine& operator=(const ScriptMachine&) = delete;

  ScriptHost& host;
  const CommandDispatch handlers;
  FileSource files;
  CommandDeclarations commands;
  VariableTable variables;
  Evaluator evaluator;
  ArgumentBinder args;
  LabelTable labels;
  ScriptLibrary scripts;
  TaskTree tasks;
  RunState run;
  MessageBuffer messageBuffer;
  HostValues hostValues;
  // Keys and mouse, owned by the input subsystem; the engine sets it.
  InputView* input = nullptr;
  std::array<uint8_t, kCommandSlotCount> commandOptions{};
  Mt19937 random;
  // The variable definitions, kept for per-script initialisation and resets.
  format::VariableFile definitions;

  // ---- lifecycle (ScriptLoading.cpp) ----
  int loadCompiledData();
  int loadCommandTable();
  int loadScriptHeader();
  int loadScriptList();
  int loadVariableDefinitions();
  int initialiseVariables(int32_t key);
  int loadLabels();
  // Points the system task at SYSTEM_START; -1 after a message when it is missing.
  int startSystemTask();
  // Computes the script key from the title code (CRC-32, most significant byte first).
  void setScriptKey(std::string_view titleCode);
  // 1 when script n is loaded (already or now), 0 when it could not be.
  int loadScript(int32_t n);
  // Binds a decoded script as script n (the loader's last step; tests call it directly).
  int installScript(int32_t n, format::ScriptFile file);
  std::string_view scriptName(int32_t n) const;

  // ---- running (TaskRunner.cpp) ----
  int runFrame();
  int runTasks(TaskNode& node);
  // Enters script n for the task (loads it first); false after a message.
  bool enterScript(ScriptTask& task, int32_t n);
  bool enterLabel(ScriptTask& task, int32_t label);

  // ---- current instruction ----
  std::span<const ArgumentRecord> currentArguments() const {
    return run.currentTask->view->argumentsOf(run.currentIndex);
  }
  const InstructionRecord& currentInstruction() const {
    return run.currentTask->view->file.instructions[run.currentIndex];
  }
  std::span<const uint8_t> expressionOf(const ArgumentRecord& a) const {
    return run.currentTask->view->expressionOf(a);
  }

  // ---- messages ----
  // A fatal numbered message naming the current script and line; returns -1.
  int reportError(int number, std::initializer_list<MessageArg> args = {});
  bool engineAborted() const;
  // Sets the abort flag: the run ends at the end of this frame.
  void abortRun();
  // A plain box without a caption (the array-size texts).
  void showPlainBox(std::string_view utf8Text);
  // The current task's script file and line, for messages that name them; false
  // when no task runs.
  bool currentLocation(ScriptLocation& where) const;

  // ---- variables (VariableAccess.cpp) ----
  int64_t readInteger(int64_t n, int64_t e);
  double readReal(int64_t n, int64_t e);
  std::string readString(int64_t n, int64_t e);
  int storeInteger(int64_t n, int64_t e, int64_t value);
  int storeReal(int64_t n, int64_t e, double value);
  int storeString(int64_t n, int64_t e, std::string_view value);
  // Stores a number into a command's destination by the destination's kind
  // (integer, or real converted); a text destination is message 101140.
  int storeNumber(const VariableReference& ref, int64_t value);
  int storeRealNumber(const VariableReference& ref, double value);
  int storeText(const VariableReference& ref, std::string_view value);
  // Clears a destination by its kind (0, 0.0 or empty).
  int storeEmpty(const VariableReference& ref);
  // Allocation with the element-count messages; false after a message.
  bool allocateVariable(Variable& v, uint8_t kind, const InitialValue& value);
  // Reinitialises scope-1 variables selected per kind and group (flags[kind-1][group-1]).
  void resetVariables(const std::array<std::array<bool, 4>, 3>& select);

  // ---- system variables (SystemVariables.cpp) ----
  int64_t readSystemInteger(int64_t n, int64_t e);
  double readSystemReal(int64_t n, int64_t e);
  size_t readSystemString(int64_t n, int64_t e, char* out, size_t capacity);
  // Returns 0, or -1 after a message.
  int writeSystemInteger(int64_t n, int64_t e, int64_t value, uint8_t op);
  int writeSystemReal(int64_t n, int64_t e, double value, uint8_t op);
  int writeSystemString(int64_t n, int64_t e, std::string_view value);

  // Reads a data file with the loader messages (104060, 104010, 901040); false
  // after a message. Script commands pass inScript so the message names the line.
  bool loadFile(std::string_view name, std::vector<uint8_t>& bytes, bool inScript = false);

 private:
  bool initialiseDefinition(const format::VariableDefinition& d);

  // The host's process state, read for every instruction (the abort flag).
  ProcessState& process_;
};

}  // namespace vx::script
