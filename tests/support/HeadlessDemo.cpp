/*
 * Plays the built demo game on the headless platform. The constructor chooses the build's game
 * folder or a temporary copy of it, then makes the platform (whose box log feeds boxes_) and an
 * engine on it. start() sets up the process and initialises it, runTo() counts frames forward
 * across calls, and matchesGolden() compares the last presented picture with a golden file. The
 * destructor shuts the engine down only once start() has run.
 */
#include "support/HeadlessDemo.h"

#include <filesystem>
#include <random>

#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "base/ShiftJis.h"
#include "platform/headless/Headless.h"
#include "support/GoldenPng.h"

namespace vx::test {

namespace {
// games/demo/game.cfg's title code.
constexpr const char* kDemoTitleCode = "VXDEMO";
}  // namespace

HeadlessDemo::HeadlessDemo(Where where) {
  const std::filesystem::path built = std::filesystem::path(VX_BINARY_DIR) / "games/demo";
  if (where == Where::TemporaryCopy) {
    // copy_ owns the temporary folder, so the copied game lasts exactly as long as this object.
    copy_ = std::make_unique<TemporaryGameDirectory>();
    std::filesystem::copy(built, copy_->path(), std::filesystem::copy_options::recursive);
    directory_ = copy_->path().string();
  } else {
    directory_ = built.string();
  }
  platform::HeadlessOptions headless;
  // The log appends into boxes_, which is declared before platform_, so it outlives the platform
  // that calls it.
  headless.boxLog = [this](std::string_view text) { boxes_.emplace_back(text); };
  platform_ = platform::createHeadlessPlatform(headless);
  // The engine takes the platform by reference; engine_ is declared after platform_ and is also
  // reset first in the destructor, so the platform is never gone while the engine exists.
  engine_ = std::make_unique<Engine>(*platform_);
}

HeadlessDemo::~HeadlessDemo() {
  if (started_) shutdown(*engine_);
  engine_.reset();
}

::testing::AssertionResult HeadlessDemo::start() {
  PlayerOptions options;
  options.gameDirectory = directory_;
  setUpProcess(*engine_, options);
  // Set between setUpProcess and initialise, so initialise runs with the demo's title code.
  engine_->process.titleCode = kDemoTitleCode;
  // A lock name of its own, so tests running side by side never take each other's.
  locks_.keyB = "vxtest-demo-" + std::to_string(std::random_device{}());
  // Set before initialise, so even a failed start-up is shut down by the destructor.
  started_ = true;
  if (initialise(*engine_, locks_) != StartupResult::Run)
    return ::testing::AssertionFailure()
           << "start-up: " << sjis::toUtf8Lossy(engine_->messages.lastMessage());
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessDemo::runTo(int frame) {
  // frame_ is kept between calls: runTo(5) then runTo(8) runs three more frames, and a target at
  // or below frame_ runs none. A failing frame is not counted, so a failure in the very first
  // frame reports "frame 0".
  for (; frame_ < frame; ++frame_)
    if (runFrame(*engine_) != 0)
      return ::testing::AssertionFailure()
             << "frame " << frame_ << ": " << sjis::toUtf8Lossy(engine_->messages.lastMessage());
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessDemo::matchesGolden(const std::string& goldenRelativePath) {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  // Without a presented picture there is nothing to compare, so the result fails.
  if (!platform::headlessControl(*platform_)->lastPresented(0, pixels, width, height))
    return ::testing::AssertionFailure() << "nothing presented by frame " << frame_;
  // Every fourth byte, starting at index 3, is alpha; forcing it to 255 makes only B, G and R
  // count in the comparison.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // The pixels are packed rows, so the pitch is exactly width * 4.
  const std::string difference = compareWithGolden(goldenRelativePath, pixels.data(), width, height,
                                                   static_cast<size_t>(width) * 4);
  if (!difference.empty())
    return ::testing::AssertionFailure() << "frame " << frame_ << ": " << difference;
  return ::testing::AssertionSuccess();
}

}  // namespace vx::test
