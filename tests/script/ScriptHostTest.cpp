// The script machine built from a host alone, without an engine: system variables
// that other subsystems own are asked of the host, the process facts come from the
// host's process state, and reports go to the host's message sink.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "messages/LineMessageSink.h"
#include "messages/MessageReporter.h"
#include "objects/ObjectTree.h"
#include "resources/ResourceStore.h"
#include "resources/Settings.h"
#include "script/InputView.h"
#include "script/ScriptMachine.h"
#include "script/SystemVariableTable.h"

namespace vx::script {
namespace {

// A host that owns a few variables in maps and records every report line.
class MapHost final : public ScriptHost {
 public:
  MessageSink& messages() override { return sink; }
  bool loadMessageCatalogue(std::span<const uint8_t> bytes) override {
    return sink.catalogue().load(bytes);
  }
  resources::ResourceStore& resources() override { return store; }
  ProcessState& process() override { return processState; }
  uint32_t ticks() override { return 1000; }
  bool paused() override { return false; }
  int64_t screenWidth() override { return 640; }
  int64_t screenHeight() override { return 480; }
  DisplayPointer displayPointer() override { return {}; }
  bool confirmDebugStop() override { return false; }
  int64_t readSystemInteger(int64_t n, int64_t) override {
    asked.push_back(n);
    auto it = integers.find(n);
    return it == integers.end() ? 0 : it->second;
  }
  std::string readSystemString(int64_t n, int64_t) override {
    asked.push_back(n);
    auto it = strings.find(n);
    return it == strings.end() ? std::string() : it->second;
  }
  bool writeSystemInteger(int64_t n, int64_t, int64_t value) override {
    if (!integers.contains(n)) return false;
    integers[n] = value;
    return true;
  }
  bool writeSystemString(int64_t n, int64_t, std::string_view value) override {
    if (!strings.contains(n)) return false;
    strings[n] = std::string(value);
    return true;
  }

  std::vector<std::string> lines;
  std::vector<int64_t> asked;  // the numbers the machine read through the host
  LineMessageSink sink{[this](std::string_view line) { lines.emplace_back(line); }};
  ProcessState processState;
  resources::GameConfiguration configuration;
  resources::ResourceStore store{processState, sink, configuration};
  std::map<int64_t, int64_t> integers{{sysvar::CLOSE_REQUEST, 3}};
  std::map<int64_t, std::string> strings{{sysvar::LAYER_DIR, "w0\\"}};
};

// Input that is never touched: every key up, the mouse at the origin.
class StillInput final : public InputView {
 public:
  int64_t keyCounter(int) const override { return 0; }
  int64_t pressCount(int) const override { return 0; }
  void writeKeyCounter(int, int64_t) override {}
  void writePressCount(int, int64_t) override {}
  int64_t mouseX(int) const override { return 0; }
  int64_t mouseY(int) const override { return 0; }
  int64_t lastKeyDown() const override { return 0; }
  int64_t lastMouseButton() const override { return 0; }
  void setLastKeyDown(int64_t) override {}
  void setLastMouseButton(int64_t) override {}
};

struct HostedMachine : ::testing::Test {
  MapHost host;
  ObjectTree taskTree;
  std::array<CommandHandler, kCommandSlotCount> noHandlers{};
  ScriptMachine machine{host, taskTree, CommandDispatch{nullptr, noHandlers, nullptr, nullptr}};

  std::string readText(int64_t n, int64_t e) {
    std::array<char, 256> out{};
    size_t length = machine.readSystemString(n, e, out.data(), out.size());
    return std::string(out.data(), length);
  }
};

TEST_F(HostedMachine, HostOwnedVariablesAreReadAndWrittenThroughTheHost) {
  EXPECT_EQ(machine.readSystemInteger(sysvar::CLOSE_REQUEST, 0), 3);
  EXPECT_EQ(machine.writeSystemInteger(sysvar::CLOSE_REQUEST, 0, 2, 0), 0);
  EXPECT_EQ(host.integers[sysvar::CLOSE_REQUEST], 2);

  EXPECT_EQ(readText(sysvar::LAYER_DIR, 0), "w0\\");
  EXPECT_EQ(machine.writeSystemString(sysvar::LAYER_DIR, 0, "w0\\menu\\"), 0);
  EXPECT_EQ(host.strings[sysvar::LAYER_DIR], "w0\\menu\\");
  EXPECT_TRUE(host.lines.empty());
}

// The owner column decides alone: a read of every number below 1000, each by the
// reader of its kind, reaches the host exactly for the rows marked as the host's.
TEST_F(HostedMachine, OnlyTheHostsRowsAreAskedOfTheHost) {
  StillInput input;
  machine.input = &input;
  std::vector<int64_t> hostRows;
  for (const SystemVariableRow& row : kSystemVariables)
    if (row.owner == SystemVariableOwner::Host) hostRows.push_back(row.number);
  ASSERT_FALSE(hostRows.empty());
  for (int64_t n = 0; n < kSystemVariableCount; ++n) {
    machine.readSystemInteger(n, 0);
    readText(n, 0);
  }
  std::vector<int64_t> expected;
  for (int64_t n : hostRows) expected.insert(expected.end(), {n, n});
  EXPECT_EQ(host.asked, expected);
}

TEST_F(HostedMachine, ProcessFactsComeFromTheHostsProcessState) {
  host.processState.arguments[1] = "-window";
  host.processState.gameDirectory = "\\games\\demo\\";
  host.processState.directoryNotWritable = true;
  EXPECT_EQ(readText(sysvar::ARGS, 1), "-window");
  EXPECT_EQ(machine.readSystemInteger(sysvar::ARG_COUNT, 0), 1);
  EXPECT_EQ(readText(sysvar::GAME_DIR, 0), "\\games\\demo\\");
  EXPECT_EQ(machine.readSystemInteger(sysvar::DIR_NOT_WRITABLE, 0), 1);
  // The machine's own values need no host at all.
  EXPECT_EQ(machine.readSystemInteger(sysvar::ENGINE_VERSION, 0), 555);
}

TEST_F(HostedMachine, AVariableNobodyOwnsReadsZeroAndRefusesWritesThroughTheHostsSink) {
  // TIMER belongs to the engine's clocks, which this host does not answer for.
  EXPECT_EQ(machine.readSystemInteger(sysvar::TIMER, 0), 0);
  EXPECT_EQ(readText(sysvar::MENU_DIR, 0), "");
  EXPECT_EQ(machine.writeSystemInteger(sysvar::TIMER, 0, 5, 0), -1);
  EXPECT_EQ(machine.writeSystemString(sysvar::MENU_DIR, 0, "m\\"), -1);
  EXPECT_EQ(host.sink.reportCount(), 2);
  ScriptLocation where;
  EXPECT_FALSE(machine.currentLocation(where));  // no task runs
}

}  // namespace
}  // namespace vx::script
