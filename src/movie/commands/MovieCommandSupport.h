// What the movie commands share: settings arithmetic, file names in the engine's form,
// the existence check and the probe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "movie/MovieSettings.h"
#include "script/ArgumentBinder.h"

namespace vx {
class Engine;
}

namespace vx::movie_commands {

// A number argument applied to a setting with its assignment operator.
int32_t applied(const script::ArgumentBinder& a, int p, int32_t current);
// Lower-case ASCII letters and "\" separators.
std::string movieFileName(std::string_view given);
// Whether the name can be read: a loose file or an entry the resource store finds.
bool movieFileExists(Engine& e, std::string_view name);
// MOVIE_INFO's probe of a file under the data directory: 0 missing, 1, 2 or 255.
int probeMovieFile(Engine& e, std::string_view given);
// The movie settings, sized to the logical screen on first use.
movie::MovieSettings& movieSettings(Engine& e);
int32_t screenWidth(Engine& e);
int32_t screenHeight(Engine& e);

}  // namespace vx::movie_commands
