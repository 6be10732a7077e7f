// MOVIE_INFO: a movie setting, or the MPEG probe of a file.
#include "app/Engine.h"
#include "movie/commands/MovieCommandSupport.h"
#include "movie/commands/MovieCommands.h"
#include "script/CommandTable.h"

namespace vx::movie_commands {

namespace {
constexpr auto kMovieInfo = script::command("MOVIE_INFO");
constexpr int kPlaying = kMovieInfo.param("playing");
constexpr int kX = kMovieInfo.param("x");
constexpr int kY = kMovieInfo.param("y");
constexpr int kWidth = kMovieInfo.param("width");
constexpr int kHeight = kMovieInfo.param("height");
constexpr int kVolume = kMovieInfo.param("volume");
constexpr int kProbe = kMovieInfo.param("probe");
constexpr int kResult = kMovieInfo.param("result");
}  // namespace

int8_t movieInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kMovieInfo.slot) != 0) return -1;
  // Taking the settings sizes them to the screen if no command has done so yet.
  const movie::MovieSettings& s = movieSettings(e);
  const script::VariableReference destination = a.destination(kResult);
  // Values line up with selectors by index, and the first selector given wins: with x and width
  // both given, only x is stored.
  const int64_t values[] = {s.windowMoviePlaying ? 1 : 0, s.x, s.y, s.width, s.height, s.volume};
  const int selectors[] = {kPlaying, kX, kY, kWidth, kHeight, kVolume};
  for (size_t i = 0; i < std::size(selectors); ++i) {
    if (!a.has(selectors[i])) continue;
    m.storeNumber(destination, values[i]);
    return m.engineAborted() ? -1 : 0;
  }
  // The probe is answered only when no setting selector is given; with no selector at all, nothing
  // is stored.
  if (a.has(kProbe)) m.storeNumber(destination, probeMovieFile(e, a.text(kProbe)));
  // A store that aborted the engine ends the command with -1.
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::movie_commands
