// LAYER_MOVIE, LAYER_MOVIE_STOP, LAYER_MOVIE_INFO and the per-frame step.
#include "app/Engine.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "movie/commands/MovieCommandSupport.h"
#include "movie/commands/MovieCommands.h"
#include "script/CommandTable.h"

namespace vx::movie_commands {

namespace {

constexpr auto kLayerMovie = script::command("LAYER_MOVIE");
constexpr auto kLayerMovieInfo = script::command("LAYER_MOVIE_INFO");

constexpr int kLayer = kLayerMovie.param("layer");
constexpr int kLayerIndex = kLayerMovie.param("layer_index");
constexpr int kFile = kLayerMovie.param("file");
constexpr int kWidth = kLayerMovie.param("width");
constexpr int kHeight = kLayerMovie.param("height");

// layerMovieInfo tests these selectors in this order and answers only the first one given.
constexpr int kPlaying = kLayerMovieInfo.param("playing");
constexpr int kSample = kLayerMovieInfo.param("sample");
constexpr int kHeightSetting = kLayerMovieInfo.param("height");
constexpr int kVolume = kLayerMovieInfo.param("volume");
constexpr int kProbe = kLayerMovieInfo.param("probe");
constexpr int kResult = kLayerMovieInfo.param("result");

// The level passed to the layer movie for pixel work; without a compositor it is Plain.
SimdLevel pixelLevel(const Engine& e) {
  return e.compositor ? e.compositor->simdLevel() : SimdLevel::Plain;
}

}  // namespace

int8_t layerMovie(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  // A binding failure ends the command with -1 before any setting changes.
  if (a.bind(kLayerMovie.slot) != 0) return -1;
  ObjectNode* target = nullptr;
  if (a.has(kLayer)) {
    // Without layer the target stays null; a layer name that finds nothing ends the command with
    // -1.
    target = layer_commands::findNamedLayer(e, kLayerMovie.slot, kLayer, kLayerIndex);
    if (!target) return -1;
  }
  movie::MovieSettings& s = movieSettings(e);
  // Width and height go into the same settings the window movie uses, through their assignment
  // operators, even when no file follows.
  if (a.has(kWidth)) s.width = applied(a, kWidth, s.width);
  if (a.has(kHeight)) s.height = applied(a, kHeight, s.height);
  if (!a.has(kFile)) return 0;
  const std::string file = movieFileName(a.text(kFile));
  // With a file, a size not given falls back to the logical screen, not to the earlier setting: on
  // an 800x600 screen, width=320 alone gives 320x600.
  if (!a.has(kWidth)) s.width = screenWidth(e);
  if (!a.has(kHeight)) s.height = screenHeight(e);
  // Missing movies are not errors. The check goes through the resource store, so a
  // movie inside a pack archive plays like a loose one.
  if (!movieFileExists(e, file)) return 0;
  const movie::LayerMovie::Context context{e.resources, e.messages, pixelLevel(e)};
  // A start that fails with a negative result ends the command with -1.
  return e.movies.layer.start(context, file, target, e.clock.now()) < 0 ? -1 : 0;
}

int8_t layerMovieStop(Engine& e) {
  e.movies.layer.stop();
  return 0;
}

int8_t layerMovieInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kLayerMovieInfo.slot) != 0) return -1;
  const script::VariableReference destination = a.destination(kResult);
  const movie::Movies& movies = e.movies;
  int64_t value = 0;
  if (a.has(kPlaying)) {
    // The layer movie's own flag: what a script waiting for its movie needs.
    value = movies.layer.playing() ? 1 : 0;
  } else if (a.has(kSample)) {
    value = static_cast<int64_t>(movies.layer.sample(e.clock.now()));
  } else if (a.has(kHeightSetting)) {
    value = movieSettings(e).height;
  } else if (a.has(kVolume)) {
    value = movies.settings.volume;
  } else if (a.has(kProbe)) {
    value = probeMovieFile(e, a.text(kProbe));
  } else {
    // With no selector given, nothing is stored and the command ends with 0.
    return 0;
  }
  m.storeNumber(destination, value);
  // A store that aborted the engine ends the command with -1.
  return m.engineAborted() ? -1 : 0;
}

void stepLayerMovie(Engine& e) {
  // Steps only while the layer movie plays, using the same clock as its start.
  if (e.movies.layer.playing()) e.movies.layer.step(e.clock.now());
}

}  // namespace vx::movie_commands
