// A channel's life through the request handlers and the tick steps: fades, stops,
// setters on idle channels, plays limits, loops, leading silence, seeking, the carry
// of small halves and pause/resume with the window's activity.
#include "audio/SoundEngineFixture.h"
#include "audio/SoundStreaming.h"

namespace vx::audio::testing {
namespace {

constexpr int kRate = 44100;
// Two bytes per sample times two channels gives 176,400 bytes a second, so 500 ms is 88,200 bytes.
constexpr int64_t kBytesPerSecond = kRate * 4;  // 16-bit stereo

// Because ramp.wav's left sample is its frame number, left(k) == k means that output frame k came
// from source frame k.
class SoundChannelLife : public SoundEngineTest {
 protected:
  void SetUp() override {
    // 3,000 ms is 132,300 frames, and the tests only read frames below 32,768, where the ramp does
    // not wrap; short.wav's 200 ms is 8,820 frames.
    loader.files["ramp.wav"] = rampWave(kRate, 3000);
    loader.files["short.wav"] = rampWave(kRate, 200);
    start();
  }
  // Left sample of output frame `k`.
  int left(size_t k) const { return out.at(2 * k); }
};

// A constant-level 16-bit stereo WAV: every sample is `level`.
std::vector<uint8_t> levelWave(int ms, int16_t level) {
  // The frame count truncates: 15 ms gives 44,100 × 15 / 1,000 = 661 frames, or 1,322 samples.
  demosounds::Samples s{2, kRate, std::vector<int16_t>(size_t(kRate) * ms / 1000 * 2, level)};
  return demosounds::pcmWave(s);
}

// The Play value is the fade time; with 0, the volume set beforehand applies at once and the
// channel is already Steady when postAndWait returns.
TEST_F(SoundChannelLife, PlayWithFadeTimeZeroIsAtItsTargetAtOnce) {
  ObjectNode& n = loaded("a", "ramp.wav");
  SoundChannel& c = channel(n);
  ASSERT_EQ(c.state, ChannelState::Loaded);
  engine->post(&n, SoundOp::SetVolume, 128);
  engine->postAndWait(&n, SoundOp::Play, 0);
  EXPECT_EQ(c.state, ChannelState::Steady);
  EXPECT_EQ(c.volume, 128);
  EXPECT_EQ(c.output->volume(), attenuationOf(128));
}

TEST_F(SoundChannelLife, AClickPlayedWithoutAFadeIsHeardFromItsFirstSample) {
  loader.files["click.wav"] = levelWave(15, 12000);
  ObjectNode& n = loaded("click", "click.wav");
  channel(n).playsLimit = 1;
  engine->post(&n, SoundOp::SetPlays, 1);
  engine->postAndWait(&n, SoundOp::Play, 0);
  // 40 ms is 1,764 output frames, well past the click.
  pass(40);
  // Its length is 14 whole milliseconds; a pass ends there.
  const size_t clickFrames = size_t(kRate) * 14 / 1000;
  // 661 frames last 14.99 ms, so the whole-millisecond length is 14 and clickFrames is 617;
  // checking every 37th frame shows full level from frame 0, with no fade-in.
  for (size_t k = 0; k < clickFrames; k += 37) EXPECT_EQ(left(k), 12000) << k;
  EXPECT_EQ(left(clickFrames), 0);  // and silence after it
}

TEST_F(SoundChannelLife, AResumeInsideAFadeGoesOnAtTheFadesLevelNotItsTarget) {
  loader.files["level.wav"] = levelWave(3000, 16000);
  ObjectNode& n = loaded("a", "level.wav");
  // This is a 2,000 ms fade-in, so after 400 ms it is 20 % of the way to its target.
  engine->postAndWait(&n, SoundOp::Play, 2000);
  pass(400);
  const auto loudest = [&](size_t from, size_t to) {
    int most = 0;
    for (size_t k = from; k < to; ++k) most = std::max(most, std::abs(left(k)));
    return most;
  };
  // 882 frames are 20 ms, the last tick's worth of output before the pause.
  const int beforePause = loudest(out.size() / 2 - 882, out.size() / 2);
  ASSERT_GT(beforePause, 0);
  ASSERT_LT(beforePause, 4000);  // 20 % into the fade: far below the full 16,000
  engine->postAndWait(&n, SoundOp::Pause, 1);
  pass(200);
  engine->postAndWait(&n, SoundOp::Pause, 0);
  const size_t resumedAt = out.size() / 2;
  pass(40);
  // The first tick after the resume plays at the fade's level, a little above where
  // it paused, not a 20 ms burst at the target.
  EXPECT_GT(loudest(resumedAt, resumedAt + 882), 0);
  // Allowing up to 1.5 times the level before the pause lets the fade move on a little, while a
  // jump to the target would be near 16,000.
  EXPECT_LT(loudest(resumedAt, resumedAt + 882), beforePause * 3 / 2);
  EXPECT_EQ(channel(n).state, ChannelState::Fading);
}

TEST_F(SoundChannelLife, AFlawedWaveIsLoggedOnceWithItsNameAndReason) {
  // 100 ms is 4,410 frames of 4 bytes, or 17,640 data bytes; cutting 1,000 leaves the 16,640 named
  // in the first expected line.
  std::vector<uint8_t> clipped = levelWave(100, 100);
  clipped.resize(clipped.size() - 1000);  // the data chunk promises 1,000 bytes more
  std::vector<uint8_t> refused = levelWave(100, 100);
  refused[36] = 'x';  // "data" becomes "xata": no data chunk
  loader.files["clipped.wav"] = clipped;
  loader.files["refused.wav"] = refused;
  // Each file is played, unloaded and played again, yet the expected log holds one line per file.
  for (const char* file : {"clipped.wav", "refused.wav", "missing.wav"}) {
    ObjectNode& n = loaded(file, file);
    engine->postAndWait(&n, SoundOp::Play, 0);  // a refused file is read again here
    engine->postAndWait(&n, SoundOp::Unload, 0);
    engine->postAndWait(&n, SoundOp::Play, 0);
  }
  const std::vector<std::string> expected{
      "sound: plays clipped (clipped.wav): data chunk clipped: 16640 of 17640 bytes present",
      "sound: cannot load (refused.wav): no data chunk",
      "sound: cannot load (missing.wav): not found",
  };
  EXPECT_EQ(engine->takeLog(), expected);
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
  // The fade-out has lowered the volume below 256 by now; a Play at this point ends the sound
  // instead of restarting it, and releases the output and the file bytes.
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
  // The 100 ms fade-out ends within the next 200 ms, and afterwards volume, target and nominal
  // volume are all back at 256 despite the SetVolume 100.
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
  // One pass of the 200 ms file is over within 600 ms; ending by the plays limit keeps the volume
  // at 100 and leaves playsLimit at 0.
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
  // An idle channel drops these six requests, so each field below keeps its default: pan 256, the
  // others 0.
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
  // SetVolume sets both volume and nominalVolume, while SetTargetVolume sets only the target.
  EXPECT_EQ(c.nominalVolume, 77);
  EXPECT_EQ(c.targetVolume, 99);
  EXPECT_EQ(c.paused, 1);
}

TEST_F(SoundChannelLife, ANegativeStartPlaysThatMuchSilenceFirst) {
  ObjectNode& n = loaded("a", "ramp.wav");
  // -500 ms is -88,200 bytes; the seek puts the source position there, and the gap is written as
  // silence before the file's first byte.
  engine->post(&n, SoundOp::SetStart, -500);
  engine->postAndWait(&n, SoundOp::Play, 0);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.leadingSilence, 0);  // 88,200 bytes written into the first half
  EXPECT_EQ(c.sourcePosition, 0);  // -88,200 at the seek, then the silence
  EXPECT_EQ(c.playedBytes, -kBytesPerSecond / 2);
  pass(800);
  // The first 22,050 frames (500 ms) are silent, checked every 441 frames (10 ms).
  for (size_t k = 0; k < 22050; k += 441) EXPECT_EQ(left(k), 0) << k;
  EXPECT_EQ(left(22050 + 1000), 1000);  // the ramp, at full volume by then
}

TEST_F(SoundChannelLife, ALoopEndBelowTheLengthEndsEachPassThere) {
  ObjectNode& n = loaded("a", "ramp.wav");
  // 300 ms is frame 13,230 and 100 ms is frame 4,410, the values read back below.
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
  // 250 ms is not below the 200 ms loop end, so the loop start becomes 0 and a pass after the
  // first starts at frame 0; 200 ms is frame 8,820.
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
  // The file ends at frame 8,820; the rest of the half is silence, checked up to frame 22,050, and
  // the channel goes idle with no pass counted as done.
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
  // 3,000 ms is exactly the length and 5,000 ms lies beyond it; both land at 2,990 ms, which is
  // byte 527,436.
  for (int64_t ms : {3000, 5000}) {
    seekSound(c, ms);
    EXPECT_EQ(c.sourcePosition, 2990 * kBytesPerSecond / 1000);
    EXPECT_EQ(c.decoderPosition, 2990 * kBytesPerSecond / 1000);
  }
}

TEST_F(SoundChannelLife, AnEightKilohertzHalfCarriesTheSurplusOfEachRequest) {
  loader.files["low.wav"] = demosounds::pcm8Wave(8000, std::vector<uint8_t>(24000, 0x90));
  ObjectNode& n = loaded("low", "low.wav");
  // Halves of 4,000 bytes are filled from 4,096-byte requests, and the surplus of each request is
  // carried into the next half.
  engine->postAndWait(&n, SoundOp::Play, 0);
  const SoundChannel& c = channel(n);
  EXPECT_EQ(c.outputBufferSize, 8000u);
  EXPECT_EQ(c.carryLength, 96);  // one 4,096-byte request into a 4,000-byte half
  EXPECT_EQ(c.decoderPosition, 4096);
  pass(20);  // the second half is due at once
  // After the second half, 2 × 4,096 − 2 × 4,000 = 192 bytes are carried.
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
  // Inactivity releases the playing channel's output and records the tick it paused at;
  // playedBytes then stays fixed.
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
  // On resume the channel restarts from startPosition, which is the byte it reached converted to
  // milliseconds: bytes × 1,000 / 176,400.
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
  // Pan 0 reaches the buffer as -10,000, and frequency 512 as 66,150 Hz, which is half again the
  // file's 44,100.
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
    // This is changed directly under the lock, and the leaf sees it with the next SetVolume on the
    // group.
    channel(group).enabled = 0;
  }
  engine->postAndWait(&group, SoundOp::SetVolume, 128);
  EXPECT_EQ(channel(leaf).output->volume(), kSilentAttenuation);
}

}  // namespace
}  // namespace vx::audio::testing
