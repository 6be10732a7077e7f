#include "audio/StoreSoundFiles.h"

#include <string>
#include <utility>

#include "messages/MessageNumbers.h"

namespace vx::audio {

Result<std::vector<uint8_t>> StoreSoundFiles::read(std::string_view name,
                                                   const resources::LookupRecord* found) {
  resources::LookupRecord looked;
  if (!found) {
    if (resources::locateResource(store_, name, looked) <= 0)
      return Failure(msg::kFileNotFound, {std::string(name)});
    found = &looked;
  }
  // A read failure has been reported by the store already; the failure only says so.
  resources::ResourceBuffer buffer;
  if (resources::readResource(store_, *found, name, buffer) != 0)
    return Failure(msg::kCannotRead, {std::string(name)});
  return std::move(buffer.bytes);
}

}  // namespace vx::audio
