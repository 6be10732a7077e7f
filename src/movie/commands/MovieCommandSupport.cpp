/*
 * Helpers shared by the movie commands: they apply script arguments to settings, put file names
 * into lower case with backslashes, and check a movie through the resource store. They also read a
 * file's first bytes for the MPEG probe and size the shared settings to the main window's logical
 * screen on first use.
 */
#include "movie/commands/MovieCommandSupport.h"

#include "app/Engine.h"
#include "base/ShiftJis.h"
#include "graphics/BoundedOperators.h"
#include "movie/MovieProbe.h"
#include "resources/FileLayer.h"

namespace vx::movie_commands {

int32_t applied(const script::ArgumentBinder& a, int p, int32_t current) {
  // Operator codes above 4 are treated as code 0.
  const uint8_t op = a.assignOperator(p);
  return static_cast<int32_t>(
      applyBounded(static_cast<AssignOperator>(op > 4 ? 0 : op), current, a.value(p)));
}

std::string movieFileName(std::string_view given) {
  std::string name = sjis::lowerAsciiCopy(given);
  sjis::toBackslashes(name);
  return name;
}

bool movieFileExists(Engine& e, std::string_view name) {
  if (name.empty()) return false;
  resources::LookupRecord record;
  return resources::locateResource(e.resources, name, record, false) > 0;
}

int probeMovieFile(Engine& e, std::string_view given) {
  const std::string path =
      std::string(resources::currentDataDirectory(e.resources)) + movieFileName(given);
  // Only the first five bytes are read; an unreadable file gives the missing code.
  const auto start = resources::readFilePrefix(resources::toNativePath(e.resources, path), 5);
  if (!start) return movie::kProbeMissing;
  return movie::probeMpegStart(*start);
}

movie::MovieSettings& movieSettings(Engine& e) {
  movie::MovieSettings& s = e.movies.settings;
  if (!s.sized) {
    s.width = screenWidth(e);
    s.height = screenHeight(e);
    s.sized = true;
  }
  return s;
}

int32_t screenWidth(Engine& e) {
  return e.windows.main().logicalWidth;
}
int32_t screenHeight(Engine& e) {
  return e.windows.main().logicalHeight;
}

}  // namespace vx::movie_commands
