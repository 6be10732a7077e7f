// Sound files held in memory by name: a loader for tools, benchmarks and tests that
// hand the sound engine their data directly instead of through the resource store.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundStreaming.h"

namespace vx::audio {

class MemorySoundFiles final : public SoundFileLoader {
 public:
  bool load(std::string_view name, std::vector<uint8_t>& bytes) override {
    auto it = files.find(std::string(name));
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  }
  std::map<std::string, std::vector<uint8_t>> files;
};

}  // namespace vx::audio
