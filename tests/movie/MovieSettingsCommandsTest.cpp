// MOVIE's settings, MOVIE_CLOSE, MOVIE_INFO's selectors and probe, and the Flash
// window without a Flash Player: settings answered, the file checked, one debug-log
// line, never the not-in-this-build message.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ScriptGameTest.h"

namespace vx::movie {
namespace {

class MovieSettingsCommands : public test::ScriptGameTest {
 protected:
  // Writes raw bytes as a file in the game directory, where the probe and FLASH find them.
  void writeBytes(const char* name, std::vector<uint8_t> bytes) { game->writeFile(name, bytes); }
};

TEST_F(MovieSettingsCommands, ProbeAnswersOneTwo255AndZero) {
  // a.mpg and b.mpg differ only in the byte after the four-byte start code, and that byte alone
  // makes the answer 1 or 2.
  writeBytes("a.mpg", {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00});
  writeBytes("b.mpg", {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00});
  writeBytes("c.avi", {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'A', 'V', 'I', ' '});
  // d.mpg ends right after the start code and answers 255, as the AVI does.
  writeBytes("d.mpg", {0x00, 0x00, 0x01, 0xBA});
  ASSERT_TRUE(
      run("global int p[5]\n"
          "MOVIE_INFO probe=\"a.mpg\", result=p[0]\n"
          "MOVIE_INFO probe=\"B.MPG\", result=p[1]\n"
          "MOVIE_INFO probe=\"c.avi\", result=p[2]\n"
          "MOVIE_INFO probe=\"none.mpg\", result=p[3]\n"
          "LAYER_MOVIE_INFO probe=\"d.mpg\", result=p[4]\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(0, 0), 1);
  // B.MPG finds b.mpg, so the probe's name match ignores case; the missing file answers 0.
  EXPECT_EQ(h->var(0, 1), 2);
  EXPECT_EQ(h->var(0, 2), 255);
  EXPECT_EQ(h->var(0, 3), 0);
  // LAYER_MOVIE_INFO probe answers just as MOVIE_INFO probe does.
  EXPECT_EQ(h->var(0, 4), 255);
}

TEST_F(MovieSettingsCommands, SettingsFollowTheCommandsAndCloseResetsTheVolume) {
  writeBytes("op.mpg", {0x00, 0x00, 0x01, 0xBA, 0x21});
  ASSERT_TRUE(
      run("global int v[12]\n"
          "MOVIE_INFO width=1, result=v[0]\n"  // the screen size at first
          "MOVIE x=5, y=6, width=100, volume=128\n"
          "MOVIE x+=2, width*=2\n"
          "MOVIE_INFO x=1, y=1, result=v[1]\n"  // the first selector decides
          "MOVIE_INFO y=1, result=v[2]\n"
          "MOVIE_INFO width=1, result=v[3]\n"
          "MOVIE_INFO volume=1, result=v[4]\n"
          "MOVIE file=\"none.mpg\", x=9\n"  // missing: only the settings change
          "MOVIE_INFO x=1, result=v[5]\n"
          "MOVIE_INFO height=1, result=v[6]\n"
          "MOVIE file=\"op.mpg\", play=0\n"  // play 0 only stops
          "MOVIE_INFO playing=1, result=v[7]\n"
          "MOVIE_CLOSE\n"
          "MOVIE_INFO volume=1, result=v[8]\n"))
      << h->lastMessage();
  EXPECT_EQ(h->var(0, 0), 640);  // the main window's logical size
  // x=5 then x+=2 gives 7; the first selector, x, decides over y.
  EXPECT_EQ(h->var(0, 1), 7);
  EXPECT_EQ(h->var(0, 2), 6);
  // width=100 then width*=2 gives 200.
  EXPECT_EQ(h->var(0, 3), 200);
  EXPECT_EQ(h->var(0, 4), 128);
  EXPECT_EQ(h->var(0, 5), 9);
  // No height was set, so it still reads the screen's 480.
  EXPECT_EQ(h->var(0, 6), 480);
  EXPECT_EQ(h->var(0, 7), 0);
  // MOVIE_CLOSE puts the volume back from 128 to 256.
  EXPECT_EQ(h->var(0, 8), 256);
  // Neither the missing file nor play=0 raises a message.
  EXPECT_TRUE(reported.empty());
}

TEST_F(MovieSettingsCommands, FlashOpensWithoutAControlAndSaysSoInTheLog) {
  writeBytes("anim.swf", {'F', 'W', 'S', 9});
  ASSERT_TRUE(
      run("global int f[9]\n"
          "FLASH_INFO frame=1, result=f[0]\n"  // closed: cleared
          "FLASH file=\"Anim.swf\", x=10, width=320, play=1, user_value=42\n"
          "FLASH_INFO playing=1, result=f[1]\n"
          "FLASH_INFO frames=1, result=f[2]\n"
          "FLASH_INFO user_value=1, result=f[3]\n"
          "FLASH_INFO x=1, result=f[4]\n"
          "FLASH_INFO height=1, result=f[5]\n"
          "FLASH_INFO width=1, result=f[6]\n"
          "FLASH_CLOSE\n"
          "FLASH_INFO user_value=1, result=f[7]\n"
          "FLASH_INFO variable=1, result=f[8]\n"))
      << h->lastMessage();
  h->variable(0);
  // While Flash is closed, FLASH_INFO frame clears the result to 0.
  EXPECT_EQ(h->var(0, 0), 0);
  // Without a player nothing plays and no frames are known, yet x, width and user_value are kept
  // as given.
  EXPECT_EQ(h->var(0, 1), 0);
  EXPECT_EQ(h->var(0, 2), 0);
  EXPECT_EQ(h->var(0, 3), 42);
  EXPECT_EQ(h->var(0, 4), 10);
  // No height was given, so it reads the screen's 480.
  EXPECT_EQ(h->var(0, 5), 480);
  EXPECT_EQ(h->var(0, 6), 320);
  // FLASH_CLOSE clears user_value back to 0.
  EXPECT_EQ(h->var(0, 7), 0);
  EXPECT_EQ(h->var(0, 8), 0);
  EXPECT_TRUE(reported.empty());
  std::ifstream log(*game / "debuglog.txt");
  const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("Flash content cannot be played on this platform"), std::string::npos);
  // The log names the file as anim.swf although the script wrote Anim.swf.
  EXPECT_NE(text.find("anim.swf"), std::string::npos);
}

TEST_F(MovieSettingsCommands, FlashWithAMissingFileIsFatal) {
  // Unlike a missing movie file, a missing Flash file gives message 104060.
  expectMessages({{"FLASH file=\"none.swf\", play=1\n", 104060}});
}

}  // namespace
}  // namespace vx::movie
