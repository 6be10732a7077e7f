// The player's message sink: the two reporters of numbered messages and the plain
// message box. Only the first numbered message of a run opens the error dialog; every
// report made on the owning thread sets or clears the abort flag according to its
// fatal argument.
//
// Other threads (workers, the sound thread) never touch the dialog or the reporter's
// state: their reports are queued under the reporter's own lock and delivered by the
// owning thread at its next frame (deliverQueued). A fatal report from another thread
// sets the abort flag at once and again when it is delivered (a report on the owning
// thread in between may have cleared it); a non-fatal one leaves it as it is, even when
// it is delivered later, so a worker's warning can never cancel a pending abort.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "messages/MessageCatalogue.h"
#include "messages/MessageFormat.h"
#include "messages/MessageSink.h"

namespace vx {

namespace platform {
class Platform;
}

// Where the running script is, for messages that name the failing line.
struct ScriptLocation {
  std::string file;  // CP932 script file name
  int line = 1;
};

class MessageReporter : public MessageSink {
 public:
  static constexpr size_t kBufferBytes = 1024;
  static constexpr size_t kDialogBytes = 2048;

  // The constructing thread owns the reporter (shows boxes and the dialog).
  MessageReporter(platform::Platform& platform, std::atomic<uint8_t>& abortFlag);

  MessageCatalogue& catalogue() { return catalogue_; }
  const MessageCatalogue& catalogue() const { return catalogue_; }

  using MessageSink::report;
  using MessageSink::reportScript;
  void report(int number, bool fatal, std::span<const MessageArg> args) override;
  void reportScript(int number, bool fatal, std::span<const MessageArg> args) override;
  void showBox(std::string_view caption, std::string_view text) override;

  // Owning thread only: shows what other threads reported since the last call, in
  // the order they reported it. The main loop calls this once per frame.
  void deliverQueued();
  // Makes the calling thread the owner (for an engine built on one thread and run on
  // another).
  void takeOwnership() { owner_.store(std::this_thread::get_id()); }

  // The script machine installs this once scripts are loaded; it returns false
  // when no task is current.
  std::function<bool(ScriptLocation&)> currentScriptLocation;
  // Called with the formatted message of every numbered report (the debug log).
  std::function<void(int number, std::string_view text)> onReport;
  // Debug mode enables the dialog's Edit button; Edit runs this with the location
  // (unset: Edit closes the dialog as End does).
  bool debugMode = false;
  std::function<void(const ScriptLocation&)> onEdit;
  // Called when the dialog opens (the cursor becomes visible and stops auto-hiding).
  std::function<void()> onDialogOpen;

  std::string caption = "VEXTAL Debug Info.";

  bool dialogShown() const { return dialogShown_; }
  // True when the most recent numbered message was fatal (the run ends through it).
  bool lastReportFatal() const { return lastReportFatal_; }
  const std::string& lastMessage() const { return messageBuffer_; }
  const ScriptLocation& reportedLocation() const { return reported_; }
  bool locationReported() const { return locationReported_; }

 private:
  enum class QueuedKind : uint8_t { Report, Box };
  struct Queued {
    QueuedKind kind;
    int number;
    bool fatal;
    std::vector<MessageArg> args;
    std::string caption;
    std::string text;
  };
  bool onOwnerThread() const { return std::this_thread::get_id() == owner_.load(); }
  void enqueue(Queued item);
  void reportHere(int number, bool fatal, std::span<const MessageArg> args, bool setsAbortFlag);
  void deliver(int number, bool fatal, std::string templateText, std::span<const MessageArg> args,
               bool setsAbortFlag);
  void openDialog();

  platform::Platform& platform_;
  std::atomic<uint8_t>& abortFlag_;
  std::atomic<std::thread::id> owner_;
  // Guards queue_ only; never held while a box is shown.
  std::mutex queueLock_;
  std::vector<Queued> queue_;
  MessageCatalogue catalogue_;
  std::string messageBuffer_;
  ScriptLocation reported_;
  bool locationReported_ = false;
  bool dialogShown_ = false;
  bool lastReportFatal_ = false;
};

}  // namespace vx
