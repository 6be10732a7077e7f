// The request ring: a full ring makes the poster wait for room instead of losing
// requests (with the sound thread, and without one), requests run in posting order,
// and with sound off the queue is still drained.
#include <chrono>

#include "audio/SoundEngineFixture.h"
#include "audio/SoundThread.h"
#include "messages/MessageNumbers.h"

namespace vx::audio::testing {
namespace {

constexpr int kRequests = 3000;  // almost three times the ring

// A loader that only notes the names it is asked for: each load request leaves its
// trace, so a test sees every request that ran, in order.
class NamesAsked final : public SoundFileLoader {
 public:
  Result<std::vector<uint8_t>> read(std::string_view name,
                                    const resources::LookupRecord*) override {
    names.emplace_back(name);
    return Failure(msg::kFileNotFound, {std::string(name)});
  }
  std::vector<std::string> names;
};

// Posts kRequests loads of "1", "2", ... into an idle leaf, then waits for the last.
void postNumberedLoads(SoundEngine& engine, ObjectNode& n) {
  for (int i = 1; i < kRequests; ++i) engine.post(&n, SoundOp::Load, 0, std::to_string(i));
  engine.postAndWait(&n, SoundOp::Load, 0, std::to_string(kRequests));
}

void expectEveryNumberInOrder(const std::vector<std::string>& names) {
  ASSERT_EQ(names.size(), size_t{kRequests});
  for (int i = 1; i <= kRequests; ++i) ASSERT_EQ(names[size_t(i) - 1], std::to_string(i));
}

TEST_F(SoundEngineTest, AFullRingMakesThePosterWaitAndLosesNothing) {
  NamesAsked asked;
  SoundEngineSetup setup;
  setup.tree = &tree;
  setup.loader = &asked;
  setup.mixer = &mixer;
  setup.clock = [this] { return now; };
  setup.inlineDriving = true;
  engine = std::make_unique<SoundEngine>(setup);
  ObjectNode& n = node("a");
  channel(n).sourceKind = SourceKind::Wave;
  postNumberedLoads(*engine, n);
  expectEveryNumberInOrder(asked.names);
  EXPECT_FALSE(engine->requestsWaiting());
}

TEST_F(SoundEngineTest, TheSoundThreadServesAPosterThatOverfillsTheRing) {
  NamesAsked asked;
  SoundEngineSetup setup;
  setup.tree = &tree;
  setup.loader = &asked;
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
    {
      auto guard = engine->lock();
      channel(n).sourceKind = SourceKind::Wave;
    }
    postNumberedLoads(*engine, n);
    auto guard = engine->lock();
    expectEveryNumberInOrder(asked.names);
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
