// What the script machine needs from the engine that hosts it, and nothing more: the
// message sink, the resource store, the clock, the pause state and screen size, and
// the values of system variables that other subsystems own. The engine implements it
// in app/; tests may implement it to run a machine without a player.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/CommandHandler.h"

namespace vx {
class Engine;
class MessageSink;
struct ProcessState;
namespace resources {
class ResourceStore;
}
}  // namespace vx

namespace vx::script {

// The handlers the machine dispatches to and the engine it hands them. The machine
// only passes the engine on; it never looks inside. A machine that never runs an
// instruction (a test of its variables) may have none.
struct CommandDispatch {
  Engine* target = nullptr;
  CommandHandlers bySlot;  // one per command slot
  CommandHandler unknown;  // instruction codes beyond the table
  // Runs in place of every instruction while the player is paused: the task stops
  // before the instruction until the pause is over, then the instruction's own
  // handler runs.
  CommandHandler pausePrologue;
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  virtual MessageSink& messages() = 0;
  // Installs the compiled message texts; false when the file does not decode.
  virtual bool loadMessageCatalogue(std::span<const uint8_t> bytes) = 0;
  virtual resources::ResourceStore& resources() = 0;
  // Directories, arguments, system facts, the title code and the run/abort flags.
  virtual ProcessState& process() = 0;
  // The millisecond clock (wraps at 2^32).
  virtual uint32_t ticks() = 0;

  // True while the game holds its scripts (its window is inactive or a script
  // suspended it, and it does not run in the background). The host owns the pause
  // and holds whole frames while it lasts; the machine only asks, per instruction.
  virtual bool paused() = 0;
  // The main window's logical size: the range of screen coordinates.
  virtual int64_t screenWidth() = 0;
  virtual int64_t screenHeight() = 0;
  // The debug stop's corners: the pointer on the display that shows the main window,
  // read at the moment of the call (a script that never yields pumps no events), and
  // that display's size. A zero size: no display to check.
  struct DisplayPointer {
    int64_t x = 0, y = 0;
    int64_t width = 0, height = 0;
  };
  virtual DisplayPointer displayPointer() = 0;
  // The debug stop's question (the mouse went through all four corners); true when
  // the developer asks to end the run.
  virtual bool confirmDebugStop() = 0;

  // The system variables the table marks as the host's (their values live in other
  // subsystems: clocks, windows, the dropped-file list, settings, the layer, sound and
  // menu trees); the machine asks for no other. A write returns false when the
  // variable cannot be written, which the machine reports.
  virtual int64_t readSystemInteger(int64_t n, int64_t e) = 0;
  virtual std::string readSystemString(int64_t n, int64_t e) = 0;
  virtual bool writeSystemInteger(int64_t n, int64_t e, int64_t value) = 0;
  virtual bool writeSystemString(int64_t n, int64_t e, std::string_view value) = 0;
};

}  // namespace vx::script
