// A message sink for programs without windows (the author's tool, fuzz targets):
// every report or box becomes one line of UTF-8 text handed to a callback, standard
// error unless told otherwise. Numbered messages are formatted from the catalogue like
// the player does, so the tool and the player say the same things.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "messages/MessageCatalogue.h"
#include "messages/MessageSink.h"

namespace vx {

class LineMessageSink : public MessageSink {
 public:
  using LineWriter = std::function<void(std::string_view utf8Line)>;
  // Without a writer lines go to standard error.
  explicit LineMessageSink(LineWriter writer = {});

  MessageCatalogue& catalogue() { return catalogue_; }

  using MessageSink::report;
  using MessageSink::reportScript;
  void report(int number, bool fatal, std::span<const MessageArg> args) override;
  // There is no running script here: the same as report.
  void reportScript(int number, bool fatal, std::span<const MessageArg> args) override;
  void showBox(std::string_view caption, std::string_view text) override;

  int reportCount() const;

 private:
  void emit(const std::string& cp932Text);

  LineWriter writer_;
  MessageCatalogue catalogue_;
  // Reports may come from any thread; the line writer is called under this lock.
  mutable std::mutex lock_;
  int reports_ = 0;
};

}  // namespace vx
