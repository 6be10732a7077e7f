/*
 * Turns each report or box into one UTF-8 line, then counts it and writes it under a lock, either
 * to the callback or to standard error.
 */
#include "messages/LineMessageSink.h"

#include <cstdio>

#include "base/ShiftJis.h"
#include "messages/MessageFormat.h"

namespace vx {

LineMessageSink::LineMessageSink(LineWriter writer) : writer_(std::move(writer)) {}

// The fatal flag is ignored here; a report only produces a line.
void LineMessageSink::report(int number, bool, std::span<const MessageArg> args) {
  emit(formatMessage(catalogue_.text(number), args));
}

void LineMessageSink::reportScript(int number, bool fatal, std::span<const MessageArg> args) {
  report(number, fatal, args);
}

void LineMessageSink::showBox(std::string_view caption, std::string_view text) {
  // An empty caption gives just the text; otherwise the line reads "caption: text".
  emit(caption.empty() ? std::string(text) : std::string(caption) + ": " + std::string(text));
}

int LineMessageSink::reportCount() const {
  std::lock_guard lock(lock_);
  return reports_;
}

void LineMessageSink::emit(const std::string& cp932Text) {
  // The conversion runs before locking, so only the counting and writing are serialised.
  std::string line = sjis::toUtf8Lossy(cp932Text);
  std::lock_guard lock(lock_);
  // Boxes are counted as well as numbered reports.
  ++reports_;
  if (writer_) {
    writer_(line);
    return;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vx
