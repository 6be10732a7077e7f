#include "messages/MessageReporter.h"

#include "base/ShiftJis.h"
#include "messages/MessageTexts.h"
#include "platform/Platform.h"

namespace vx {

namespace {

// A number no catalogue holds: its text is the catalogue's "unknown number" text.
constexpr int kNeverInCatalogue = -1;

// The frame around a script message in the language of the game's catalogue. A
// catalogue compiled before the frame joined it lacks the entry; the Japanese frame
// stands in then.
std::string locationFrame(const MessageCatalogue& catalogue) {
  const std::string_view text = catalogue.text(msg::kScriptLocationFrame);
  if (text != catalogue.text(kNeverInCatalogue)) return std::string(text);
  const msg::MessageText* row = msg::findMessageText(msg::kScriptLocationFrame);
  return sjis::fromUtf8(row->japanese).value_or(row->japanese);
}

std::string expandLineBreaks(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t n = sjis::charLength(text, i);
    std::string_view piece = text[i] == '\n' ? std::string_view("\r\n") : text.substr(i, n);
    if (out.size() + piece.size() >= maxBytes) break;
    out += piece;
    i += n - 1;
  }
  return out;
}

}  // namespace

MessageReporter::MessageReporter(platform::Platform& platform, std::atomic<uint8_t>& abortFlag)
    : platform_(platform), abortFlag_(abortFlag), owner_(std::this_thread::get_id()) {}

void MessageReporter::enqueue(Queued item) {
  std::lock_guard lock(queueLock_);
  queue_.push_back(std::move(item));
}

void MessageReporter::report(int number, bool fatal, std::span<const MessageArg> args) {
  if (!onOwnerThread()) {
    // The abort must not wait for the next frame: workers and the main loop poll it.
    if (fatal) abortFlag_.store(1);
    enqueue({QueuedKind::Report, number, fatal, {args.begin(), args.end()}, {}, {}});
    return;
  }
  reportHere(number, fatal, args, true);
}

void MessageReporter::reportHere(int number, bool fatal, std::span<const MessageArg> args,
                                 bool setsAbortFlag) {
  reported_ = ScriptLocation{};
  locationReported_ = false;
  deliver(number, fatal, std::string(catalogue_.text(number)), args, setsAbortFlag);
}

void MessageReporter::reportScript(int number, bool fatal, std::span<const MessageArg> args) {
  // The script location belongs to the main thread's current task, which has nothing
  // to do with another thread's report: that one is queued without a location.
  if (!onOwnerThread()) {
    report(number, fatal, args);
    return;
  }
  ScriptLocation where;
  if (!currentScriptLocation || !currentScriptLocation(where)) {
    reportHere(number, fatal, args, true);
    return;
  }
  // The location is formatted first, then the message text follows it as the template
  // for the caller's arguments; '%' in a script file name must not become a conversion.
  std::string escapedFile;
  for (char c : where.file) {
    escapedFile += c;
    if (c == '%') escapedFile += '%';
  }
  const std::string location = locationFrame(catalogue_);
  MessageArg locationArgs[] = {escapedFile, int64_t{where.line}};
  std::string templateText = formatMessage(location, locationArgs, kBufferBytes);
  templateText += catalogue_.text(number);
  if (templateText.size() >= kBufferBytes) templateText.resize(kBufferBytes - 1);
  reported_ = where;
  locationReported_ = true;
  deliver(number, fatal, std::move(templateText), args, true);
}

void MessageReporter::deliver(int number, bool fatal, std::string templateText,
                              std::span<const MessageArg> args, bool setsAbortFlag) {
  if (setsAbortFlag) abortFlag_.store(fatal ? 1 : 0);
  lastReportFatal_ = fatal;
  messageBuffer_ = formatMessage(templateText, args, kBufferBytes);
  if (onReport) onReport(number, messageBuffer_);
  openDialog();
}

void MessageReporter::deliverQueued() {
  std::vector<Queued> pending;
  {
    std::lock_guard lock(queueLock_);
    pending.swap(queue_);
  }
  for (const Queued& item : pending) {
    if (item.kind == QueuedKind::Box) {
      showBox(item.caption, item.text);
    } else {
      // A fatal report set the flag when it was made, but a non-fatal report on this
      // thread may have cleared it since: delivering it sets it again, so the run ends
      // with the message it shows. A non-fatal one never touches the flag.
      reportHere(item.number, item.fatal, item.args, item.fatal);
    }
  }
}

void MessageReporter::openDialog() {
  if (dialogShown_) return;
  dialogShown_ = true;
  if (onDialogOpen) onDialogOpen();
  platform::ErrorDialogRequest request;
  request.caption = sjis::toUtf8Lossy(caption);
  request.text = sjis::toUtf8Lossy(expandLineBreaks(messageBuffer_, kDialogBytes));
  request.showEdit = debugMode;
  request.editEnabled = debugMode && locationReported_;
  auto choice = platform_.showErrorDialog(request);
  if (choice == platform::ErrorDialogChoice::Edit && request.editEnabled && onEdit)
    onEdit(reported_);
}

void MessageReporter::showBox(std::string_view boxCaption, std::string_view text) {
  if (!onOwnerThread()) {
    enqueue({QueuedKind::Box, 0, false, {}, std::string(boxCaption), std::string(text)});
    return;
  }
  std::string shown(text);
  if (shown.size() >= kBufferBytes) shown.resize(kBufferBytes - 1);
  platform_.showMessageBox(sjis::toUtf8Lossy(boxCaption), sjis::toUtf8Lossy(shown),
                           platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace vx
