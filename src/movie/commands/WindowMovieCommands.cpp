// MOVIE and MOVIE_CLOSE, the window movie's end and placement, and drawing it over the
// main window's picture.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "movie/commands/MovieCommandSupport.h"
#include "movie/commands/MovieCommands.h"
#include "script/CommandTable.h"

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

// MOVIE play=1 before any movie file (its text is in the message table).
constexpr int kNoMovieFile = 101510;
constexpr const char* kPlaybackErrorUtf8 = "ムービー再生エラー (Error No.%d)";

movie::MoviePlacement mainPlacement(Engine& e) {
  const GameWindow& w = e.windows.main();
  return {w.logicalWidth, w.logicalHeight, w.fit.offsetX, w.fit.offsetY, w.fit.width, w.fit.height};
}

movie::MovieRect settingsRectangle(Engine& e) {
  const movie::MovieSettings& s = movieSettings(e);
  return movie::movieRectangle(mainPlacement(e), s.x, s.y, s.width, s.height);
}

// The window movie is gone: the game's picture is shown whole again.
void stopWindowMovie(Engine& e) {
  e.movies.window.stop();
  e.movies.settings.windowMoviePlaying = false;
  redrawWindow(e.windows.main());
}

int8_t playWindowMovie(Engine& e) {
  movie::MovieSettings& s = movieSettings(e);
  const int result = e.movies.window.start(e.resources, s.file, settingsRectangle(e), e.clock.now(),
                                           e.platform.headless());
  if (result == 0) {
    s.windowMoviePlaying = true;
    return 0;
  }
  s.windowMoviePlaying = false;
  redrawWindow(e.windows.main());
  if (result == movie::WindowMovie::kNoFile) {
    e.messages.reportScript(kNoMovieFile, false);
  } else if (result < -1) {
    std::string text = kPlaybackErrorUtf8;
    text.replace(text.find("%d"), 2, std::to_string(result));
    e.messages.showBox("", sjis::fromUtf8(text).value_or(""));
  }
  // A file the store could not read was reported by the store (fatal).
  return -1;
}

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
    stopWindowMovie(e);
    return 0;
  }
  if (a.value(kPlay) != 1) return 0;
  // Without a file this plays the last movie file again, at the settings' place now.
  return playWindowMovie(e);
}

int8_t movieClose(Engine& e) {
  if (e.script.args.bind(kMovieClose.slot) != 0) return -1;
  movie::MovieSettings& s = movieSettings(e);
  stopWindowMovie(e);
  s.file.clear();
  s.volume = 256;
  return 0;
}

void pumpMovieEvents(Engine& e) {
  if (e.movies.window.playing() && e.movies.window.pumpEvents(e.clock.now())) stopWindowMovie(e);
}

void placeWindowMovie(Engine& e) {
  if (e.movies.window.playing()) e.movies.window.place(settingsRectangle(e));
}

void drawWindowMovie(Engine& e, PresentedPicture& shown) {
  movie::WindowMovie& movie = e.movies.window;
  const bool changed = movie.takeChanged();
  // Nothing new under the movie and no new picture of it: the window keeps what it shows.
  if (!movie.playing() || (!changed && shown.dirty.empty())) return;
  const GameWindow& w = e.windows.main();
  const movie::MoviePlacement placement = mainPlacement(e);
  // A black window is one pixel stretched over the picture's place.
  const int width = shown.black ? std::max(w.fit.width, 1) : shown.picture.width;
  const int height = shown.black ? std::max(w.fit.height, 1) : shown.picture.height;
  const size_t pitch = size_t(width) * 4;
  std::vector<uint8_t>& pixels = e.movies.presented;
  pixels.resize(pitch * size_t(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels.data() + size_t(y) * pitch;
    if (shown.black) {
      for (int x = 0; x < width; ++x) std::memcpy(row + x * 4, shown.picture.pixels, 4);
    } else {
      std::memcpy(row, shown.picture.pixels + size_t(y) * size_t(shown.picture.pitch), pitch);
    }
  }
  if (!movie.drawOver({pixels.data(), width, height, static_cast<int>(pitch)}, placement)) return;
  shown.picture = {pixels.data(), width, height, static_cast<int>(pitch)};
  shown.black = false;
  shown.dirty = {0, 0, width, height};
}

}  // namespace vx::movie_commands
