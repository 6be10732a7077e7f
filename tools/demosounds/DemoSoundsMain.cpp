// Writes the demo game's sounds into a folder: "music.ogg" (a short looping chord
// progression) and "click.wav" (a click effect). Run at build time.
#include <cstdio>
#include <string>

#include "demosounds/SoundSynth.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vxdemosounds FOLDER\n");
    return 2;
  }
  using namespace vx::demosounds;
  const std::string folder = argv[1];
  // Four notes of half a second each: an intro note, then three that the loop repeats.
  Samples music{2, 44100, {}};
  for (double hz : {220.0, 261.63, 329.63, 392.0}) {
    const Samples note = tone(2, 44100, 500, hz, 0.25);
    music.data.insert(music.data.end(), note.data.begin(), note.data.end());
  }
  const auto ogg = oggVorbis(music, 0.0f);
  const auto wav = pcmWave(click(22050, 80));
  if (ogg.empty() || !writeFile(folder + "/music.ogg", ogg) ||
      !writeFile(folder + "/click.wav", wav)) {
    std::fprintf(stderr, "vxdemosounds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
