// The movie commands: MOVIE (slot 70), MOVIE_CLOSE (71), MOVIE_INFO (72),
// LAYER_MOVIE (73), LAYER_MOVIE_STOP (74), LAYER_MOVIE_INFO (75), and the Flash
// window's FLASH (22), FLASH_CLOSE (23) and FLASH_INFO (24).
#pragma once

#include <cstdint>

namespace vx {
class Engine;
struct PresentedPicture;
}  // namespace vx

namespace vx::movie_commands {

int8_t layerMovie(Engine& e);
int8_t layerMovieStop(Engine& e);
int8_t layerMovieInfo(Engine& e);
int8_t movie(Engine& e);
int8_t movieClose(Engine& e);
int8_t movieInfo(Engine& e);
int8_t flash(Engine& e);
int8_t flashClose(Engine& e);
int8_t flashInfo(Engine& e);

// Once per frame before the script passes: the due layer-movie frame.
void stepLayerMovie(Engine& e);
// Once per frame before the script passes: the window movie's due picture, and its end
// (the movie stops and MOVIE_INFO playing reads 0).
void pumpMovieEvents(Engine& e);
// The main window's picture moved or changed size: the window movie follows it.
void placeWindowMovie(Engine& e);
// Draws the playing window movie over the main window's presented picture.
void drawWindowMovie(Engine& e, PresentedPicture& shown);

}  // namespace vx::movie_commands
