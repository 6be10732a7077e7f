// The sound path's cost. Each "second" benchmark produces one second of 44.1 kHz
// stereo output, so its time per iteration is directly the share of one core that
// sound playback takes (10 ms per iteration = 1 %).
// - Mix32: the mixer alone with 32 playing buffers, each with its own volume, pan
//   and playback rate (resampled).
// - WholePath: 8 Ogg Vorbis streams and 16 WAV effects through the sound engine:
//   ticks every 20 ms (fades, play cursors, refills with Ogg decoding) plus the mix.
// - VorbisfileAlone: libvorbisfile decoding the same 8 streams for one second, the
//   floor under the whole path.
// - PlayToFirstSample: handling a Load and a Play of an Ogg stream until the first
//   half second is in its buffer (the work between a SOUND ... play and the device
//   being able to take the first sample).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "audio/MemorySoundFiles.h"
#include "audio/OggMemory.h"
#include "audio/SoundEngine.h"
#include "demosounds/SoundSynth.h"

namespace {

using namespace vx;
using namespace vx::audio;

constexpr uint32_t kRate = 44100;
constexpr size_t kBlock = 1024;

const std::vector<uint8_t>& oggImage() {
  static const std::vector<uint8_t> image =
      demosounds::oggVorbis(demosounds::tone(2, 44100, 4000, 330.0), 0.3f);
  return image;
}

void mixOneSecond(Mixer& mixer, std::vector<int16_t>& out,
                  const std::function<void()>& everyTick = {}) {
  size_t frames = 0;
  uint32_t sinceTick = 0;
  while (frames < kRate) {
    const size_t n = std::min(kBlock, kRate - frames);
    mixer.mix(out.data(), n);
    frames += n;
    sinceTick += static_cast<uint32_t>(n);
    if (everyTick && sinceTick >= kRate / 50) {  // 20 ms
      sinceTick -= kRate / 50;
      everyTick();
    }
  }
}

void Mix32(benchmark::State& state) {
  Mixer mixer(kRate);
  PcmFormat f{2, kRate, kRate * 4, 4, 16};
  std::vector<std::unique_ptr<SecondaryBuffer>> buffers;
  std::vector<uint8_t> noise(kRate * 4);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  for (int i = 0; i < 32; ++i) {
    auto b = mixer.createBuffer(f, kRate * 4);
    b->write(0, noise);
    b->setVolume(-100 * i);
    b->setPan(-3000 + 200 * i);
    b->setPlaybackRate(kRate / 2 + static_cast<uint32_t>(i) * 1500);
    b->play();
    buffers.push_back(std::move(b));
  }
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    mixOneSecond(mixer, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate * 32);
}
BENCHMARK(Mix32)->Unit(benchmark::kMillisecond);

void WholePath(benchmark::State& state) {
  ObjectTree tree("S0", true, 1);
  SoundEngine::prepareTree(tree);
  MemorySoundFiles loader;
  loader.files["music.ogg"] = oggImage();
  loader.files["effect.wav"] = demosounds::pcmWave(demosounds::tone(1, 22050, 700, 880.0));
  Mixer mixer(kRate);
  uint32_t now = 1;
  SoundEngineSetup setup;
  setup.tree = &tree;
  setup.loader = &loader;
  setup.mixer = &mixer;
  setup.clock = [&] { return now; };
  setup.inlineDriving = true;
  SoundEngine engine(setup);
  for (int i = 0; i < 24; ++i) {
    const bool ogg = i < 8;
    ObjectNode* n = nullptr;
    {
      auto guard = engine.lock();
      n = tree.create("S0/s" + std::to_string(i), false, 1);
      auto c = std::make_unique<SoundChannel>();
      c->sourceKind = ogg ? SourceKind::OggVorbis : SourceKind::Wave;
      ObjectTree::setRecord(*n, std::move(c));
    }
    engine.postAndWait(n, SoundOp::Load, 0, ogg ? "music.ogg" : "effect.wav");
    engine.post(n, SoundOp::SetPan, 64 + 16 * i);
    engine.post(n, SoundOp::SetFrequency, 200 + 4 * i);
    engine.postAndWait(n, SoundOp::Play, 100);
  }
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    mixOneSecond(mixer, out, [&] {
      now += 20;
      engine.tick(now);
    });
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(WholePath)->Unit(benchmark::kMillisecond);

void VorbisfileAlone(benchmark::State& state) {
  std::vector<OggMemorySource> sources(8, OggMemorySource{oggImage(), 0});
  std::vector<std::unique_ptr<OggStream>> streams;
  for (auto& s : sources) {
    streams.push_back(std::make_unique<OggStream>());
    streams.back()->open(s);
  }
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    for (auto& stream : streams) {
      long total = 0;
      int section = 0;
      while (total < static_cast<long>(kRate * 4)) {
        const long got = ov_read(stream->file(), buffer.data(), 4096, 0, 2, 1, &section);
        if (got <= 0) {
          ov_pcm_seek(stream->file(), 0);
          continue;
        }
        total += got;
      }
    }
  }
}
BENCHMARK(VorbisfileAlone)->Unit(benchmark::kMillisecond);

void PlayToFirstSample(benchmark::State& state) {
  ObjectTree tree("S0", true, 1);
  SoundEngine::prepareTree(tree);
  MemorySoundFiles loader;
  loader.files["music.ogg"] = oggImage();
  Mixer mixer(kRate);
  SoundEngineSetup setup;
  setup.tree = &tree;
  setup.loader = &loader;
  setup.mixer = &mixer;
  setup.clock = [] { return 1u; };
  setup.inlineDriving = true;
  SoundEngine engine(setup);
  ObjectNode* n = nullptr;
  {
    auto guard = engine.lock();
    n = tree.create("S0/m", false, 1);
    auto c = std::make_unique<SoundChannel>();
    c->sourceKind = SourceKind::OggVorbis;
    ObjectTree::setRecord(*n, std::move(c));
  }
  for (auto _ : state) {
    engine.postAndWait(n, SoundOp::Load, 0, "music.ogg");
    engine.postAndWait(n, SoundOp::Play, 0);
    engine.postAndWait(n, SoundOp::Unload, 0);
  }
}
BENCHMARK(PlayToFirstSample)->Unit(benchmark::kMillisecond);

}  // namespace
