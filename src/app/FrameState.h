// Per-frame bookkeeping of the main loop: counters and the switches that decide
// whether a frame runs, draws and presents.
#pragma once

#include <cstdint>

namespace vx {

struct PopupMenuRequest {
  uint8_t menu = 0;  // 0: none
  int x = 0, y = 0;
};

struct FrameState {
  // Frames that ran: what scripts read as the frame count. The pause holds it.
  uint64_t frameCounter = 0;
  // Passes of the main loop, held ones included (the frame observer counts these).
  uint64_t loopPass = 0;
  bool skipDrawing = false;
  bool firstFrameShown = false;
  bool frameSuspend = false;   // the exit confirmation box is open
  bool forcedDrawing = false;  // draw even while a window movie plays
  bool renderSuspend = false;
  PopupMenuRequest popup;
};

}  // namespace vx
