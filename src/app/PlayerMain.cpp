// vxplay: the player's process entry. Chooses the platform backend (a window where
// there is a display, headless otherwise or on request) and runs the game.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/HeadlessRunner.h"
#include "app/PlayerOptions.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = vx::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    if (error != "help") std::fprintf(stderr, "vxplay: %s\n", error.c_str());
    std::fputs(vx::kPlayerUsage, stderr);
    return error == "help" ? 0 : 2;
  }
  std::unique_ptr<vx::platform::Platform> platform;
  if (!options->headless) {
    platform = vx::platform::createSdlPlatform();
    if (!platform) std::fprintf(stderr, "vxplay: no display available; running headless\n");
  }
  if (!platform) {
    options->headless = true;
    platform = vx::platform::createHeadlessPlatform(vx::headlessPlatformOptions(*options));
  }
  vx::Engine engine(*platform);
  vx::HeadlessRunner runner(engine, *options);
  if (!runner.prepare(error)) {
    std::fprintf(stderr, "vxplay: %s\n", error.c_str());
    return 2;
  }
  return vx::runPlayer(engine, *options, runner.observer());
}
