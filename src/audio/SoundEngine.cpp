/*
 * Runs the sound thread's tick over the sound tree's channels. The tick first applies the
 * inactivity pause, then runs the queued requests, then makes three full passes over every channel
 * in a fixed order: fades, loop-pass counting at the play cursor, and refills. held_ points at the
 * tick's guard so that unlocked() can release it while a half is decoded. workingUnlocked_ and
 * progress_ let removeNode wait until that work is over. Volumes run from 0 to 256 and are scaled
 * down through the groups before they are turned into the buffer's attenuation.
 */
#include "audio/SoundEngine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "audio/SoundUnits.h"
#include "messages/MessageNumbers.h"

namespace vx::audio {

// When the mode is Off, mixer_ is null even if the setup supplied one, so every level call below
// returns early.
SoundEngine::SoundEngine(const SoundEngineSetup& setup)
    : tree_(*setup.tree),
      mixer_(setup.mode == SoundMode::Off ? nullptr : setup.mixer),
      mode_(setup.mode),
      clock_(setup.clock),
      inlineDriving_(setup.inlineDriving) {
  stream_.mixer = mixer_;
  stream_.loader = setup.loader;
  stream_.soundOn = mode_ != SoundMode::Off;
}

SoundEngine::~SoundEngine() {
  releaseAll();
}

void SoundEngine::prepareTree(ObjectTree& tree) {
  // The root's channel is zero-filled and unused; "S0" gets the defaults.
  auto rootChannel = std::make_unique<SoundChannel>();
  rootChannel->enabled = 0;
  rootChannel->pan = 0;
  rootChannel->volume = rootChannel->targetVolume = rootChannel->nominalVolume = 0;
  // Records are set only where missing, so a second call keeps the existing channels.
  if (!tree.root().record) ObjectTree::setRecord(tree.root(), std::move(rootChannel));
  if (!tree.top().record) ObjectTree::setRecord(tree.top(), std::make_unique<SoundChannel>());
}

bool SoundEngine::createKeepAlive() {
  if (!soundOn()) return true;
  ObjectNode* node = nullptr;
  {
    std::lock_guard guard(lock_);
    node = &tree_.createUnder(tree_.root(), "ROOT", false, kKeepAliveOrderKey);
    auto channel = std::make_unique<SoundChannel>();
    channel->fileName.assign(1, ' ');
    channel->sourceKind = SourceKind::Wave;
    ObjectTree::setRecord(*node, std::move(channel));
  }
  // These are posted after the lock is released, because post must not be called while holding it.
  // A volume of 2 out of 256 gives a near-silent loop.
  post(node, SoundOp::SetVolume, 2);
  post(node, SoundOp::Load, 0, " ");
  post(node, SoundOp::Play, 0);
  return true;
}

void SoundEngine::setHostState(const SoundHostState& state) {
  std::lock_guard guard(lock_);
  host_ = state;
}

bool SoundEngine::tick(uint32_t now) {
  std::unique_lock guard(lock_);
  // held_ must be set before runRequests and refillStep, since unlocked() releases and retakes the
  // lock through it.
  held_ = &guard;
  inactivityPause(now);
  runRequests(guard, now);
  forEachChannel([&](ObjectNode& node, SoundChannel& c) { fadeStep(node, c, now); });
  forEachChannel([&](ObjectNode& node, SoundChannel& c) { playCursorStep(node, c); });
  forEachChannel([&](ObjectNode& node, SoundChannel& c) { refillStep(node, c); });
  held_ = nullptr;
  return quit_.load();
}

void SoundEngine::requestQuit() {
  {
    std::lock_guard guard(lock_);
    // The flag is set under the lock so that a poster which checks it under the lock and then
    // waits cannot miss the notify that follows.
    quit_.store(true);
  }
  progress_.notify_all();
}

void SoundEngine::releaseAll() {
  std::lock_guard guard(lock_);
  forEachChannel([&](ObjectNode&, SoundChannel& c) {
    releaseSound(c);
    c.state = ChannelState::Idle;
  });
}

void SoundEngine::removeNode(ObjectNode& node) {
  std::unique_lock guard(lock_);
  // The sound thread may be reading or filling for this very node without the lock.
  progress_.wait(guard, [&] { return !workingUnlocked_; });
  queue_.forget(&node);
  // Requests naming the node itself or one of its direct children are dropped before the unlink.
  for (ObjectNode* child = node.firstChild; child; child = child->next) queue_.forget(child);
  tree_.remove(node);
}

// ---- levels ------------------------------------------------------------------------

int32_t SoundEngine::effectiveVolume(const ObjectNode& node) const {
  // The root returns 256, which makes it the neutral end of the scaling. For example, a leaf at
  // 200 under a group at 128 directly below the root gets 200 * 128 / 256 = 100. A disabled node
  // gives 0 to everything below it.
  const SoundChannel* c = channelOf(const_cast<ObjectNode*>(&node));
  if (!c || &node == &tree_.root()) return 256;
  const int64_t own = c->enabled == 1 ? c->volume : 0;
  if (!node.parent || node.parent == &tree_.root()) return static_cast<int32_t>(own);
  return static_cast<int32_t>(own * effectiveVolume(*node.parent) / 256);
}

void SoundEngine::setLeafAttenuation(ObjectNode& leaf, int32_t units) {
  SoundChannel* c = channelOf(&leaf);
  if (c && c->output) c->output->setVolume(units);
}

// For a leaf, the volume passed in is used instead of the stored one, so that a fade can apply its
// level before storing it. For a set, the argument is ignored and every leaf below is derived
// again from the stored volumes, with nested sets handled by recursion.
void SoundEngine::applyVolume(ObjectNode& node, int64_t volume) {
  if (!mixer_) return;
  if (!node.isSet) {
    const SoundChannel* c = channelOf(&node);
    if (!c) return;
    int64_t v = c->enabled == 1 ? volume : 0;
    if (node.parent && node.parent != &tree_.root()) v = v * effectiveVolume(*node.parent) / 256;
    setLeafAttenuation(node, attenuationOf(v));
    return;
  }
  for (ObjectNode* child = node.firstChild; child; child = child->next) {
    if (child->isSet)
      applyVolume(*child, 0);
    else
      setLeafAttenuation(*child, attenuationOf(effectiveVolume(*child)));
  }
}

void SoundEngine::silence(ObjectNode& node) {
  if (!mixer_) return;
  if (node.isSet)
    applyVolume(node, 0);
  else
    setLeafAttenuation(node, kSilentAttenuation);
}

// The level a fade-in starts from while its start lies ahead: almost silent.
void SoundEngine::quietLevel(ObjectNode& node) {
  if (!mixer_) return;
  if (node.isSet) {
    applyVolume(node, 0);
    return;
  }
  const bool underRoot = !node.parent || node.parent == &tree_.root();
  // Under a group at 128, the fade-in's starting level becomes 2 * 128 / 256 = 1.
  const int64_t level = underRoot ? 2 : 2 * int64_t{effectiveVolume(*node.parent)} / 256;
  setLeafAttenuation(node, attenuationOf(level));
}

void SoundEngine::quitSilence(ObjectNode& node) {
  quietLevel(node);
}

void SoundEngine::applyPan(SoundChannel& c) {
  if (c.output) c.output->setPan(panUnitsOf(c.pan));
}

void SoundEngine::applyFrequency(SoundChannel& c) {
  if (c.output) c.output->setPlaybackRate(playbackRateOf(c.frequency, c.format.rate));
}

// ---- pause and resume ----------------------------------------------------------------

bool SoundEngine::audibleChain(const ObjectNode& node) const {
  // The walk runs upward to the root; a node without a channel, or one that is disabled or paused,
  // makes the chain inaudible.
  for (const ObjectNode* n = &node; n && n != &tree_.root(); n = n->parent) {
    const SoundChannel* c = channelOf(const_cast<ObjectNode*>(n));
    if (!c || c->enabled != 1 || c->paused) return false;
  }
  return true;
}

void SoundEngine::pauseRule(ObjectNode& node, int value, uint32_t now) {
  SoundChannel* c = channelOf(&node);
  if (!c) return;
  // Value 1 always pauses; any other value resumes only when every node up the chain would be
  // heard.
  if (value == 1)
    pauseChannel(node, *c, now);
  else if (audibleChain(node))
    resumeChannel(node, *c, now);
}

void SoundEngine::pauseWalk(ObjectNode& first, int value, uint32_t now) {
  for (ObjectNode* n = &first; n; n = n->next) {
    pauseRule(*n, value, now);
    if (n->isSet && n->firstChild) pauseWalk(*n->firstChild, value, now);
  }
}

void SoundEngine::pauseChannel(ObjectNode& node, SoundChannel& c, uint32_t now) {
  // A nonzero pauseTick marks a channel as paused, so pausing twice has no effect.
  if (!isPlaying(c.state) || c.pauseTick != 0) return;
  if (quit_.load()) {
    quitSilence(node);
    c.state = ChannelState::Idle;
    return;
  }
  if (c.output) {
    uint32_t play = 0, write = 0;
    c.output->cursors(play, write);
    // This handles a cursor that has wrapped: with a ring of 88200 bytes, a last cursor of 80000
    // and a play cursor of 4000, the move is 4000 + 88200 - 80000 = 12200 bytes.
    const int64_t moved = play >= c.lastPlayCursor
                              ? play - c.lastPlayCursor
                              : int64_t{play} + c.outputBufferSize - c.lastPlayCursor;
    c.playedBytes += moved;
    c.lastPlayCursor = play;
  }
  releaseSoundBuffers(c);
  c.pauseTick = markTick(now);
}

void SoundEngine::resumeChannel(ObjectNode& node, SoundChannel& c, uint32_t now) {
  if (!isPlaying(c.state) || c.pauseTick == 0) return;
  // The saved byte position becomes the resume point in milliseconds: 88200 bytes at 176400 bytes
  // per second gives 500 ms.
  if (c.bytesPerSecond > 0)
    c.startPosition = static_cast<int32_t>(c.playedBytes * 1000 / c.bytesPerSecond);
  c.playedBytes = 0;
  c.lastPlayCursor = 0;
  c.carryLength = 0;
  c.leadingSilence = 0;
  // seekAndFill fills the first half, so the second half is the one due next.
  c.nextHalf = 1;
  // A resume that cannot make its buffers again would leave a playing channel with
  // nothing to play: it stops instead.
  if (reopenOutput(c, stream_) != kStreamOk) {
    logLine("resume failed, sound stopped", c);
    stopAndRelease(c);
    return;
  }
  // A resume point at or past the loop end restarts from 0.
  if (c.startPosition >= c.loopEnd) c.startPosition = 0;
  if (!seekAndFill(c, c.startPosition)) {
    logLine("resume failed, sound stopped", c);
    stopAndRelease(c);
    return;
  }
  applyVolume(node, c.targetVolume);
  applyPan(c);
  applyFrequency(c);
  c.pauseTick = 0;
  // A fade held by the pause goes on in this same step, before a sample is heard, so
  // the sound comes back at the fade's level and not at its target.
  fadeStep(node, c, now);
  // Play is started only if fadeStep has not just finished a fade-out, which stops and releases
  // the channel.
  if (c.output && isPlaying(c.state)) c.output->play();
}

void SoundEngine::inactivityPause(uint32_t now) {
  ObjectNode* first = tree_.root().firstChild;
  if (!first) return;
  // allPaused_ records the last state, so each tree walk runs only once per change between away
  // and back.
  const bool away = host_.inactivePause || (!host_.runInBackground && !host_.mainWindowActive);
  if (away && !allPaused_) {
    allPaused_ = true;
    pauseWalk(*first, 1, now);
  } else if (!away && allPaused_) {
    allPaused_ = false;
    pauseWalk(*first, 0, now);
  }
}

// ---- the steps of a tick ---------------------------------------------------------------

void SoundEngine::stopAndRelease(SoundChannel& c) {
  releaseSound(c);
  c.state = ChannelState::Idle;
}

void SoundEngine::logLine(std::string_view what, const SoundChannel& c) {
  std::string line;
  line.reserve(what.size() + c.fileName.size() + 16);
  line.append("sound: ").append(what).append(" (").append(c.fileName).append(")");
  log_.push_back(std::move(line));
}

void SoundEngine::logLoadProblem(const std::string& file, std::string_view what,
                                 const Failure& why) {
  // insert reports a duplicate name as false, so each file's problem is logged once.
  if (!filesLogged_.insert(file).second) return;
  // A reader's failure carries its reason as the last argument; the loaders' own
  // failures carry only the file's name.
  std::string_view reason = "cannot be read";
  if (why.message == msg::kFileNotFound) reason = "not found";
  const std::string* given =
      why.args.empty() ? nullptr : std::get_if<std::string>(&why.args.back());
  // A reason equal to the file name carries no information, so the generic text is kept in that
  // case.
  if (why.message == msg::kCannotRead && given && *given != file) reason = *given;
  std::string line = "sound: ";
  line.append(what).append(" (").append(file).append("): ").append(reason);
  log_.push_back(std::move(line));
}

std::vector<std::string> SoundEngine::takeLog() {
  std::lock_guard guard(lock_);
  return std::exchange(log_, {});
}

void SoundEngine::fadeStep(ObjectNode& node, SoundChannel& c, uint32_t now) {
  if (c.state != ChannelState::Fading && c.state != ChannelState::Stopping) return;
  if (c.paused || allPaused_) {
    if (c.pauseTick != 0) {
      // While the channel is paused, the fade's start moves forward by the paused time. Paused at
      // 1000 and seen at 1050, the start moves 50 ms later and the mark becomes 1050, so the next
      // tick adds only the new interval.
      c.fadeStartTick += now - c.pauseTick;
      c.pauseTick = markTick(now);
    }
  } else {
    // The difference is taken as a signed 32-bit value, so a start tick that lies ahead gives a
    // negative elapsed time even across a wrap of the tick counter.
    const int64_t elapsed = static_cast<int32_t>(now - c.fadeStartTick);
    if (c.state == ChannelState::Fading && elapsed < 0) {
      quietLevel(node);
    } else {
      // fadeRate is in units per ms times 1024. Fading from 0 to 256 over 1000 ms gives a rate of
      // 262, so after 500 ms the level is 500 * 262 / 1024 = 127.
      int64_t v = elapsed * c.fadeRate / 1024 + c.fadeStartVolume;
      if ((c.fadeRate >= 0 && v >= c.targetVolume) || (c.fadeRate < 0 && v <= c.targetVolume)) {
        v = c.targetVolume;
        // Marking fadeEndTick lets the completion below run in this same tick.
        c.fadeEndTick = markTick(now);
      }
      applyVolume(node, v);
      c.volume = static_cast<int32_t>(v);
    }
  }
  if (c.fadeEndTick == 0) return;
  c.fadeEndTick = 0;
  if (c.state == ChannelState::Fading) {
    c.state = ChannelState::Steady;
    return;
  }
  // A finished fade-out: the volumes start afresh for the next play.
  c.volume = c.targetVolume = c.nominalVolume = 256;
  c.fadeStartVolume = 0;
  stopAndRelease(c);
}

void SoundEngine::playCursorStep(ObjectNode& node, SoundChannel& c) {
  // During quit, each channel that is not idle is turned down to the quiet level and set to Idle;
  // this step does not release its buffers.
  if (quit_.load()) {
    if (c.state != ChannelState::Idle) {
      quitSilence(node);
      c.state = ChannelState::Idle;
    }
    return;
  }
  if (!isPlaying(c.state) || c.paused || allPaused_ || !c.output || c.bytesPerSecond <= 0) return;
  uint32_t play = 0, write = 0;
  c.output->cursors(play, write);
  const int64_t moved = play >= c.lastPlayCursor
                            ? play - c.lastPlayCursor
                            : int64_t{play} + c.outputBufferSize - c.lastPlayCursor;
  const int64_t candidate = c.playedBytes + moved;
  c.lastPlayCursor = play;

  // After a decoding error, the good bytes still ahead of the play cursor are counted down as they
  // play.
  if (c.bytesBeforeErrorStop >= 0) {
    c.bytesBeforeErrorStop -= moved;
    if (c.bytesBeforeErrorStop <= 0) {
      logLine("decoding failed, sound stopped", c);
      silence(node);
      stopAndRelease(c);
      return;
    }
  }
  // Loop values latched when the fill wrapped govern the pass now at the speaker, even if the loop
  // was changed since then.
  const bool latched = c.passLoopEnd != 0;
  const int64_t end = latched ? c.passLoopEnd : c.loopEnd;
  const int64_t start = latched ? c.passLoopStart : c.loopStart;
  // At 176400 bytes per second with a loop end of 3000 ms, a candidate of 529200 bytes gives 3000,
  // which ends the pass.
  if (candidate * 1000 / c.bytesPerSecond < end) {
    c.playedBytes = candidate;
    return;
  }
  // A pass has ended at the speaker.
  c.passLoopEnd = c.passLoopStart = 0;
  // With a limit of 3, playback stops when the third pass ends (passesDone is 2). A limit of 0
  // never matches, so playback is endless.
  if (c.passesDone + 1 == c.playsLimit) {
    c.playsLimit = c.passesDone = 0;
    c.playedBytes = 0;
    stopAndRelease(c);
    return;
  }
  ++c.passesDone;
  // The position restarts at the loop start in bytes: 1000 ms at 176400 bytes per second gives
  // 176400.
  c.playedBytes = start * c.bytesPerSecond / 1000;
}

void SoundEngine::refillStep(ObjectNode& node, SoundChannel& c) {
  (void)node;
  if (quit_.load() || !isPlaying(c.state) || c.paused || allPaused_ || !c.output) return;
  const uint32_t half = c.outputBufferSize / 2;
  uint32_t play = 0, write = 0;
  c.output->cursors(play, write);
  // A half is due once the write cursor has left it. With a ring of 88200 bytes (half 44100), the
  // first half is due when the write cursor passes 44100, and the second half when the cursor
  // wraps below it.
  const bool firstHalfDue = c.nextHalf == 2 && write > half;
  const bool secondHalfDue = c.nextHalf == 1 && write < half;
  if (!firstHalfDue && !secondHalfDue) return;
  c.nextHalf = secondHalfDue ? 2 : 1;
  c.fillOffset = secondHalfDue ? half : 0;
  if (c.bytesBeforeErrorStop >= 0) {
    // After a decoding error only silence follows what was decoded.
    std::fill(c.staging.begin(), c.staging.begin() + half, c.format.bits == 8 ? 0x80 : 0x00);
    c.output->write(c.fillOffset, std::span<const uint8_t>(c.staging.data(), half));
    return;
  }
  FillOutcome filled;
  // Decoding runs with the tick's lock released, and publishFill puts the results in place only
  // after the lock has been taken back.
  unlocked([&] { filled = fillHalf(c); });
  publishFill(c, filled);
  if (filled.result == kStreamDecodeError)
    logLine("decoding failed; stopping after the decoded part", c);
}

}  // namespace vx::audio
