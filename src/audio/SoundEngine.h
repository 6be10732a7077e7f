// The sound engine: the sound tree's channels, the request queue and what a tick of
// the sound thread does with them (run the requests, pause and resume with the
// window's activity, fades, loop-pass counting at the play cursor, refills).
//
// Contract:
// - One lock (lock()) guards the queue, the tree's nodes and every channel field.
//   The script side takes it to create, remove or read nodes and to write the
//   enabled flag, the source kind and the plays limit; a tick holds it throughout.
//   The lock is never held across file I/O: files are read into memory by the loader
//   before any parsing, and log lines wait in memory until takeLog().
// - tick() is called by the sound thread (SoundThread) or, in a run without threads
//   (headless, tests), by whoever drives the clock. With inline driving, a poster
//   that waits runs the queue itself instead of blocking.
// - The engine never reports to the user: problems found while loading or playing are
//   only kept as log lines for the owner to write (takeLog).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundChannel.h"
#include "audio/SoundQueue.h"
#include "audio/SoundStreaming.h"

namespace vx::audio {

// Sound mode: 0 no sound, 1 sound wanted, 2 sound required.
enum class SoundMode : uint8_t { Off = 0, Wanted = 1, Required = 2 };

// What the window side tells the engine every frame (read by the inactivity pause).
struct SoundHostState {
  bool runInBackground = true;
  bool inactivePause = false;
  bool mainWindowActive = true;
};

struct SoundEngineSetup {
  ObjectTree* tree = nullptr;  // the sound tree (root, "S0")
  SoundFileLoader* loader = nullptr;
  Mixer* mixer = nullptr;              // null: no device
  SoundMode mode = SoundMode::Wanted;  // as it is after the device was opened
  std::function<uint32_t()> clock;     // millisecond ticks
  bool inlineDriving = false;          // no sound thread: waits run the queue
};

class SoundEngine {
 public:
  explicit SoundEngine(const SoundEngineSetup& setup);
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  std::unique_lock<std::mutex> lock() { return std::unique_lock(lock_); }
  SoundMode mode() const { return mode_; }
  bool soundOn() const { return mode_ != SoundMode::Off; }
  ObjectTree& tree() { return tree_; }
  Mixer* mixer() { return mixer_; }

  // Gives the tree's root a zero-filled channel and "S0" a default one.
  static void prepareTree(ObjectTree& tree);
  // Makes the keep-alive leaf "ROOT" and starts its near-silent loop (sound on only).
  bool createKeepAlive();

  // Posting. The caller must not hold lock(). `post` returns the request's serial.
  uint64_t post(ObjectNode* node, SoundOp op, int32_t value, std::string_view text = {});
  void postAndWait(ObjectNode* node, SoundOp op, int32_t value, std::string_view text = {});
  bool requestsWaiting();

  // One tick of the sound thread at time `now` (steps 3 to 7: pause, queue, fades,
  // play cursors, refills). Returns true when the quit flag was seen.
  bool tick(uint32_t now);
  // Runs the pending requests only (inline driving).
  void runRequests(uint32_t now);

  void setHostState(const SoundHostState& state);
  void requestQuit() { quit_.store(true); }
  bool quitRequested() const { return quit_.load(); }
  // Stops and releases every channel (the end of the thread).
  void releaseAll();
  // The log lines gathered since the last call.
  std::vector<std::string> takeLog();

  // Unlinks a node (and everything below it) once its channels are unloaded; any
  // request still naming it is dropped. Takes lock().
  void removeNode(ObjectNode& node);

  // Effective volume of a node: its volume (0 when disabled) scaled by every group
  // above it up to the unnamed root. Caller holds lock().
  int32_t effectiveVolume(const ObjectNode& node) const;

 private:
  // Ops (SoundOps.cpp).
  void runRequest(const SoundRequest& request, uint32_t now);
  void opLoad(ObjectNode& node, SoundChannel& c, std::string_view file);
  void opPlay(ObjectNode& node, SoundChannel& c, int32_t fadeTime, uint32_t now);
  int startPlaying(ObjectNode& node, SoundChannel& c, int32_t fadeTime);
  void opPause(ObjectNode& node, SoundChannel& c, int32_t value, uint32_t now);
  void opFadeOutStop(SoundChannel& c, int32_t fadeTime, uint32_t now);
  void opUnload(ObjectNode& node, SoundChannel& c);

  // Levels.
  void applyVolume(ObjectNode& node, int64_t volume);
  void setLeafAttenuation(ObjectNode& leaf, int32_t units);
  void silence(ObjectNode& node);
  void quietLevel(ObjectNode& node);
  void quitSilence(ObjectNode& node);
  void applyPan(SoundChannel& c);
  void applyFrequency(SoundChannel& c);

  // Pause and resume.
  void pauseRule(ObjectNode& node, int value, uint32_t now);
  void pauseWalk(ObjectNode& first, int value, uint32_t now);
  void pauseChannel(ObjectNode& node, SoundChannel& c, uint32_t now);
  void resumeChannel(ObjectNode& node, SoundChannel& c);
  bool audibleChain(const ObjectNode& node) const;
  void inactivityPause(uint32_t now);

  // The steps of a tick.
  void fadeStep(ObjectNode& node, SoundChannel& c, uint32_t now);
  void playCursorStep(ObjectNode& node, SoundChannel& c);
  void refillStep(ObjectNode& node, SoundChannel& c);
  void stopAndRelease(SoundChannel& c);
  void logLine(std::string_view what, const SoundChannel& c);

  template <class F>
  void forEachChannel(F&& visit) {
    tree_.forEach([&](ObjectNode& node) {
      if (SoundChannel* c = channelOf(&node)) visit(node, *c);
    });
  }

  bool waitable() const { return !inlineDriving_; }
  uint32_t now() const { return clock_ ? clock_() : 0; }

  ObjectTree& tree_;
  Mixer* mixer_;
  SoundMode mode_;
  StreamContext stream_;
  std::function<uint32_t()> clock_;
  std::vector<std::string> log_;
  bool inlineDriving_;

  std::mutex lock_;
  std::condition_variable progress_;  // signalled when requests have run
  SoundQueue queue_;
  bool allPaused_ = false;
  SoundHostState host_;
  std::atomic<bool> quit_{false};
};

// A nonzero tick value: 0 means "not set" in the channel's tick fields.
inline uint32_t markTick(uint32_t now) {
  return now ? now : 1;
}

}  // namespace vx::audio
