/*
 * Plays a movie file into a layer's pixel surface. start loads the file's bytes, builds a video
 * and an audio decoder over them, and gives the video decoder two callbacks, one to get a row
 * address and one to resize the frame buffer that this object owns. step is called with the
 * current tick, computes the frame for the time elapsed since start, and copies it into the target
 * layer; once it is past the last frame it blanks the layer and stops. stop releases the decoders
 * before the file bytes and buffers they read. A tree subscription forgets the target when its
 * subtree is reported, so later frames never write to it.
 */
#include "movie/LayerMovie.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ShiftJis.h"
#include "graphics/Layer.h"
#include "messages/MessageSink.h"
#include "movie/MovieAudioDecoder.h"
#include "movie/MovieVideoDecoder.h"

namespace vx::movie {

namespace {
// Format with two %d conversions, filled in order by allocationFailedText with the requested width
// and height.
constexpr const char* kAllocationFailedUtf8 = "メモリ確保失敗. OGV_SX = %d, OGV_SY = %d";

// Fills the two %d conversions in turn, since after the first replace the next find lands on the
// second; for example 9000 and 10 give "... OGV_SX = 9000, OGV_SY = 10". The result is converted
// to CP932 for showBox, and becomes empty if that conversion fails.
std::string allocationFailedText(int width, int height) {
  std::string text = kAllocationFailedUtf8;
  for (int value : {width, height}) {
    const size_t at = text.find("%d");
    text.replace(at, 2, std::to_string(value));
  }
  return sjis::fromUtf8(text).value_or("");
}
}  // namespace

LayerMovie::LayerMovie(ObjectTree& layers) : layers_(layers) {
  // The token is kept so the destructor can unsubscribe; the callback clears target_ whenever the
  // reported node's subtree contains it, which makes deliver and clearTarget find no layer.
  observerToken_ = layers_.subscribe([this](ObjectNode& top) {
    if (isInSubtree(target_, top)) target_ = nullptr;
  });
}

LayerMovie::~LayerMovie() {
  // Stops playback first, so the decoders and buffers are released while the subscription is still
  // registered.
  stop();
  layers_.unsubscribe(observerToken_);
}

int LayerMovie::resizeFrameBuffer(int width, int height) {
  // Returns at once when the size has not changed and there is nothing to reallocate: either a
  // buffer exists, or the height is not positive, so no buffer is expected.
  if (width == frameWidth_ && height == frameHeight_ && (frameBuffer_ || height <= 0)) return 0;
  frameBuffer_.reset();
  rows_.clear();
  frameWidth_ = width;
  frameHeight_ = height;
  // A zero or negative size leaves no buffer and no rows; this is not treated as a failure, so it
  // returns 0.
  if (height <= 0 || width <= 0) return 0;
  // Computed in 64 bits so a large width times height cannot overflow int before the limit check.
  const int64_t pixels = int64_t{width} * height;
  // Sizes above either limit skip allocation and fall through to the failure path below. nothrow
  // new returns null instead of throwing, and the trailing () zeroes the 4 bytes per pixel.
  if (width <= kMaxFrameWidth && pixels <= kMaxFramePixels)
    frameBuffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(pixels) * 4]());
  if (!frameBuffer_) {
    // On failure the stored size is reset to 0x0, so the next resize to any size reallocates; the
    // box is shown only when start has set a sink.
    frameWidth_ = frameHeight_ = 0;
    if (messages_) messages_->showBox("", allocationFailedText(width, height));
    return -1;
  }
  // One pointer per row into the single buffer, each row 4 * width bytes long; for example, with
  // width 640, row 2 starts 5120 bytes in.
  rows_.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows_[static_cast<size_t>(y)] = frameBuffer_.get() + size_t(y) * size_t(width) * 4;
  return 0;
}

int LayerMovie::start(const Context& context, std::string_view file, ObjectNode* target,
                      uint32_t now) {
  // Ends any earlier movie so its decoders and buffer go before new ones are made.
  stop();
  // Set before the first resize so an allocation failure can already be reported.
  messages_ = &context.messages;
  // After stop the buffer is empty, so this allocates a zeroed 1x1 frame with one row until the
  // decoder's resize callback sets the real size.
  resizeFrameBuffer(1, 1);
  if (resources::loadResourceFile(context.store, file, file_) != 0) {
    // A file that cannot be loaded leaves nothing playing and returns -1; playing_ stays false, so
    // step does nothing.
    stop();
    return -1;
  }
  MovieByteSource source = memorySource(file_.bytes);
  video_ = std::make_unique<MovieVideoDecoder>(context.level);
  video_->setVerticalReversal(1);
  FrameBufferAccess access;
  // Gives the decoder a row's address in the frame buffer, or nullptr for a row outside the
  // current height.
  access.rowAddress = [this](int row) -> uint8_t* {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)]
                                                            : nullptr;
  };
  access.resize = [this](int width, int height) { return resizeFrameBuffer(width, height); };
  // A file the decoder cannot read plays no frames: the movie ends at the next step.
  (void)video_->load(source, std::move(access), file);
  audio_ = std::make_unique<MovieAudioDecoder>();
  (void)audio_->load(source, file);
  // step compares the current frame index against this count to decide when the movie has ended.
  frameCount_ = video_->totalFrames();

  target_ = target;
  currentFrame_ = 0;
  startTick_ = now;
  // Shows the first frame at once instead of waiting for the first step.
  deliver(0);
  playing_ = true;
  return 0;
}

void LayerMovie::step(uint32_t now) {
  if (!playing_) return;
  // The elapsed ticks are an unsigned difference, so the subtraction stays correct even when the
  // tick counter wraps between start and now.
  currentFrame_ = frameAt(now - startTick_);
  if (currentFrame_ < frameCount_) {
    deliver(currentFrame_);
    return;
  }
  // Past the last frame the layer is blanked before stop drops target_, so the final frame does
  // not stay visible.
  clearTarget();
  stop();
}

void LayerMovie::deliver(uint32_t frame) {
  // Copies only when decodeFrame returns 1 for this frame; any other result leaves the layer as it
  // was.
  if (!video_ || video_->decodeFrame(frame) != 1) return;
  Layer* layer = layerOf(target_);
  // Nothing is copied when the target was forgotten, has no layer or no surface, or when no frame
  // buffer exists.
  if (!layer || !layer->source || !frameBuffer_) return;
  LayerSurface& surface = *layer->source;
  // Only what fits the layer: a smaller layer takes the top-left part of the frame, a
  // larger one keeps its other pixels.
  const int width = std::min(frameWidth_, surface.width());
  const int height = std::min(frameHeight_, surface.height());
  for (int y = 0; y < height; ++y)
    std::memcpy(surface.row(y), rows_[static_cast<size_t>(y)], size_t(width) * 4);
  // The layer is marked dirty only after all rows have been copied.
  markLayerDirty(*target_);
}

void LayerMovie::clearTarget() {
  Layer* layer = layerOf(target_);
  if (!layer || !layer->source) return;
  // Fills the whole surface with zeros, not just the part the movie covered.
  layer->source->fill(0);
  markLayerDirty(*target_);
}

void LayerMovie::stop() {
  // The worker reads the file bytes: it ends before they go.
  video_.reset();
  audio_.reset();
  frameBuffer_.reset();
  rows_.clear();
  frameWidth_ = frameHeight_ = 0;
  file_ = {};
  frameCount_ = 0;
  target_ = nullptr;
  playing_ = false;
}

uint64_t LayerMovie::sample(uint32_t now) const {
  // Asks the audio decoder for its position at the elapsed ticks; 0 when no audio decoder exists.
  return audio_ ? audio_->sampleAt(now - startTick_) : 0;
}

}  // namespace vx::movie
