/*
 * Normalises a script's save name, checks its length and for folder separators, then adds the
 * extension.
 */
#include "save/SaveNames.h"

#include "base/ShiftJis.h"

namespace vx::save {

SaveFailure checkSaveName(std::string_view given, std::string_view commandName,
                          std::string& fileName) {
  std::string name(given);
  sjis::lowerAscii(name);
  sjis::toBackslashes(name);
  // The 32-byte limit applies before ".sd" is added, so a 32-byte name becomes 35 bytes.
  if (name.size() > kMaxNameBytes)
    return SaveFailure::message(messages::kNameTooLong, {std::string(commandName), name});
  // Stepping by character length keeps the second byte of a two-byte character from counting as a
  // backslash.
  for (size_t i = 0; i < name.size(); i += sjis::charLength(name, i))
    if (name[i] == '\\')
      return SaveFailure::message(messages::kBackslashInName, {std::string(commandName), name});
  const bool hasExtension =
      name.size() >= 3 &&
      sjis::equalsIgnoreCase(std::string_view(name).substr(name.size() - 3), ".sd");
  if (!hasExtension) name += ".sd";
  fileName = std::move(name);
  return {};
}

}  // namespace vx::save
