// A temporary game directory with an Engine on the headless platform; collects the
// numbers of reported messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "resources/PackWriter.h"
#include "resources/ResourceStore.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::test {

// Copies each character as one byte and adds no terminating zero.
inline std::vector<uint8_t> bytesOf(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

class GameDirTest : public ::testing::Test {
 protected:
  // The order of these steps matters. The Engine takes a reference to the platform, so the
  // platform is created first, and the temporary game directory is attached to the finished
  // engine.
  void SetUp() override {
    platform::HeadlessOptions options;
    // The box log callback discards its text. Tests read the shown boxes through boxes() instead.
    options.boxLog = [](std::string_view) {};
    platformPtr = platform::createHeadlessPlatform(options);
    engine = std::make_unique<Engine>(*platformPtr);
    game.attach(*engine);
    // Each report appends its message number in order. Tests check the count, the first number or
    // the last number.
    engine->messages.onReport = [this](int number, std::string_view) {
      reported.push_back(number);
    };
  }
  // The engine is destroyed here, while the platform and the temporary directory still exist;
  // those two are members that live until the fixture is destroyed.
  void TearDown() override { engine.reset(); }

  void writeFile(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) {
    game.writeFile(relative, bytes);
  }
  void writePack(const std::filesystem::path& relative,
                 const std::vector<resources::PackSourceEntry>& entries,
                 const resources::PackWriteOptions& options = {}) {
    // The archive image is built in memory and then written like any other file, at the given path
    // relative to the game directory.
    auto image = resources::writePackArchive(entries, options);
    ASSERT_TRUE(image.has_value());
    writeFile(relative, *image);
  }
  // Loads through the loader pattern; the bytes as text, or "<fail>".
  std::string load(std::string_view name) {
    resources::ResourceBuffer buffer;
    // Any nonzero result from loadResourceFile is turned into the text "<fail>". A successful load
    // returns the bytes as a string, so the load of an empty file also returns an empty string.
    if (resources::loadResourceFile(engine->resources, name, buffer) != 0) return "<fail>";
    return std::string(buffer.bytes.begin(), buffer.bytes.end());
  }

  TemporaryGameDirectory game;
  // This reference is bound during construction. It is declared after game, so game already exists
  // when path() is called.
  const std::filesystem::path& dir = game.path();
  const std::vector<std::string>& boxes() {
    return platform::headlessControl(*platformPtr)->boxesShown();
  }

  std::unique_ptr<platform::Platform> platformPtr;
  std::unique_ptr<Engine> engine;
  std::vector<int> reported;
};

}  // namespace vx::test
