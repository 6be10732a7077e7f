/*
 * Turns a message box's button set into its answers from left to right, picks the answer that
 * Enter gives, checks whether a set offers an answer, names answers and error-dialog choices, and
 * builds the one-line log entry for a box. defaultAnswer works on top of boxButtons; the other
 * functions stand alone.
 */
#include "platform/BoxText.h"

namespace vx::platform {

std::vector<BoxAnswer> boxButtons(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return {BoxAnswer::Ok};
    case BoxButtons::OkCancel:
      return {BoxAnswer::Ok, BoxAnswer::Cancel};
    case BoxButtons::YesNo:
      return {BoxAnswer::Yes, BoxAnswer::No};
    case BoxButtons::YesNoCancel:
      return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
  }
  // A value outside the enum acts like a plain Ok box.
  return {BoxAnswer::Ok};
}

BoxAnswer defaultAnswer(BoxButtons buttons, int defaultButton) {
  std::vector<BoxAnswer> offered = boxButtons(buttons);
  // Any defaultButton outside 1 to the button count falls back to the first button; for example
  // YesNo with 3 has two buttons, so Yes comes back.
  bool valid = defaultButton >= 1 && size_t(defaultButton) <= offered.size();
  return offered[valid ? size_t(defaultButton - 1) : 0];
}

bool offersAnswer(BoxButtons buttons, BoxAnswer answer) {
  switch (buttons) {
    case BoxButtons::Ok:
      return answer == BoxAnswer::Ok;
    case BoxButtons::OkCancel:
      return answer == BoxAnswer::Ok || answer == BoxAnswer::Cancel;
    case BoxButtons::YesNo:
      return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
    case BoxButtons::YesNoCancel:
      // YesNoCancel offers every answer except Ok.
      return answer != BoxAnswer::Ok;
  }
  return false;
}

std::string_view answerName(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Ok:
      return "Ok";
    case BoxAnswer::Cancel:
      return "Cancel";
    case BoxAnswer::Yes:
      return "Yes";
    case BoxAnswer::No:
      return "No";
  }
  return "?";
}

std::string_view choiceName(ErrorDialogChoice choice) {
  return choice == ErrorDialogChoice::Edit ? "Edit" : "End";
}

std::string boxLogLine(std::string_view kind, std::string_view caption, std::string_view text,
                       std::string_view answer) {
  std::string line = "[";
  line += kind;
  line += "] ";
  line += caption;
  line += ": ";
  for (size_t i = 0; i < text.size(); ++i) {
    // The carriage return of a CR LF pair is skipped so the pair becomes one "\n"; a lone CR or LF
    // becomes "\n" too. For example "a\r\nb" is written as a, backslash, n, b.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r')
      line += "\\n";
    else
      line += text[i];
  }
  line += " -> ";
  line += answer;
  line += '\n';
  return line;
}

}  // namespace vx::platform
