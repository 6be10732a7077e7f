// A channel's life through the request handlers and the tick steps: fades, stops,
// setters on idle channels, plays limits, loops, leading silence, seeking, the carry
// of small halves and pause/resume with the window's activity.
#include "audio/SoundEngineFixture.h"
#include "audio/SoundStreaming.h"

namespace vx::audio::testing {
namespace {

constexpr int kRate = 44100;
constexpr int64_t kBytesPerSecond = kRate * 4;  // 16-bit stereo

class SoundChannelLife : public SoundEngineTest {
 protected:
  void SetUp() override {
    loader.files["ramp.wav"] = rampWave(kRate, 3000);
    loader.files["short.wav"] = rampWave(kRate, 200);
    start();
  }
  // Left sample of output frame `k`.
  int left(size_t k) const { return out.at(2 * k); }
};

TEST_F(SoundChannelLife, PlayWithFadeTimeZeroReachesTheTargetAfterOneMillisecond) {
  ObjectNode& n = loaded("a", "ramp.wav");
  SoundChannel& c = channel(n);
  ASSERT_EQ(c.state, ChannelState::Loaded);
  engine->postAndWait(&n, SoundOp::Play, 0);
  EXPECT_EQ(c.state, ChannelState::Fading);
  EXPECT_EQ(c.fadeRate, 256 * 1024);
  pass(1, 1);
  EXPECT_EQ(c.volume, 256);
  EXPECT_EQ(c.state, ChannelState::Steady);
  EXPECT_EQ(c.output->volume(), 0);
}

TEST_F(SoundChannelLife, PlayDuringAFadeOutStopsAtOnceAndKeepsTheStartingVolumeAsTarget) {
  ObjectNode& n = loaded("a", "ramp.wav");
  SoundChannel& c = channel(n);
  engine->postAndWait(&n, SoundOp::Play, 0);
  pass(20);
  engine->postAndWait(&n, SoundOp::FadeOutStop, 1000);
  pass(100);
  ASSERT_EQ(c.state, ChannelState::Stopping);
  EXPECT_LT(c.volume, 256);
  engine->postAndWait(&n, SoundOp::Play, 0);
  EXPECT_EQ(c.state, ChannelState::Idle);
  EXPECT_EQ(c.targetVolume, 256);  // the volume the fade-out began at
  EXPECT_FALSE(c.output);
  EXPECT_TRUE(c.sourceData.empty());
}

TEST_F(SoundChannelLife, AFinishedFadeOutRestoresFullVolumeButAPlaysLimitStopKeepsIt) {
  ObjectNode& faded = loaded("a", "ramp.wav");
  engine->post(&faded, SoundOp::SetVolume, 100);
  engine->postAndWait(&faded, SoundOp::Play, 0);
  pass(20);
  engine->postAndWait(&faded, SoundOp::FadeOutStop, 100);
  pass(200);
  const SoundChannel& f = channel(faded);
  EXPECT_EQ(f.state, ChannelState::Idle);
  EXPECT_EQ(f.volume, 256);
  EXPECT_EQ(f.targetVolume, 256);
  EXPECT_EQ(f.nominalVolume, 256);

  ObjectNode& counted = loaded("b", "short.wav");
  SoundChannel& c = channel(counted);
  engine->post(&counted, SoundOp::SetVolume, 100);
  c.playsLimit = 1;
  engine->post(&counted, SoundOp::SetPlays, 1);
  engine->postAndWait(&counted, SoundOp::Play, 0);
  pass(600);
  EXPECT_EQ(c.state, ChannelState::Idle);
  EXPECT_EQ(c.volume, 100);
  EXPECT_EQ(c.targetVolume, 100);
  EXPECT_EQ(c.playsLimit, 0);
}

TEST_F(SoundChannelLife, SettersOnAnIdleChannelAreLostExceptVolumesAndPause) {
  ObjectNode& n = node("idle");
  SoundChannel& c = channel(n);
  struct Case {
    SoundOp op;
    int32_t value;
  };
  for (const Case& k : {Case{SoundOp::SetPlays, 3}, Case{SoundOp::SetLoopEnd, 50},
                        Case{SoundOp::SetStart, 10}, Case{SoundOp::SetLoopStart, 10},
                        Case{SoundOp::SetPan, 100}, Case{SoundOp::SetFrequency, 300}})
    engine->post(&n, k.op, k.value);
  engine->post(&n, SoundOp::SetVolume, 77);
  engine->post(&n, SoundOp::SetTargetVolume, 99);
  engine->postAndWait(&n, SoundOp::Pause, 1);
  EXPECT_EQ(c.passesToFill, 0);
  EXPECT_EQ(c.loopEnd, 0);
  EXPECT_EQ(c.startPosition, 0);
  EXPECT_EQ(c.loopStart, 0);
  EXPECT_EQ(c.pan, 256);
  EXPECT_EQ(c.frequency, 0);
  EXPECT_EQ(c.volume, 77);
  EXPECT_EQ(c.nominalVolume, 77);
  EXPECT_EQ(c.targetVolume, 99);
  EXPECT_EQ(c.paused, 1);
}

TEST_F(SoundChannelLife, ANegativeStartPlaysThatMuchSilenceFirst) {
  ObjectNode& n = loaded("a", "ramp.wav");
  engine->post(&n, SoundOp::SetStart, -500);
  engine->postAndWait(&n, SoundOp::Play, 0);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.leadingSilence, 0);  // 88,200 bytes written into the first half
  EXPECT_EQ(c.sourcePosition, 0);  // -88,200 at the seek, then the silence
  EXPECT_EQ(c.playedBytes, -kBytesPerSecond / 2);
  pass(800);
  for (size_t k = 0; k < 22050; k += 441) EXPECT_EQ(left(k), 0) << k;
  EXPECT_EQ(left(22050 + 1000), 1000);  // the ramp, at full volume by then
}

TEST_F(SoundChannelLife, ALoopEndBelowTheLengthEndsEachPassThere) {
  ObjectNode& n = loaded("a", "ramp.wav");
  engine->post(&n, SoundOp::SetLoopEnd, 300);
  engine->post(&n, SoundOp::SetLoopStart, 100);
  engine->postAndWait(&n, SoundOp::Play, 0);
  pass(1000);
  EXPECT_EQ(left(13229), 13229);  // the last frame before 300 ms
  EXPECT_EQ(left(13230), 4410);   // then back at 100 ms
  EXPECT_GE(channel(n).passesDone, 1);
}

TEST_F(SoundChannelLife, ALoopStartAtOrAboveTheLoopEndRestartsPassesAtZero) {
  ObjectNode& n = loaded("a", "ramp.wav");
  engine->post(&n, SoundOp::SetLoopEnd, 200);
  engine->post(&n, SoundOp::SetLoopStart, 250);
  engine->postAndWait(&n, SoundOp::Play, 0);
  pass(600);
  EXPECT_EQ(left(8819), 8819);
  EXPECT_EQ(left(8820), 0);
  EXPECT_EQ(channel(n).loopStart, 0);
}

TEST_F(SoundChannelLife, OnePassToFillPadsWithSilenceAndTheCursorStopsTheSound) {
  ObjectNode& n = loaded("a", "short.wav");
  SoundChannel& c = channel(n);
  c.playsLimit = 1;
  engine->post(&n, SoundOp::SetPlays, 1);
  engine->postAndWait(&n, SoundOp::Play, 0);
  pass(700);
  EXPECT_EQ(left(8000), 8000);
  for (size_t k = 8820; k < 22050; k += 100) EXPECT_EQ(left(k), 0) << k;
  EXPECT_EQ(c.state, ChannelState::Idle);
  EXPECT_EQ(c.passesDone, 0);
}

TEST_F(SoundChannelLife, ASeekAtOrPastTheEndLandsTenMillisecondsBeforeIt) {
  ObjectNode& n = loaded("a", "ramp.wav");
  SoundChannel& c = channel(n);
  auto guard = engine->lock();
  for (int64_t ms : {3000, 5000}) {
    seekSound(c, ms);
    EXPECT_EQ(c.sourcePosition, 2990 * kBytesPerSecond / 1000);
    EXPECT_EQ(c.decoderPosition, 2990 * kBytesPerSecond / 1000);
  }
}

TEST_F(SoundChannelLife, AnEightKilohertzHalfCarriesTheSurplusOfEachRequest) {
  loader.files["low.wav"] = demosounds::pcm8Wave(8000, std::vector<uint8_t>(24000, 0x90));
  ObjectNode& n = loaded("low", "low.wav");
  engine->postAndWait(&n, SoundOp::Play, 0);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.outputBufferSize, 8000u);
  EXPECT_EQ(c.carryLength, 96);  // one 4,096-byte request into a 4,000-byte half
  EXPECT_EQ(c.decoderPosition, 4096);
  pass(20);  // the second half is due at once
  EXPECT_EQ(c.carryLength, 192);
  EXPECT_EQ(c.sourcePosition, 8192);  // bytes taken from the file, carried ones included
}

TEST_F(SoundChannelLife, InactivityPausesEverythingAndResumesEachAtTheByteItReached) {
  ObjectNode& a = loaded("a", "ramp.wav");
  ObjectNode& held = loaded("held", "ramp.wav");
  engine->postAndWait(&a, SoundOp::Play, 0);
  engine->postAndWait(&held, SoundOp::Play, 0);
  pass(500);
  engine->setHostState({false, false, false});  // run-in-background off, window inactive
  pass(20);
  SoundChannel& c = channel(a);
  ASSERT_FALSE(c.output);
  EXPECT_NE(c.pauseTick, 0u);
  const int64_t reached = c.playedBytes;
  EXPECT_GT(reached, 0);
  engine->postAndWait(&held, SoundOp::Pause, 1);
  pass(1000);
  EXPECT_EQ(c.playedBytes, reached);
  engine->setHostState({false, false, true});
  pass(20);
  ASSERT_TRUE(c.output);
  EXPECT_EQ(c.pauseTick, 0u);
  EXPECT_EQ(c.startPosition, reached * 1000 / kBytesPerSecond);
  EXPECT_EQ(c.state, ChannelState::Steady);
  EXPECT_FALSE(channel(held).output);  // its own switch keeps it paused
}

TEST_F(SoundChannelLife, FrequencyAndPanReachTheBuffer) {
  ObjectNode& n = loaded("a", "ramp.wav");
  engine->post(&n, SoundOp::SetPan, 0);
  engine->post(&n, SoundOp::SetFrequency, 512);
  engine->postAndWait(&n, SoundOp::Play, 0);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.output->pan(), -10000);
  EXPECT_EQ(c.output->playbackRate(), kRate + kRate / 2);
}

TEST_F(SoundChannelLife, AGroupScalesAndMutesTheVolumeOfItsLeaves) {
  ObjectNode& group = node("g", true);
  ObjectNode& leaf = loaded("g/a", "ramp.wav");
  engine->postAndWait(&leaf, SoundOp::Play, 0);
  pass(20);
  engine->postAndWait(&group, SoundOp::SetVolume, 128);
  EXPECT_EQ(channel(leaf).output->volume(), attenuationOf(128));
  {
    auto guard = engine->lock();
    channel(group).enabled = 0;
  }
  engine->postAndWait(&group, SoundOp::SetVolume, 128);
  EXPECT_EQ(channel(leaf).output->volume(), kSilentAttenuation);
}

}  // namespace
}  // namespace vx::audio::testing
