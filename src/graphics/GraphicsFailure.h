// A failure found by graphics code that has no engine at hand: the numbered message
// (or plain box text) the caller reports. Graphics code stays free of the reporters
// so trees, surfaces and the compositor can be used and tested on their own.
#pragma once

#include <string>
#include <vector>

#include "app/MessageFormat.h"

namespace vx {

class MessageReporter;

struct GraphicsFailure {
  int message = 0;          // numbered message, 0 when only a box is shown
  std::string boxText;      // CP932 text of a plain box shown before the message
  std::vector<MessageArg> args;

  bool failed() const { return message != 0 || !boxText.empty(); }
  explicit operator bool() const { return failed(); }
};

// Shows the box (if any) and reports the message through the script reporter when
// `fromScript`, else through the plain one. Graphics failures are fatal unless said.
void reportFailure(MessageReporter& reporter, const GraphicsFailure& failure, bool fromScript,
                   bool fatal = true);

}  // namespace vx
