// MOVIE and MOVIE_CLOSE: the settings of the window movie. Playing one (MOVIE with
// play 1) is not built yet and stops with the not-in-this-build message; stopping,
// closing and the settings work.
#include "app/Engine.h"
#include "movie/commands/MovieCommandSupport.h"
#include "movie/commands/MovieCommands.h"
#include "script/CommandTable.h"
#include "script/commands/Commands.h"

namespace vx::movie_commands {

namespace {
constexpr auto kMovie = script::command("MOVIE");
constexpr auto kMovieClose = script::command("MOVIE_CLOSE");
constexpr int kFile = kMovie.param("file");
constexpr int kPlay = kMovie.param("play");
constexpr int kX = kMovie.param("x");
constexpr int kY = kMovie.param("y");
constexpr int kWidth = kMovie.param("width");
constexpr int kHeight = kMovie.param("height");
constexpr int kVolume = kMovie.param("volume");
}  // namespace

int8_t movie(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kMovie.slot) != 0) return -1;
  movie::MovieSettings& s = movieSettings(e);
  if (a.has(kX)) s.x = applied(a, kX, s.x);
  if (a.has(kY)) s.y = applied(a, kY, s.y);
  if (a.has(kWidth)) s.width = applied(a, kWidth, s.width);
  if (a.has(kHeight)) s.height = applied(a, kHeight, s.height);
  if (a.has(kFile)) {
    const std::string file = movieFileName(a.text(kFile));
    if (!a.has(kX)) s.x = 0;
    if (!a.has(kY)) s.y = 0;
    if (!a.has(kWidth)) s.width = screenWidth(e);
    if (!a.has(kHeight)) s.height = screenHeight(e);
    // Missing movies are not errors: the command ends and only the settings changed.
    if (!movieFileExists(e, file)) return 0;
    s.file = file;
    s.windowMoviePlaying = false;
  }
  if (a.has(kVolume)) s.volume = static_cast<int32_t>(a.value(kVolume));
  if (!a.has(kPlay)) return 0;
  if (a.value(kPlay) == 0) {
    s.windowMoviePlaying = false;
    return 0;
  }
  if (a.value(kPlay) != 1) return 0;
  return script::commands::notYetAvailable(e);
}

int8_t movieClose(Engine& e) {
  if (e.script.args.bind(kMovieClose.slot) != 0) return -1;
  movie::MovieSettings& s = movieSettings(e);
  s.file.clear();
  s.windowMoviePlaying = false;
  s.volume = 256;
  return 0;
}

}  // namespace vx::movie_commands
