// Dragging a window by a layer: a left click on a pixel of the window's drag layer
// that is not transparent moves the window as if its caption had been dragged.
#pragma once

namespace vx {

class Engine;
struct GameWindow;

// Whether the client point (x, y) of the window lies on a drawn pixel of its drag
// layer: the point is mapped through the picture's placement into the display set,
// then into the layer (its position summed up to the display set). A pixel counts
// when its alpha is not 0, or, for a layer without per-pixel alpha, when any of its
// bytes is not 0.
bool dragLayerHit(Engine& engine, const GameWindow& window, int x, int y);

// Gives the system window the drag test for its drag layer (or removes it).
void installDragTest(Engine& engine, GameWindow& window);

}  // namespace vx
