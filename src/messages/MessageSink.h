// Where numbered messages and plain boxes go. Code below the engine takes a
// MessageSink& instead of the engine: the player's reporter implements it, tests and
// tools can supply their own.
//
// Any thread may call it. Boxes and the error dialog are only ever shown by the
// owning (main) thread; reports made elsewhere are queued and shown at its next frame.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "messages/MessageFormat.h"

namespace vx {

class MessageSink {
 public:
  virtual ~MessageSink() = default;

  // A numbered message without a script location.
  virtual void report(int number, bool fatal, std::span<const MessageArg> args) = 0;
  // A numbered message prefixed with the running script's file and line when a task
  // is current; command handlers use this form.
  virtual void reportScript(int number, bool fatal, std::span<const MessageArg> args) = 0;
  // A plain message box for texts written into the code. Texts are CP932; an empty
  // caption shows no caption.
  virtual void showBox(std::string_view caption, std::string_view text) = 0;

  void report(int number, bool fatal, std::initializer_list<MessageArg> args = {}) {
    report(number, fatal, std::span<const MessageArg>(args.begin(), args.size()));
  }
  void reportScript(int number, bool fatal, std::initializer_list<MessageArg> args = {}) {
    reportScript(number, fatal, std::span<const MessageArg>(args.begin(), args.size()));
  }
};

}  // namespace vx
