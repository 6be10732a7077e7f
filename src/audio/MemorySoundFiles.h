// Sound files held in memory by name: a loader for tools, benchmarks and tests that
// hand the sound engine their data directly instead of through the resource store.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundStreaming.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {

class MemorySoundFiles final : public SoundFileLoader {
 public:
  Result<std::vector<uint8_t>> read(std::string_view name,
                                    const resources::LookupRecord*) override {
    auto it = files.find(std::string(name));
    if (it == files.end()) return Failure(msg::kFileNotFound, {std::string(name)});
    return it->second;
  }
  std::map<std::string, std::vector<uint8_t>> files;
};

}  // namespace vx::audio
