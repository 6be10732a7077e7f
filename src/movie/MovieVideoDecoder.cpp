/*
 * Decodes Theora frames on a worker thread ahead of the owner and hands them over through one
 * published slot under a mutex. load() opens the stream, resizes the owner's frame buffer, sizes
 * both picture buffers and then starts the worker. decodeFrame() takes or requests a frame and
 * copies it into the frame buffer row by row. The destructor stops and joins the worker.
 * reachable_ records where decoding ran out, so neither side waits for a frame that cannot come.
 */
#include "movie/MovieVideoDecoder.h"

#include <cstring>

#include "movie/TheoraStream.h"
#include "movie/YuvPicture.h"

namespace vx::movie {

MovieVideoDecoder::MovieVideoDecoder(SimdLevel level) : level_(level) {}

MovieVideoDecoder::~MovieVideoDecoder() {
  {
    std::lock_guard guard(lock_);
    // stop_ is set under the lock so the worker's wait cannot miss it.
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Status MovieVideoDecoder::load(MovieByteSource source, FrameBufferAccess frameBuffer,
                               std::string_view name) {
  source_ = std::move(source);
  frameBuffer_ = std::move(frameBuffer);
  VX_TRY_ASSIGN(auto stream, TheoraStream::open(source_, name));
  const TheoraFormat& format = stream->format();
  // The frame buffer is told the size before anything of that size is allocated.
  if (frameBuffer_.resize(format.pictureWidth, format.pictureHeight) != 0) return Failure();
  VX_TRY(stream->startDecoding());
  width_ = format.pictureWidth;
  height_ = format.pictureHeight;
  const size_t bytes = size_t(width_) * 4 * size_t(height_);
  taken_.assign(bytes, 0);
  ready_.assign(bytes, 0);
  totalFrames_ = stream->countFrames();
  stream_ = std::move(stream);
  // The worker starts only after every field it reads has been set.
  worker_ = std::thread([this] { work(); });
  return Status::success();
}

int MovieVideoDecoder::decodeFrame(uint32_t frame) {
  if (!stream_ || frame >= totalFrames_) return 0;
  // The frame already in the frame buffer is not copied again.
  if (delivered_ == frame) return 0;
  {
    std::unique_lock guard(lock_);
    if (published_ != frame) {
      request_ = frame;
      changed_.notify_all();
      changed_.wait(guard, [&] {
        // The wait ends when the frame is published, or when it lies at or past reachable_ while
        // still requested; in that case 0 is returned.
        return published_ == frame || (reachable_ && frame >= *reachable_ && request_ == frame);
      });
      if (published_ != frame) return 0;
    }
    // Swapping takes the picture under the lock without copying it.
    taken_.swap(ready_);
    published_.reset();
    // Decode the next frame while the owner shows this one.
    if (frame + 1 < totalFrames_) {
      request_ = frame + 1;
      changed_.notify_all();
    }
  }
  const size_t pitch = size_t(width_) * 4;
  for (int row = 0; row < height_; ++row) {
    uint8_t* destination = frameBuffer_.rowAddress(row);
    if (destination) std::memcpy(destination, taken_.data() + pitch * size_t(row), pitch);
  }
  delivered_ = frame;
  return 1;
}

void MovieVideoDecoder::work() {
  const YuvRowSet& rows = yuvRows(level_);
  std::vector<uint8_t> converted(ready_.size());
  const size_t pitch = size_t(width_) * 4;
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [&] {
      // The worker waits for a request it has not produced yet and that is not known to be
      // unreachable.
      return stop_ ||
             (request_ && request_ != produced_ && !(reachable_ && *request_ >= *reachable_));
    });
    if (stop_) return;
    uint32_t goal = *request_;
    guard.unlock();

    bool produced = false, rewound = false, ended = false;
    if (goal < stream_->nextFrame()) {
      // Only a clock that wrapped asks for an earlier frame: start again.
      if (!stream_->rewind().ok()) {
        // A failed rewind marks every frame as unreachable.
        guard.lock();
        reachable_ = 0;
        changed_.notify_all();
        continue;
      }
      rewound = true;
    }
    // Frames before the goal are decoded without conversion. For example, goal 7 with next frame 4
    // decodes 4, 5 and 6 and converts only 7.
    while (stream_->nextFrame() <= goal) {
      const bool wanted = stream_->nextFrame() == goal;
      YuvPicture picture;
      if (!stream_->decodeNext(wanted ? &picture : nullptr)) {
        ended = true;
        break;
      }
      if (wanted) {
        convertPicture(rows, picture, converted.data(), pitch, !topFirst_);
        produced = true;
      }
    }

    guard.lock();
    // A successful rewind clears any earlier limit.
    if (rewound) reachable_.reset();
    // Running out records the stream's position as the first frame that cannot be reached.
    if (ended) reachable_ = stream_->nextFrame();
    if (produced) {
      ready_.swap(converted);
      published_ = goal;
      produced_ = goal;
    }
    changed_.notify_all();
  }
}

}  // namespace vx::movie
