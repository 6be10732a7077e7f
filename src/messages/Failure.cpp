/*
 * Reports a failure: first the plain box if it has text, then the numbered message through either
 * the script or the plain path; a box-only failure stops after the box.
 */
#include "messages/Failure.h"

#include "messages/MessageSink.h"

namespace vx {

void reportFailure(MessageSink& sink, const Failure& failure, bool fromScript, bool fatal) {
  if (!failure.boxText.empty()) sink.showBox("", failure.boxText);
  if (failure.message == 0) return;
  if (fromScript)
    sink.reportScript(failure.message, fatal, std::span<const MessageArg>(failure.args));
  else
    sink.report(failure.message, fatal, std::span<const MessageArg>(failure.args));
}

}  // namespace vx
