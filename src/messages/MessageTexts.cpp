/*
 * Returns a message row's text in one language, composing the licence notice from the
 * linked-library list.
 */
#include "messages/MessageTexts.h"

#include "messages/LinkedLibraries.h"

namespace vx::msg {

std::string messageText(const MessageText& row, bool english) {
  // The licence row holds nullptr for both texts in the table, so its text must come from
  // licenceNotice rather than from the row.
  if (row.number == kLicenceNotice) return licenceNotice(english);
  return english ? row.english : row.japanese;
}

}  // namespace vx::msg
