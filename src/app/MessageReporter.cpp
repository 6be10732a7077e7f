/*
 * Formats numbered messages and shows them in an error dialog. report uses the catalogue text
 * alone, while reportScript first prefixes the script file and line. Both end in deliver, which
 * sets the abort flag, keeps the formatted text, calls onReport and opens the dialog. The dialog
 * opens at most once per reporter, because dialogShown_ is only ever set here.
 */
#include "app/MessageReporter.h"

#include "app/ProcessState.h"
#include "base/ShiftJis.h"
#include "platform/Platform.h"

namespace vx {

namespace {

constexpr const char* kLocationTemplateUtf8 =
    "[対象ファイル]\n%s\n\n[場所]\n%d 行目\n\n[内容]\n\n";

// Turns each LF into CRLF and steps over whole Shift JIS characters, stopping before the output
// would reach maxBytes. With maxBytes 4, "a\nb" gives "a\r\n", because adding "b" would make 4
// bytes.
std::string expandLineBreaks(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t n = sjis::charLength(text, i);
    std::string_view piece = text[i] == '\n' ? std::string_view("\r\n") : text.substr(i, n);
    if (out.size() + piece.size() >= maxBytes) break;
    out += piece;
    // n - 1 because the loop's own increment adds the last byte.
    i += n - 1;
  }
  return out;
}

}  // namespace

MessageReporter::MessageReporter(platform::Platform& platform, ProcessState& process)
    : platform_(platform), process_(process) {}

void MessageReporter::report(int number, bool fatal, std::initializer_list<MessageArg> args) {
  reported_ = ScriptLocation{};
  locationReported_ = false;
  deliver(number, fatal, std::string(catalogue_.text(number)), args);
}

void MessageReporter::reportScript(int number, bool fatal, std::initializer_list<MessageArg> args) {
  ScriptLocation where;
  // With no location callback, or when it finds no script location, the message goes out without a
  // location.
  if (!currentScriptLocation || !currentScriptLocation(where)) {
    report(number, fatal, args);
    return;
  }
  // The location is formatted first, then the message text follows it as the template
  // for the caller's arguments; '%' in a script file name must not become a conversion.
  std::string escapedFile;
  // For example, "50%.txt" becomes "50%%.txt", so the formatting pass below yields the original
  // name.
  for (char c : where.file) {
    escapedFile += c;
    if (c == '%') escapedFile += '%';
  }
  std::string locationUtf8 = kLocationTemplateUtf8;
  std::string location = sjis::fromUtf8(locationUtf8).value_or(locationUtf8);
  MessageArg locationArgs[] = {escapedFile, int64_t{where.line}};
  std::string templateText = formatMessage(location, locationArgs, kBufferBytes);
  // The catalogue text is appended unformatted; in deliver it serves as the template for the
  // caller's arguments.
  templateText += catalogue_.text(number);
  if (templateText.size() >= kBufferBytes) templateText.resize(kBufferBytes - 1);
  reported_ = where;
  locationReported_ = true;
  deliver(number, fatal, std::move(templateText), args);
}

void MessageReporter::deliver(int number, bool fatal, std::string templateText,
                              std::initializer_list<MessageArg> args) {
  // A fatal report sets the abort flag to 1, and any other report sets it to 0.
  process_.abortFlag = fatal ? 1 : 0;
  lastReportFatal_ = fatal;
  messageBuffer_ = formatMessage(templateText, {args.begin(), args.size()}, kBufferBytes);
  if (onReport) onReport(number, messageBuffer_);
  openDialog();
}

void MessageReporter::openDialog() {
  // Later reports still replace messageBuffer_ and call onReport, but they show no further dialog.
  if (dialogShown_) return;
  dialogShown_ = true;
  if (onDialogOpen) onDialogOpen();
  platform::ErrorDialogRequest request;
  request.caption = sjis::toUtf8Lossy(caption);
  request.text = sjis::toUtf8Lossy(expandLineBreaks(messageBuffer_, kDialogBytes));
  request.showEdit = debugMode;
  // The Edit button is offered in debug mode but works only when a script location was reported,
  // and onEdit receives that location.
  request.editEnabled = debugMode && locationReported_;
  auto choice = platform_.showErrorDialog(request);
  if (choice == platform::ErrorDialogChoice::Edit && request.editEnabled && onEdit) onEdit(reported_);
}

void MessageReporter::showBox(std::string_view boxCaption, std::string_view text) {
  std::string shown(text);
  // Cut to kBufferBytes - 1 bytes, the same bound the reports keep.
  if (shown.size() >= kBufferBytes) shown.resize(kBufferBytes - 1);
  platform_.showMessageBox(sjis::toUtf8Lossy(boxCaption), sjis::toUtf8Lossy(shown),
                           platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace vx
