// The request side of the sound engine: posting and waiting, and the handler of
// every operation code, run on the sound thread with the engine's lock held.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "audio/SoundEngine.h"
#include "audio/SoundUnits.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {

namespace {

int32_t fadeRateOf(int64_t distance, int32_t fadeTime) {
  const int64_t scaled = distance * 1024;
  return static_cast<int32_t>(fadeTime == 0 ? scaled : scaled / fadeTime);
}

// Setters that only an active channel keeps.
bool activeOnly(SoundOp op) {
  switch (op) {
    case SoundOp::SetPlays:
    case SoundOp::SetLoopEnd:
    case SoundOp::SetStart:
    case SoundOp::SetLoopStart:
    case SoundOp::SetPan:
    case SoundOp::SetFrequency:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint64_t SoundEngine::post(ObjectNode* node, SoundOp op, int32_t value, std::string_view text,
                           const resources::LookupRecord* found) {
  std::unique_lock guard(lock_);
  // A full ring never drops a request: the poster waits until the sound thread has
  // made room (or, without a thread, makes room itself). After quit nothing is served.
  while (queue_.full()) {
    if (quit_.load()) return 0;
    if (inlineDriving_)
      runRequests(guard, now());
    else
      progress_.wait(guard);
  }
  return queue_.push(node, op, value, text, found);
}

void SoundEngine::postAndWait(ObjectNode* node, SoundOp op, int32_t value, std::string_view text,
                              const resources::LookupRecord* found) {
  const uint64_t serial = post(node, op, value, text, found);
  std::unique_lock guard(lock_);
  if (inlineDriving_) {
    if (queue_.completed() < serial) runRequests(guard, now());
    return;
  }
  progress_.wait(guard, [&] { return queue_.completed() >= serial || quit_.load(); });
}

bool SoundEngine::requestsWaiting() {
  std::lock_guard guard(lock_);
  return !queue_.empty();
}

void SoundEngine::runRequests(std::unique_lock<std::mutex>& guard, uint32_t now) {
  std::unique_lock<std::mutex>* const before = std::exchange(held_, &guard);
  bool ran = false;
  while (!queue_.empty()) {
    // The head entry stays put while a handler works without the lock: posters write
    // at the tail only, and a node is forgotten only between ticks.
    const SoundRequest& r = queue_.front();
    if (r.node) runRequest(r, now);
    queue_.pop();
    ran = true;
  }
  held_ = before;
  if (ran) progress_.notify_all();
}

void SoundEngine::runRequest(const SoundRequest& r, uint32_t now) {
  ObjectNode& node = *r.node;
  SoundChannel* channel = channelOf(&node);
  if (!channel) return;
  SoundChannel& c = *channel;
  if (activeOnly(r.op) && c.state == ChannelState::Idle) return;
  const int32_t v = r.value;
  switch (r.op) {
    case SoundOp::Load:
      opLoad(node, c, r);
      break;
    case SoundOp::Play:
      opPlay(node, c, v, now);
      break;
    case SoundOp::Pause:
      opPause(node, c, v, now);
      break;
    case SoundOp::FadeOutStop:
      opFadeOutStop(c, v, now);
      break;
    case SoundOp::SetVolume:
      c.volume = c.nominalVolume = c.targetVolume = v;
      applyVolume(node, v);
      break;
    case SoundOp::SetTargetVolume:
      c.nominalVolume = c.targetVolume;
      c.targetVolume = v;
      break;
    case SoundOp::SetPlays:
      c.passesToFill = v;
      break;
    case SoundOp::SetLoopEnd:
      c.loopEnd = static_cast<int32_t>(std::min<int64_t>(v, c.length));
      break;
    case SoundOp::SetStart:
      c.startPosition = v < c.length ? v : 0;
      break;
    case SoundOp::SetLoopStart:
      c.loopStart = v < c.length ? v : 0;
      break;
    case SoundOp::SetPan:
      c.pan = v;
      applyPan(c);
      break;
    case SoundOp::SetFrequency:
      c.frequency = v;
      applyFrequency(c);
      break;
    case SoundOp::Nop:
      break;
    case SoundOp::Unload:
      opUnload(node, c);
      break;
  }
}

void SoundEngine::opLoad(ObjectNode& node, SoundChannel& c, const SoundRequest& request) {
  if (c.state != ChannelState::Idle) {
    silence(node);
    stopAndRelease(c);
    return;
  }
  c.fileName.assign(request.textView().substr(0, SoundChannel::kFileNameBytes));
  c.passesToFill = 0;
  c.nextHalf = 1;
  c.pan = 256;
  c.frequency = 256;
  c.startPosition = c.loopStart = c.loopEnd = 0;
  c.playedBytes = 0;
  c.passLoopStart = c.passLoopEnd = 0;
  if (loadSource(node, c, request.found ? &*request.found : nullptr))
    c.state = ChannelState::Loaded;
}

bool SoundEngine::loadSource(ObjectNode& node, SoundChannel& c,
                             const resources::LookupRecord* found) {
  SourceRequest source;
  source.fileName = c.fileName;
  source.kind = c.sourceKind;
  source.keepAlive = node.orderKey == kKeepAliveOrderKey;
  source.found = found;
  // Reading and understanding the file need nothing the script side touches: they
  // run without the lock, so posts for other channels go in meanwhile.
  std::optional<Result<PreparedSource>> prepared;
  unlocked([&] { prepared.emplace(prepareSource(source, stream_)); });
  if (!prepared->ok()) {
    logLoadProblem(source.fileName, "cannot load", prepared->failure());
    return false;
  }
  const std::string note = prepared->value().note;
  if (installSource(c, std::move(prepared->value()), stream_) != kStreamOk) {
    logLoadProblem(source.fileName, "cannot load",
                   Failure(msg::kCannotRead, {std::string("no output buffer for its format")}));
    return false;
  }
  if (!note.empty())
    logLoadProblem(source.fileName, "plays clipped", Failure(msg::kCannotRead, {note}));
  return true;
}

void SoundEngine::opPlay(ObjectNode& node, SoundChannel& c, int32_t fadeTime, uint32_t now) {
  switch (c.state) {
    case ChannelState::Idle:
      if (c.fileName.empty()) return;
      c.nextHalf = 1;
      c.startPosition = 0;
      c.playedBytes = 0;
      c.lastPlayCursor = 0;
      c.carryLength = 0;
      c.fadeStartTick = now;
      c.fadeEndTick = 0;
      c.leadingSilence = 0;
      if (!loadSource(node, c, nullptr)) return;
      c.state = ChannelState::Loaded;
      // A play that cannot start leaves the channel as it found it: idle.
      if (startPlaying(node, c, fadeTime) != kStreamOk) stopAndRelease(c);
      return;
    case ChannelState::Loaded:
      c.lastPlayCursor = 0;
      c.carryLength = 0;
      c.fadeStartTick = now;
      c.fadeEndTick = 0;
      c.leadingSilence = 0;
      if (c.startPosition >= c.loopEnd) c.startPosition = 0;
      startPlaying(node, c, fadeTime);
      return;
    case ChannelState::Fading:
    case ChannelState::Steady:
      // A fade restarted while playing goes from where the volume is now, so a fade
      // toward an unchanged target still completes.
      c.fadeStartTick = now;
      c.fadeEndTick = 0;
      c.fadeStartVolume = c.volume;
      c.fadeTime = fadeTime;
      c.fadeRate = fadeRateOf(int64_t{c.targetVolume} - c.volume, fadeTime);
      c.state = ChannelState::Fading;
      return;
    case ChannelState::Stopping:
      std::swap(c.fadeStartVolume, c.targetVolume);
      silence(node);
      stopAndRelease(c);
      return;
  }
}

bool SoundEngine::seekAndFill(SoundChannel& c, int32_t ms) {
  c.nextHalf = 1;
  c.fillOffset = 0;
  FillOutcome filled;
  int64_t landed = 0;
  // An Ogg seek and fill decode: without the lock, on fields only this thread uses.
  unlocked([&] {
    seekSound(c, ms);
    landed = c.sourcePosition;
    filled = fillHalf(c);
  });
  publishFill(c, filled);
  c.playedBytes = landed;
  return filled.result == kStreamOk;
}

int SoundEngine::startPlaying(ObjectNode& node, SoundChannel& c, int32_t fadeTime) {
  c.bytesBeforeErrorStop = -1;
  if (!seekAndFill(c, c.startPosition)) {
    c.bytesBeforeErrorStop = -1;
    logLine("cannot start", c);
    return kStreamFailed;
  }
  c.fadeStartVolume = 0;
  c.fadeTime = fadeTime;
  c.fadeRate = fadeRateOf(c.targetVolume, fadeTime);
  c.state = ChannelState::Fading;
  applyPan(c);
  if (fadeTime <= 0 && !c.paused && !allPaused_) {
    // Without a fade the sound is heard from its first sample: it starts at its
    // volume instead of silent until the next tick's fade step.
    c.volume = c.targetVolume;
    applyVolume(node, c.targetVolume);
    c.state = ChannelState::Steady;
  } else {
    silence(node);
  }
  if (c.output) c.output->play();
  return kStreamOk;
}

void SoundEngine::opPause(ObjectNode& node, SoundChannel& c, int32_t value, uint32_t now) {
  c.paused = static_cast<int8_t>(value);
  pauseRule(node, value, now);
  if (node.isSet && node.firstChild) pauseWalk(*node.firstChild, value, now);
}

void SoundEngine::opFadeOutStop(SoundChannel& c, int32_t fadeTime, uint32_t now) {
  if (!isPlaying(c.state)) return;
  c.fadeTime = fadeTime;
  c.fadeStartTick = now;
  c.fadeEndTick = 0;
  c.fadeStartVolume = c.volume;
  c.targetVolume = 0;
  const int32_t from = c.state == ChannelState::Fading ? c.nominalVolume : c.volume;
  c.fadeRate = fadeRateOf(-int64_t{from}, fadeTime);
  c.state = ChannelState::Stopping;
}

void SoundEngine::opUnload(ObjectNode& node, SoundChannel& c) {
  if (c.state == ChannelState::Idle) return;
  c.fileName.clear();
  silence(node);
  stopAndRelease(c);
}

}  // namespace vx::audio
