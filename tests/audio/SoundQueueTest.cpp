// The request ring: a full ring makes the poster wait for room instead of losing
// requests (with the sound thread, and without one), requests run in posting order,
// and with sound off the queue is still drained.
#include <chrono>

#include "audio/SoundEngineFixture.h"
#include "audio/SoundThread.h"

namespace vx::audio::testing {
namespace {

constexpr int kRequests = 3000;  // almost three times the ring

TEST_F(SoundEngineTest, AFullRingMakesThePosterWaitAndLosesNothing) {
  start();
  ObjectNode& n = node("a");
  for (int i = 1; i <= kRequests; ++i) engine->post(&n, SoundOp::SetVolume, i % 257);
  engine->postAndWait(&n, SoundOp::SetTargetVolume, 5);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.nominalVolume, kRequests % 257);  // the last SetVolume ran before it
  EXPECT_EQ(c.targetVolume, 5);
  EXPECT_FALSE(engine->requestsWaiting());
}

TEST_F(SoundEngineTest, TheSoundThreadServesAPosterThatOverfillsTheRing) {
  SoundEngineSetup setup;
  setup.tree = &tree;
  setup.loader = &loader;
  setup.mixer = &mixer;
  setup.clock = [] {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
  engine = std::make_unique<SoundEngine>(setup);
  ObjectNode& n = node("a");
  {
    SoundThread thread(*engine, setup.clock);
    EXPECT_EQ(thread.status(), SoundThread::kRunning);
    for (int i = 1; i <= kRequests; ++i) engine->post(&n, SoundOp::SetVolume, i % 257);
    engine->postAndWait(&n, SoundOp::SetTargetVolume, 7);
    auto guard = engine->lock();
    EXPECT_EQ(channel(n).nominalVolume, kRequests % 257);
    EXPECT_EQ(channel(n).targetVolume, 7);
  }
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SoundEngineTest, WithSoundOffTheQueueIsDrainedAndNoKeepAliveIsMade) {
  start(SoundMode::Off, false);
  ObjectNode& n = node("a");
  engine->post(&n, SoundOp::SetVolume, 10);
  engine->post(&n, SoundOp::Play, 0);
  EXPECT_TRUE(engine->createKeepAlive());
  engine->tick(now);
  EXPECT_FALSE(engine->requestsWaiting());
  EXPECT_EQ(channel(n).volume, 10);
  EXPECT_EQ(tree.find("ROOT", 0), nullptr);
  EXPECT_EQ(tree.root().firstChild, &tree.top());
  EXPECT_EQ(tree.top().next, nullptr);
}

TEST_F(SoundEngineTest, TheKeepAliveLoopsItsSilentSoundNearlyMuted) {
  start();
  ASSERT_TRUE(engine->createKeepAlive());
  pass(40);
  ObjectNode* keep = tree.root().lastChild;
  ASSERT_TRUE(keep);
  EXPECT_EQ(keep->name, "ROOT");
  EXPECT_EQ(keep->orderKey, kKeepAliveOrderKey);
  const SoundChannel& c = channel(*keep);
  EXPECT_EQ(c.state, ChannelState::Steady);
  EXPECT_EQ(c.volume, 2);
  EXPECT_EQ(c.format.rate, 8000u);
  EXPECT_EQ(c.length, 500);
  pass(2000);
  EXPECT_EQ(c.state, ChannelState::Steady);
  EXPECT_GE(c.passesDone, 3);
}

}  // namespace
}  // namespace vx::audio::testing
