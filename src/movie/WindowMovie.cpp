/*
 * Places, paces and draws a movie decoded on a worker thread. start loads the file, opens a
 * MediaReader on its bytes and launches work, which fills queue_ up to kFramesAhead frames at the
 * output size held under lock_. pumpEvents, on the owner's thread, moves due frames into current_
 * and can wait on the same condition variable. drawOver copies current_ into the composed picture,
 * and stop wakes and joins the worker before anything it uses is released.
 */
#include "movie/WindowMovie.h"

#include <algorithm>
#include <cstring>

namespace vx::movie {

MovieRect movieRectangle(const MoviePlacement& p, int x, int y, int width, int height) {
  // A factor is 1 while the logical screen has no size.
  const double fx = p.logicalWidth > 0 ? double(p.shownWidth) / p.logicalWidth : 1.0;
  const double fy = p.logicalHeight > 0 ? double(p.shownHeight) / p.logicalHeight : 1.0;
  const auto truncated = [](double v) {
    // Clamping before the cast keeps an out-of-range double from reaching the int conversion.
    // Example: logical 640 wide, shown 1280 at offset 100, maps x 10 and width 320 to x 120 and
    // width 640.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  MovieRect r;
  r.x = truncated(p.offsetX + x * fx);
  r.y = truncated(p.offsetY + y * fy);
  r.width = p.logicalWidth > 0 ? truncated(int64_t{width} * p.shownWidth / p.logicalWidth) : width;
  r.height =
      p.logicalHeight > 0 ? truncated(int64_t{height} * p.shownHeight / p.logicalHeight) : height;
  return r;
}

WindowMovie::~WindowMovie() {
  stop();
}

int WindowMovie::start(resources::ResourceStore& store, std::string_view file, MovieRect where,
                       uint32_t now, bool waitForFrames) {
  stop();
  if (file.empty()) return kNoFile;
  if (resources::loadResourceFile(store, file, file_) != 0) return -1;
  reader_ = MediaReader::open(file_.bytes);
  if (!reader_) {
    stop();
    return kCannotRender;
  }
  rect_ = where;
  startTick_ = now;
  waitForFrames_ = waitForFrames;
  stop_ = false;
  finished_ = false;
  outputWidth_ = std::clamp(where.width, 1, MediaReader::kMaxOutputSide);
  outputHeight_ = std::clamp(where.height, 1, MediaReader::kMaxOutputSide);
  worker_ = std::thread([this] { work(); });
  return 0;
}

void WindowMovie::place(MovieRect where) {
  rect_ = where;
  std::lock_guard hold(lock_);
  // Only the worker's next frame uses the new size; frames already queued keep the old one, and
  // drawOver scales them.
  outputWidth_ = std::clamp(where.width, 1, MediaReader::kMaxOutputSide);
  outputHeight_ = std::clamp(where.height, 1, MediaReader::kMaxOutputSide);
  changed_ = true;
}

void WindowMovie::stop() {
  if (worker_.joinable()) {
    {
      std::lock_guard hold(lock_);
      stop_ = true;
    }
    changedCondition_.notify_all();
    // The join comes before reader_ is reset, since the worker may still be inside reader_->next.
    worker_.join();
  }
  reader_.reset();
  queue_.clear();
  file_.bytes = {};
  current_ = {};
  changed_ = hasCurrent_;
  hasCurrent_ = false;
}

void WindowMovie::work() {
  for (;;) {
    int width = 0, height = 0;
    {
      std::unique_lock hold(lock_);
      changedCondition_.wait(hold, [this] { return stop_ || queue_.size() < kFramesAhead; });
      if (stop_) return;
      width = outputWidth_;
      height = outputHeight_;
    }
    MediaFrame frame;
    const bool more = reader_->next(width, height, frame);
    {
      std::lock_guard hold(lock_);
      if (more)
        queue_.push_back(std::move(frame));
      else
        finished_ = true;
    }
    changedCondition_.notify_all();
    if (!more) return;
  }
}

bool WindowMovie::pumpEvents(uint32_t now) {
  if (!playing()) return false;
  // The difference is taken in uint32_t, so a tick counter that wraps still gives the right time:
  // a start of 0xFFFFFFF0 and a now of 0x10 give 32 ms.
  const int64_t elapsed = static_cast<uint32_t>(now - startTick_);
  bool ended = false;
  {
    std::unique_lock hold(lock_);
    for (;;) {
      bool took = false;
      // Every frame already due is taken and the last one wins, so late frames are skipped rather
      // than shown in turn.
      while (!queue_.empty() && queue_.front().startMs <= elapsed) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        hasCurrent_ = changed_ = took = true;
      }
      if (took) changedCondition_.notify_all();
      // The due picture is known once a later one is queued or the stream ended.
      if (finished_ || !queue_.empty() || !waitForFrames_) break;
      changedCondition_.wait(hold, [this] { return finished_ || !queue_.empty(); });
    }
    // The movie ends once the worker has finished, nothing is queued, and the last picture's end
    // time has passed or no picture was ever shown.
    ended = finished_ && queue_.empty() && (!hasCurrent_ || elapsed >= current_.endMs);
  }
  // stop takes lock_ and joins the worker, so it must run after the unique_lock above is released.
  if (ended) stop();
  return ended;
}

bool WindowMovie::drawOver(const MoviePicture& picture, const MoviePlacement& placement) const {
  if (!hasCurrent_ || !picture.pixels || picture.width <= 0 || picture.height <= 0 ||
      rect_.width <= 0 || rect_.height <= 0 || current_.width <= 0 || current_.height <= 0)
    return false;
  const int64_t shownWidth = placement.shownWidth > 0 ? placement.shownWidth : picture.width;
  const int64_t shownHeight = placement.shownHeight > 0 ? placement.shownHeight : picture.height;
  // The rectangle in picture pixels.
  const int64_t x0 = (int64_t{rect_.x} - placement.offsetX) * picture.width / shownWidth;
  const int64_t y0 = (int64_t{rect_.y} - placement.offsetY) * picture.height / shownHeight;
  // Example: a 640-pixel-wide picture shown over 1280 client pixels at offset 0 turns rect x 200,
  // width 400 into x0 100, w 200. w and h are at least 1, so the sampling below never divides by
  // zero.
  const int64_t w = std::max<int64_t>(int64_t{rect_.width} * picture.width / shownWidth, 1);
  const int64_t h = std::max<int64_t>(int64_t{rect_.height} * picture.height / shownHeight, 1);
  const int64_t left = std::max<int64_t>(x0, 0), right = std::min<int64_t>(x0 + w, picture.width);
  const int64_t top = std::max<int64_t>(y0, 0), bottom = std::min<int64_t>(y0 + h, picture.height);
  if (left >= right || top >= bottom) return false;
  const bool sameSize = w == current_.width && h == current_.height;
  for (int64_t y = top; y < bottom; ++y) {
    // This is nearest-neighbour sampling. y - y0 runs from 0 to below h, so sy stays inside
    // current_'s rows, and sx below does the same for columns.
    const int64_t sy = (y - y0) * current_.height / h;
    const uint8_t* source = current_.pixels.data() + size_t(sy) * size_t(current_.width) * 4;
    uint8_t* target = picture.pixels + size_t(y) * size_t(picture.pitch);
    if (sameSize) {
      std::memcpy(target + left * 4, source + (left - x0) * 4, size_t(right - left) * 4);
    } else {
      for (int64_t x = left; x < right; ++x) {
        const int64_t sx = (x - x0) * current_.width / w;
        std::memcpy(target + x * 4, source + sx * 4, 4);
      }
    }
    // The movie is opaque.
    for (int64_t x = left; x < right; ++x) target[x * 4 + 3] = 0xFF;
  }
  return true;
}

}  // namespace vx::movie
