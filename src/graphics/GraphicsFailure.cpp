/*
 * Hands a GraphicsFailure to a MessageReporter: first the plain box, then the numbered message
 * with its arguments, through the script reporter or the plain one.
 */
#include "graphics/GraphicsFailure.h"

#include "app/MessageReporter.h"

namespace vx {

void reportFailure(MessageReporter& reporter, const GraphicsFailure& failure, bool fromScript,
                   bool fatal) {
  if (!failure.boxText.empty()) reporter.showBox("", failure.boxText);
  // A failure that carries only box text ends here.
  if (failure.message == 0) return;
  // The reporters take an initializer list; the failures carry at most a few args.
  const auto& a = failure.args;
  auto send = [&](std::initializer_list<MessageArg> list) {
    if (fromScript)
      reporter.reportScript(failure.message, fatal, list);
    else
      reporter.report(failure.message, fatal, list);
  };
  // Arguments past the sixth are dropped. The switch turns the vector into a braced list of
  // matching length.
  switch (a.size()) {
    case 0: send({}); break;
    case 1: send({a[0]}); break;
    case 2: send({a[0], a[1]}); break;
    case 3: send({a[0], a[1], a[2]}); break;
    case 4: send({a[0], a[1], a[2], a[3]}); break;
    case 5: send({a[0], a[1], a[2], a[3], a[4]}); break;
    default: send({a[0], a[1], a[2], a[3], a[4], a[5]}); break;
  }
}

}  // namespace vx
