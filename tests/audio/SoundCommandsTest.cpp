// SOUND, SOUND_DELETE and SOUND_INFO run from compiled scripts on a headless engine
// whose sound system is started as the player starts it (no thread: the frames tick).
#include "app/SoundStartup.h"
#include "audio/SoundEngineFixture.h"
#include "audio/SoundSystem.h"
#include "support/ScriptHarness.h"

namespace vx {
namespace {

using script::testing::ScriptHarness;

// The fixture uses a ScriptHarness engine with sound mode 1, three linked files and a started
// sound system; it collects report numbers so a test can check whether any were raised, and which.
class SoundCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& e = *h.engine;
    e.settings.game.soundMode = 1;
    e.settings.game.soundExtensions = {1, 2};  // .ogg, then .wav
    // Linked names use a backslash; scripts name the file as snd/ramp, and the extension list
    // resolves it to snd\ramp.wav, which file=1 reads back.
    e.resources.compilerLink.push_back({"snd\\ramp.wav", audio::testing::rampWave(44100, 1000)});
    e.resources.compilerLink.push_back(
        {"snd\\mono8.wav", demosounds::pcm8Wave(8000, std::vector<uint8_t>(8000, 0x30))});
    e.resources.compilerLink.push_back({"snd\\text.txt", {'h', 'i'}});
    e.messages.onReport = [this](int number, std::string_view) { reported.push_back(number); };
    createSoundRoot(e);
    ASSERT_TRUE(startSound(e));
  }
  // Sound is stopped after every test, including a test that restarted it.
  void TearDown() override { stopSound(*h.engine); }

  // A script that stays alive after its lines (falling off its end is an error).
  bool load(const std::string& lines) { return h.load(lines + "*stay\n  WAIT 1\n  goto stay\n"); }

  // Frames of 20 ms each: the sound ticks run in them.
  void run(int frames) {
    // Each frame sleeps 20 ms on the platform, lets the sound system tick, then runs one script
    // frame.
    for (int i = 0; i < frames; ++i) {
      h.engine->platform.sleep(20);
      soundFrame(*h.engine);
      h.frames(1);
    }
  }

  ScriptHarness h;
  std::vector<int> reported;
};

TEST_F(SoundCommands, InfoSelectorsFollowTheirOrderAndTheLastOfTheRestWins) {
  ASSERT_TRUE(load(
      "global int loaded = 0\nglobal int both = 0\nglobal int last = 0\nglobal int missing = 7\n"
      "global int loopStart = 0\nglobal string file = \"\"\nglobal int vol = 0\n"
      "SOUND name=\"bgm\", file=\"snd/ramp\", loop_start=100, volume=200, play=1\n"
      "WAIT frames=3\n"
      "SOUND_INFO name=\"bgm\", volume=1, loaded=1, result=loaded\n"
      "SOUND_INFO name=\"bgm\", playing=1, pause=1, result=both\n"
      "SOUND_INFO name=\"bgm\", rate=1, channels=1, kind=1, result=last\n"
      "SOUND_INFO name=\"none\", playing=1, result=missing\n"
      "SOUND_INFO name=\"bgm\", loop_start=1, result=loopStart\n"
      "SOUND_INFO name=\"bgm\", file=1, result=file\n"
      "SOUND_INFO name=\"bgm\", volume=1, result=vol\n"));
  // Ten frames are 200 ms, enough for the 3-frame wait, the info lines and the volume's fade to
  // 200.
  run(10);
  EXPECT_EQ(h.var(0), 1);      // loaded comes before volume
  EXPECT_EQ(h.var(1), 1);      // playing before pause
  EXPECT_EQ(h.var(2), 44100);  // kind, channels, then rate: rate stays
  EXPECT_EQ(h.var(3), 0);      // no such sound: cleared
  EXPECT_EQ(h.var(4), 100);
  EXPECT_EQ(h.text(5), "snd\\ramp.wav");
  EXPECT_EQ(h.var(6), 200);  // faded to the new target
  EXPECT_TRUE(reported.empty());
}

TEST_F(SoundCommands, LevelsReadTheFrameAtThePlayCursor) {
  ASSERT_TRUE(
      load("global int left = 0\nglobal int right = 0\n"
           "SOUND name=\"m\", file=\"snd/mono8.wav\", play=1\n"
           "SOUND_INFO name=\"m\", level_left=1, result=left\n"
           "SOUND_INFO name=\"m\", level_right=1, result=right\n"));
  run(3);
  // 0x30 is 48, so the level is 128 − 48 = 80, the sample's distance below the 8-bit midpoint.
  EXPECT_EQ(h.var(0), 128 - 0x30);
  EXPECT_EQ(h.var(1), 128 - 0x30);  // a mono sound's only sample
}

// Deleting grp/ also takes grp/sub/ and both leaves with it, even while they play.
TEST_F(SoundCommands, DeletingAGroupUnloadsAndRemovesEverythingBelowIt) {
  ASSERT_TRUE(
      load("global int a = 5\nglobal int b = 5\n"
           "SOUND name=\"grp/\", volume=128\n"
           "SOUND name=\"grp/one\", file=\"snd/ramp\", play=1\n"
           "SOUND name=\"grp/sub/\"\n"
           "SOUND name=\"grp/sub/two\", file=\"snd/ramp\", play=1\n"
           "SOUND_DELETE name=\"grp/\"\n"
           "SOUND_INFO name=\"grp/one\", playing=1, result=a\n"
           "SOUND_INFO name=\"grp/sub/two\", loaded=1, result=b\n"));
  run(3);
  EXPECT_EQ(h.var(0), 0);
  EXPECT_EQ(h.var(1), 0);
  // Apart from the leaves reporting 0, nothing is left below the top node.
  EXPECT_EQ(h.engine->trees.sounds.top().firstChild, nullptr);
}

TEST_F(SoundCommands, ANewLeafWithoutAFileIsNotMadeAndAMissingFileIsNoError) {
  ASSERT_TRUE(
      load("global int made = 5\nglobal int loaded = 5\n"
           "SOUND name=\"ghost\", volume=10\n"
           "SOUND_INFO name=\"ghost\", enable=1, result=made\n"
           "SOUND name=\"quiet\", file=\"snd/nothing\"\n"
           "SOUND_INFO name=\"quiet\", loaded=1, result=loaded\n"));
  run(2);
  // A SOUND on a new name with no file creates no leaf, so enable reads 0.
  EXPECT_EQ(h.var(0), 0);
  EXPECT_EQ(h.var(1), 0);  // the leaf exists, idle
  EXPECT_TRUE(reported.empty());
}

TEST_F(SoundCommands, AFileForANewGroupIsAFatalError) {
  ASSERT_TRUE(load("SOUND name=\"g/\", file=\"snd/ramp\"\n"));
  run(1);
  // Giving a file to a new group aborts the script with report 101292, and the group is not
  // created.
  EXPECT_TRUE(h.aborted());
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported[0], 101292);
  EXPECT_EQ(h.engine->trees.sounds.find("S0/g", 1), nullptr);
}

TEST_F(SoundCommands, SoundModeZeroMakesTheCommandsDoNothing) {
  stopSound(*h.engine);
  h.engine->settings.game.soundMode = 0;
  ASSERT_TRUE(startSound(*h.engine));
  // With sound mode 0 the host reports sound as not working, and SOUND and SOUND_INFO leave the
  // result at 0.
  EXPECT_FALSE(h.engine->script.hostValues.soundWorks);
  ASSERT_TRUE(
      load("global int made = 5\n"
           "SOUND name=\"bgm\", file=\"snd/ramp\", play=1\n"
           "SOUND_INFO name=\"bgm\", loaded=1, result=made\n"));
  run(2);
  EXPECT_EQ(h.var(0), 0);
}

}  // namespace
}  // namespace vx
