// The two reporters of numbered messages and the plain message box. Only the first
// numbered message of a run opens the error dialog; every report still sets or
// clears the abort flag according to its fatal argument.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/MessageCatalogue.h"
#include "app/MessageFormat.h"

namespace vx {

namespace platform {
class Platform;
}
struct ProcessState;

// Where the running script is, for messages that name the failing line.
struct ScriptLocation {
  std::string file;  // CP932 script file name
  int line = 1;
};

class MessageReporter {
 public:
  static constexpr size_t kBufferBytes = 1024;
  static constexpr size_t kDialogBytes = 2048;

  MessageReporter(platform::Platform& platform, ProcessState& process);

  MessageCatalogue& catalogue() { return catalogue_; }
  const MessageCatalogue& catalogue() const { return catalogue_; }

  // A numbered message without a script location (ReportMessage).
  void report(int number, bool fatal, std::initializer_list<MessageArg> args = {});
  // A numbered message prefixed with the running script's file and line when a
  // task is current (ReportScriptMessage); command handlers use this form.
  void reportScript(int number, bool fatal, std::initializer_list<MessageArg> args = {});

  // A plain message box for texts written into the code (ShowBox). Texts are CP932;
  // an empty caption shows no caption.
  void showBox(std::string_view caption, std::string_view text);

  // The script machine installs this once scripts are loaded; it returns false
  // when no task is current.
  std::function<bool(ScriptLocation&)> currentScriptLocation;
  // Called with the formatted message of every numbered report (the debug log).
  std::function<void(int number, std::string_view text)> onReport;
  // Debug mode enables the dialog's Edit button; Edit runs this with the location.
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
  void deliver(int number, bool fatal, std::string templateText,
               std::initializer_list<MessageArg> args);
  void openDialog();

  platform::Platform& platform_;
  ProcessState& process_;
  MessageCatalogue catalogue_;
  std::string messageBuffer_;
  ScriptLocation reported_;
  bool locationReported_ = false;
  bool dialogShown_ = false;
  bool lastReportFatal_ = false;
};

}  // namespace vx
