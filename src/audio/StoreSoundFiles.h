// Sound files from the resource store (loose files, the compiler link, packs): the
// loader of the player. The sound thread calls it without the engine's lock.
#pragma once

#include "audio/SoundStreaming.h"
#include "resources/ResourceStore.h"

namespace vx::audio {

class StoreSoundFiles final : public SoundFileLoader {
 public:
  explicit StoreSoundFiles(resources::ResourceStore& store) : store_(store) {}
  // Reads where the script side found the file when it says so; looks the name up
  // only when it did not (a play that loads the file again).
  Result<std::vector<uint8_t>> read(std::string_view name,
                                    const resources::LookupRecord* found) override;

 private:
  resources::ResourceStore& store_;
};

}  // namespace vx::audio
