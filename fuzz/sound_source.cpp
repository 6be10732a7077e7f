// Fuzz target: a sound file image opened as WAV (chunk walk, converter) and as Ogg
// Vorbis (the memory callbacks), then seeked and streamed for a few halves, as the
// sound thread does with a file that a game names.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/SoundStreaming.h"

namespace {

class BytesLoader final : public vx::audio::SoundFileLoader {
 public:
  BytesLoader(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  vx::Result<std::vector<uint8_t>> read(std::string_view,
                                        const vx::resources::LookupRecord*) override {
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
};

void stream(vx::audio::SourceKind kind, BytesLoader& loader) {
  using namespace vx::audio;
  // A mixer so the output ring exists and every fill is copied into it.
  Mixer mixer(44100);
  StreamContext context{&mixer, &loader, true};
  SoundChannel c;
  c.fileName = "fuzz";
  c.sourceKind = kind;
  auto prepared = prepareSource({c.fileName, kind, false, nullptr}, context);
  if (!prepared.ok() || installSource(c, std::move(*prepared), context) != kStreamOk) return;
  c.loopEnd = static_cast<int32_t>(c.length / 2);
  c.loopStart = 1;
  seekSound(c, -20);
  for (int i = 0; i < 4; ++i) {
    c.fillOffset = (i % 2) ? c.outputBufferSize / 2 : 0;
    if (fillHalf(c).result != kStreamOk) break;
  }
  seekSound(c, c.length + 5);
  fillHalf(c);
  releaseSound(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesLoader loader(data, size);
  stream(vx::audio::SourceKind::Wave, loader);
  stream(vx::audio::SourceKind::OggVorbis, loader);
  return 0;
}
