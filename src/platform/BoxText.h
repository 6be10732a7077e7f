// Plain-text forms of message boxes: the default answers and the one-line log form
// used by the headless backend (and by the SDL backend when no box can be shown).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace vx::platform {

// The buttons of a box from left to right.
std::vector<BoxAnswer> boxButtons(BoxButtons buttons);
// The answer of a box closed with Enter: its default button (1 ... 3), the first
// button (Ok or Yes) when there is no such button.
BoxAnswer defaultAnswer(BoxButtons buttons, int defaultButton = 1);
// Whether a box with these buttons offers that answer.
bool offersAnswer(BoxButtons buttons, BoxAnswer answer);
std::string_view answerName(BoxAnswer answer);
std::string_view choiceName(ErrorDialogChoice choice);

// "[box] CAPTION: TEXT -> ANSWER" with line breaks in TEXT written as "\n", so that
// each box is one line of the log. `kind` is "box" or "error".
std::string boxLogLine(std::string_view kind, std::string_view caption, std::string_view text,
                       std::string_view answer);

}  // namespace vx::platform
