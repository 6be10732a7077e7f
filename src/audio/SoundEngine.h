// The sound engine: the sound tree's channels, the request queue and what a tick of
// the sound thread does with them (run the requests, pause and resume with the
// window's activity, fades, loop-pass counting at the play cursor, refills).
//
// Contract:
// - One lock (lock()) guards the queue, the tree's nodes and every channel field the
//   script side can see. The script side takes it to create, remove or read nodes and
//   to write the enabled flag, the source kind and the plays limit.
// - A tick holds the lock except while it reads or decodes: reading a file and
//   working out its format (WAV chunks, the WAV converter, Ogg headers), seeking and
//   filling half a second of a channel's ring run without it, on fields that only the
//   sound thread touches; what they produce for the script side to see is put in
//   place under the lock afterwards. The request being served stays at the head of
//   the ring meanwhile (the sound thread is its only consumer), so requests still run
//   in posting order, and a post for any channel goes in at once. removeNode waits
//   until such unlocked work is over, so a channel never goes away under it.
// - Log lines wait in memory until takeLog(); a file's load problem is logged once.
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
#include <set>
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
  // The lock if it is free right now (a probe: it never waits).
  std::unique_lock<std::mutex> tryLock() { return std::unique_lock(lock_, std::try_to_lock); }
  SoundMode mode() const { return mode_; }
  bool soundOn() const { return mode_ != SoundMode::Off; }
  ObjectTree& tree() { return tree_; }
  Mixer* mixer() { return mixer_; }

  // Gives the tree's root a zero-filled channel and "S0" a default one.
  static void prepareTree(ObjectTree& tree);
  // Makes the keep-alive leaf "ROOT" and starts its near-silent loop (sound on only).
  bool createKeepAlive();

  // Posting. The caller must not hold lock(). `post` returns the request's serial (0
  // when the quit flag stopped it). `found` goes with a Load: where the script side
  // found the file.
  uint64_t post(ObjectNode* node, SoundOp op, int32_t value, std::string_view text = {},
                const resources::LookupRecord* found = nullptr);
  void postAndWait(ObjectNode* node, SoundOp op, int32_t value, std::string_view text = {},
                   const resources::LookupRecord* found = nullptr);
  bool requestsWaiting();

  // One tick of the sound thread at time `now` (steps 3 to 7: pause, queue, fades,
  // play cursors, refills). Returns true when the quit flag was seen.
  bool tick(uint32_t now);

  void setHostState(const SoundHostState& state);
  // Sets the quit flag and wakes every poster that waits.
  void requestQuit();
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
  // Runs the pending requests; `guard` holds lock_ and is let go around file work.
  void runRequests(std::unique_lock<std::mutex>& guard, uint32_t now);
  // Runs `work` without the lock (the tick's or the poster's guard), then takes it
  // again; removeNode waits meanwhile.
  template <class F>
  void unlocked(F&& work);

  // Ops (SoundOps.cpp).
  void runRequest(const SoundRequest& request, uint32_t now);
  void opLoad(ObjectNode& node, SoundChannel& c, const SoundRequest& request);
  void opPlay(ObjectNode& node, SoundChannel& c, int32_t fadeTime, uint32_t now);
  bool loadSource(ObjectNode& node, SoundChannel& c, const resources::LookupRecord* found);
  int startPlaying(ObjectNode& node, SoundChannel& c, int32_t fadeTime);
  // Seeks to `ms` and fills the first half (without the lock); false when it failed.
  bool seekAndFill(SoundChannel& c, int32_t ms);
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
  void resumeChannel(ObjectNode& node, SoundChannel& c, uint32_t now);
  bool audibleChain(const ObjectNode& node) const;
  void inactivityPause(uint32_t now);

  // The steps of a tick.
  void fadeStep(ObjectNode& node, SoundChannel& c, uint32_t now);
  void playCursorStep(ObjectNode& node, SoundChannel& c);
  void refillStep(ObjectNode& node, SoundChannel& c);
  void stopAndRelease(SoundChannel& c);
  void logLine(std::string_view what, const SoundChannel& c);
  // A load problem of a file: logged the first time only (a play loads again).
  void logLoadProblem(const std::string& file, std::string_view what, const Failure& why);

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
  std::set<std::string> filesLogged_;
  bool inlineDriving_;

  std::mutex lock_;
  std::condition_variable progress_;              // requests have run, unlocked work ended, quit
  std::unique_lock<std::mutex>* held_ = nullptr;  // the guard the running tick holds
  bool workingUnlocked_ = false;
  SoundQueue queue_;
  bool allPaused_ = false;
  SoundHostState host_;
  std::atomic<bool> quit_{false};
};

template <class F>
void SoundEngine::unlocked(F&& work) {
  workingUnlocked_ = true;
  held_->unlock();
  work();
  held_->lock();
  workingUnlocked_ = false;
  progress_.notify_all();
}

// A nonzero tick value: 0 means "not set" in the channel's tick fields.
inline uint32_t markTick(uint32_t now) {
  return now ? now : 1;
}

}  // namespace vx::audio
