// The window movie: any file FFmpeg reads, decoded on a worker and drawn over the main
// window's composed picture in the movie rectangle, timed by the frame clock (the
// virtual clock in headless runs). Its picture is scaled to the rectangle by the worker;
// the owner only takes the picture that is due and draws it.
//
// Threads: the owner (the thread that runs the frames) calls everything here. One worker
// per playing movie reads the file's bytes, decodes and converts up to kFramesAhead
// pictures into a queue; the queue, the output size and the end flag are shared under
// one mutex. When `waitForFrames` is set (headless runs) the owner waits until the
// worker has decoded past the due time, so what a frame shows depends on the clock
// alone; otherwise it takes what is ready and never waits.
//
// The sound of the file is not played.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "movie/MediaReader.h"
#include "resources/ResourceStore.h"

namespace vx::movie {

// A rectangle in pixels of the window's client area.
struct MovieRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const MovieRect&) const = default;
};

// Where the composed picture is shown in the client area, and the logical screen.
struct MoviePlacement {
  int logicalWidth = 0, logicalHeight = 0;
  int offsetX = 0, offsetY = 0;  // the picture's top-left corner in the client area
  int shownWidth = 0, shownHeight = 0;
};

// The movie rectangle of a movie at logical x, y, width, height: scaled from the
// logical screen to the shown picture, placed at the picture's corner.
MovieRect movieRectangle(const MoviePlacement& placement, int x, int y, int width, int height);

// A picture to draw over: B, G, R, A rows.
struct MoviePicture {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;
};

class WindowMovie {
 public:
  static constexpr size_t kFramesAhead = 3;
  // Start results: no file, and a file FFmpeg cannot play.
  static constexpr int kNoFile = -1;
  static constexpr int kCannotRender = -100;

  WindowMovie() = default;
  ~WindowMovie();
  WindowMovie(const WindowMovie&) = delete;
  WindowMovie& operator=(const WindowMovie&) = delete;

  // Starts `file` (a data name) at `where`: 0, kNoFile, kCannotRender, or -1 after the
  // resource store's (fatal) message when the file cannot be read.
  int start(resources::ResourceStore& store, std::string_view file, MovieRect where, uint32_t now,
            bool waitForFrames);
  // A new rectangle (the window changed size or the scripts moved the movie).
  void place(MovieRect where);
  // Stops the worker and releases the file.
  void stop();
  // Takes the picture due at `now`. True when the movie ended (its last picture's time
  // passed, or nothing more can be decoded): it has stopped then.
  bool pumpEvents(uint32_t now);

  bool playing() const { return worker_.joinable(); }
  MovieRect rect() const { return rect_; }
  // Draws the current picture over `picture`, which the window shows as `placement`
  // says (its pixels spread over shownWidth x shownHeight client pixels). Only what
  // falls inside the picture is drawn. False when there is nothing to draw.
  bool drawOver(const MoviePicture& picture, const MoviePlacement& placement) const;
  // Whether the picture changed since the last call.
  bool takeChanged() { return std::exchange(changed_, false); }

 private:
  void work();

  resources::ResourceBuffer file_;
  MovieRect rect_;
  uint32_t startTick_ = 0;
  bool waitForFrames_ = false;
  MediaFrame current_;
  bool hasCurrent_ = false;
  bool changed_ = false;

  std::unique_ptr<MediaReader> reader_;  // the worker's while it runs
  std::mutex lock_;
  std::condition_variable changedCondition_;
  std::deque<MediaFrame> queue_;
  int outputWidth_ = 1, outputHeight_ = 1;
  bool stop_ = false;
  bool finished_ = false;
  std::thread worker_;
};

}  // namespace vx::movie
