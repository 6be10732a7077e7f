// The layer movie: an Ogg Theora file decoded frame by frame into the pixels of an
// existing layer at 30 frames per second of wall-clock time. Owns the file's bytes,
// the frame buffer (32-bit pixels, a row table, 1 x 1 until the stream tells its size),
// the two decoders and the target layer, which it forgets when the layer leaves the
// tree.
//
// Threads: everything here runs on the thread that runs the frames; the video
// decoder's worker only reads the file bytes, which stay until the decoders are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/CpuFeatures.h"
#include "objects/ObjectTree.h"
#include "resources/ResourceStore.h"

namespace vx {
class MessageSink;
}

namespace vx::movie {

class MovieVideoDecoder;
class MovieAudioDecoder;

class LayerMovie {
 public:
  // Frame buffers past these are refused with the allocation box: no layer is wider,
  // and the area allows a 4096 x 4096 picture.
  static constexpr int kMaxFrameWidth = 8192;
  static constexpr int64_t kMaxFramePixels = int64_t{4096} * 4096;
  // Layer movies run at this rate of wall-clock time, whatever the stream says.
  static constexpr uint32_t kFramesPerSecond = 30;

  explicit LayerMovie(ObjectTree& layers);
  ~LayerMovie();
  LayerMovie(const LayerMovie&) = delete;
  LayerMovie& operator=(const LayerMovie&) = delete;

  struct Context {
    resources::ResourceStore& store;
    MessageSink& messages;
    SimdLevel level;
  };
  // Opens `file` (a data name) for `target` and delivers frame 0. 0, or -1 after a
  // (fatal) resource message.
  int start(const Context& context, std::string_view file, ObjectNode* target, uint32_t now);
  // Once per frame while playing: delivers the frame due at `now`, or ends the movie
  // after its last frame and clears the target layer.
  void step(uint32_t now);
  // Frees the decoders, the frame buffer and the file; forgets the target.
  void stop();

  bool playing() const { return playing_; }
  // The audio stream's sample position at `now` (0 without a movie).
  uint64_t sample(uint32_t now) const;

  // The frame due `elapsed` milliseconds after the start: the product in unsigned 32-bit
  // arithmetic, truncated, as layer movies have always counted (it wraps after 39.7 hours).
  static uint32_t frameAt(uint32_t elapsed) { return elapsed * kFramesPerSecond / 1000; }

  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  uint32_t frameCount() const { return frameCount_; }
  uint32_t currentFrame() const { return currentFrame_; }
  const ObjectNode* target() const { return target_; }

 private:
  void deliver(uint32_t frame);
  int resizeFrameBuffer(int width, int height);
  void clearTarget();

  ObjectTree& layers_;
  size_t observerToken_ = 0;
  MessageSink* messages_ = nullptr;
  resources::ResourceBuffer file_;
  std::unique_ptr<uint8_t[]> frameBuffer_;
  std::vector<uint8_t*> rows_;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::unique_ptr<MovieVideoDecoder> video_;
  std::unique_ptr<MovieAudioDecoder> audio_;
  uint32_t frameCount_ = 0;
  uint32_t startTick_ = 0;
  uint32_t currentFrame_ = 0;
  ObjectNode* target_ = nullptr;
  bool playing_ = false;
};

}  // namespace vx::movie
