/*
 * Decodes a window movie's video stream from bytes in memory with FFmpeg and hands out pictures
 * converted to B, G, R, A at a requested size, each with start and end times in milliseconds.
 * open() connects a MemoryInput to a custom AVIOContext, opens the container, picks the best video
 * stream, opens its decoder and discards every other stream. Any step that fails returns null, and
 * the partly built State's destructor frees whatever had been allocated. next() pulls pictures
 * through State::decodeNext, which receives frames, feeds packets and then drains the decoder at
 * the end of input. It times each picture against the first timestamp and reuses one cached
 * scaler.
 */
#include "movie/MediaReader.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace vx::movie {

namespace {

// FFmpeg reads through a buffer of this size. It is allocated with av_malloc and freed through
// io->buffer by State's destructor.
constexpr int kIoBufferSize = 32 * 1024;
// Without a frame rate in the stream a picture stays this long.
constexpr int64_t kFallbackFrameMs = 40;

// The file's bytes as FFmpeg's input: every read and seek is checked against the size.
struct MemoryInput {
  std::span<const uint8_t> bytes;
  int64_t position = 0;

  // At or past the end, and for a non-positive count, this returns AVERROR_EOF. Otherwise it
  // copies up to count bytes: with 100 bytes and position 90, a request of 32 copies 10 and leaves
  // position at 100.
  static int read(void* opaque, uint8_t* destination, int count) {
    auto& in = *static_cast<MemoryInput*>(opaque);
    const int64_t size = static_cast<int64_t>(in.bytes.size());
    if (count <= 0 || in.position < 0 || in.position >= size) return AVERROR_EOF;
    const int64_t n = std::min<int64_t>(count, size - in.position);
    std::memcpy(destination, in.bytes.data() + in.position, static_cast<size_t>(n));
    in.position += n;
    return static_cast<int>(n);
  }

  // The target is resolved from whence with AVSEEK_FORCE masked off, and AVSEEK_SIZE reports the
  // length without moving. Every target is checked against 0 ... size, so seeking exactly to the
  // end is allowed and the next read reports EOF.
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto& in = *static_cast<MemoryInput*>(opaque);
    const int64_t size = static_cast<int64_t>(in.bytes.size());
    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE:
        return size;
      case SEEK_SET:
        target = offset;
        break;
      case SEEK_CUR:
        // Capping the offset at size keeps position + offset from overflowing, since position is
        // at most size; the range check below catches the rest.
        if (offset > size) return AVERROR(EINVAL);
        target = in.position + offset;
        break;
      case SEEK_END:
        // An offset from the end must lie in -size ... 0. For example, size 100 with offset -30
        // gives position 70.
        if (offset > 0 || offset < -size) return AVERROR(EINVAL);
        target = size + offset;
        break;
      default:
        return AVERROR(EINVAL);
    }
    if (target < 0 || target > size) return AVERROR(EINVAL);
    in.position = target;
    return target;
  }
};

}  // namespace

// Everything open() builds lives in one object, so its destructor frees whatever was set up,
// whether open() finished or stopped part way.
struct MediaReader::State {
  MemoryInput input;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1000};
  int64_t frameMs = kFallbackFrameMs;
  // Pictures are timed relative to the first timestamp seen, so a stream whose timestamps do not
  // begin at 0 still starts at 0 ms.
  int64_t firstPts = AV_NOPTS_VALUE;
  // A picture without a timestamp starts here: the previous picture's start plus frameMs.
  int64_t nextMs = 0;
  // This is set once the input is exhausted and the flush packet has been sent.
  bool draining = false;
  // Once set, this stays set, and decodeNext returns false at once.
  bool ended = false;

  ~State() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    // avio_context_free does not free the I/O buffer, so it is freed here first.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  // The next decoded picture in `frame`; false at the end or on an error that leaves
  // nothing more to decode.
  bool decodeNext() {
    // The decoder is asked for a picture first, so pictures still buffered from earlier packets
    // come out before more input is read.
    while (!ended) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) return true;
      // Any result other than EAGAIN ends decoding; this covers both a fully drained decoder and a
      // decoder error.
      if (got != AVERROR(EAGAIN)) {
        ended = true;
        break;
      }
      // EAGAIN after the flush packet means nothing more will come.
      if (draining) {
        ended = true;
        break;
      }
      const int read = av_read_frame(format, packet);
      // At the end of input or on a read error, the null packet is sent so the decoder flushes its
      // remaining pictures, and the loop goes on receiving them.
      if (read < 0) {
        draining = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      // A damaged packet loses only its own picture.
      if (packet->stream_index == stream) (void)avcodec_send_packet(codec, packet);
      // Packets of other streams are dropped unsent.
      av_packet_unref(packet);
    }
    return false;
  }
};

MediaReader::MediaReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
MediaReader::~MediaReader() = default;

std::unique_ptr<MediaReader> MediaReader::open(std::span<const uint8_t> bytes) {
  // Empty input fails before anything is allocated.
  if (bytes.empty()) return nullptr;
  // Damaged files are expected here and end in fewer pictures; FFmpeg's own complaints
  // about them would only clutter the player's output.
  av_log_set_level(AV_LOG_QUIET);
  auto s = std::make_unique<State>();
  s->input.bytes = bytes;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return nullptr;
  s->io = avio_alloc_context(buffer, kIoBufferSize, 0, &s->input, &MemoryInput::read, nullptr,
                             &MemoryInput::seek);
  // The buffer was never handed to an I/O context, so it is freed here. From here on, failures
  // rely on State's destructor.
  if (!s->io) {
    av_free(buffer);
    return nullptr;
  }
  s->format = avformat_alloc_context();
  if (!s->format) return nullptr;
  s->format->pb = s->io;
  // This flag marks pb as the caller's, so closing the input leaves the I/O context to State's
  // destructor.
  s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure avformat_open_input frees the context it was given.
  if (avformat_open_input(&s->format, nullptr, nullptr, nullptr) < 0) return nullptr;
  if (avformat_find_stream_info(s->format, nullptr) < 0) return nullptr;
  const AVCodec* decoder = nullptr;
  // This picks the video stream libavformat ranks best, together with its decoder; a negative
  // index means there is none.
  s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s->stream < 0 || !decoder) return nullptr;
  const AVStream* stream = s->format->streams[s->stream];
  s->codec = avcodec_alloc_context3(decoder);
  if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) return nullptr;
  // The decoder refuses pictures past this instead of allocating for them, and runs on
  // the movie's one worker.
  s->codec->max_pixels = kMaxSourcePixels;
  s->codec->thread_count = 1;
  if (avcodec_open2(s->codec, decoder, nullptr) < 0) return nullptr;
  s->timeBase = stream->time_base;
  AVRational rate = stream->avg_frame_rate;
  // avg_frame_rate is used first and r_frame_rate only when it is unset. The period is rounded and
  // at least 1: 30000/1001 gives 33 ms, and 25/1 gives 40 ms.
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num > 0 && rate.den > 0)
    s->frameMs = std::max<int64_t>(1, av_rescale(1000, rate.den, rate.num));
  s->packet = av_packet_alloc();
  s->frame = av_frame_alloc();
  if (!s->packet || !s->frame) return nullptr;
  // Every other stream is marked discard so the demuxer does not return its packets.
  for (AVStream* other : std::span(s->format->streams, s->format->nb_streams))
    if (other->index != s->stream) other->discard = AVDISCARD_ALL;
  return std::unique_ptr<MediaReader>(new MediaReader(std::move(s)));
}

int MediaReader::sourceWidth() const {
  return state_->codec->width;
}
int MediaReader::sourceHeight() const {
  return state_->codec->height;
}

bool MediaReader::next(int width, int height, MediaFrame& out) {
  State& s = *state_;
  // For example, a request of 0 x 5000 becomes 1 x 4096.
  width = std::clamp(width, 1, kMaxOutputSide);
  height = std::clamp(height, 1, kMaxOutputSide);
  while (s.decodeNext()) {
    AVFrame& f = *s.frame;
    const int64_t pts = f.best_effort_timestamp;
    int64_t startMs = s.nextMs;
    // A timestamped picture starts at its offset from the first timestamp, rescaled to
    // milliseconds and never below 0. For example, time base 1/90000, first pts 0 and pts 9000
    // give 100 ms.
    if (pts != AV_NOPTS_VALUE) {
      if (s.firstPts == AV_NOPTS_VALUE) s.firstPts = pts;
      startMs =
          std::max<int64_t>(av_rescale_q(pts - s.firstPts, s.timeBase, AVRational{1, 1000}), 0);
    }
    // The end time is the start plus one frame period, and it becomes the start of the next
    // untimed picture.
    s.nextMs = startMs + s.frameMs;
    // Pictures with no size or format are skipped, but nextMs has already advanced past them.
    if (f.width <= 0 || f.height <= 0 || f.format < 0) {
      av_frame_unref(&f);
      continue;
    }
    // The scaler is reused while the source size, pixel format and output size stay the same;
    // otherwise a new one replaces it.
    s.scaler = sws_getCachedContext(s.scaler, f.width, f.height,
                                    static_cast<AVPixelFormat>(f.format), width, height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // A scaler that cannot be built ends reading, unlike a skipped picture.
    if (!s.scaler) {
      av_frame_unref(&f);
      return false;
    }
    // One tightly packed plane is used, with a pitch of width × 4.
    out.pixels.resize(size_t(width) * size_t(height) * 4);
    uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {width * 4, 0, 0, 0};
    sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, pitches);
    av_frame_unref(&f);
    out.width = width;
    out.height = height;
    out.startMs = startMs;
    out.endMs = s.nextMs;
    return true;
  }
  return false;
}

}  // namespace vx::movie
