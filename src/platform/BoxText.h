// Plain-text forms of message boxes: the default answers and the one-line log form
// used by the headless backend (and by the SDL backend when no box can be shown).
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace vx::platform {

// The answer of a box closed with Enter: Ok for Ok/OkCancel, Yes for YesNo/YesNoCancel.
BoxAnswer defaultAnswer(BoxButtons buttons);
// Whether a box with these buttons offers that answer.
bool offersAnswer(BoxButtons buttons, BoxAnswer answer);
std::string_view answerName(BoxAnswer answer);
std::string_view choiceName(ErrorDialogChoice choice);

// "[box] CAPTION: TEXT -> ANSWER" with line breaks in TEXT written as "\n", so that
// each box is one line of the log. `kind` is "box" or "error".
std::string boxLogLine(std::string_view kind, std::string_view caption, std::string_view text,
                       std::string_view answer);

}  // namespace vx::platform
