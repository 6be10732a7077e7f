// A temporary game directory with an Engine on the headless platform; collects the
// numbers of reported messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "resources/FileLayer.h"
#include "resources/PackWriter.h"
#include "resources/ResourceStore.h"
#include "platform/Platform.h"

namespace vx::test {

inline std::vector<uint8_t> bytesOf(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

class GameDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("vx-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
           std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::HeadlessOptions options;
    options.boxLog = [](std::string_view) {};
    platformPtr = platform::createHeadlessPlatform(options);
    engine = std::make_unique<Engine>(*platformPtr);
    engine->process.gameDirectoryNative = dir.string();
    engine->process.gameDirectory = resources::systemFormOfDirectory(dir);
    engine->messages.onReport = [this](int number, std::string_view) { reported.push_back(number); };
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dir);
  }

  void writeFile(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) {
    auto path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void writePack(const std::filesystem::path& relative,
                 const std::vector<resources::PackSourceEntry>& entries,
                 const resources::PackWriteOptions& options = {}) {
    auto image = resources::writePackArchive(entries, options);
    ASSERT_TRUE(image.has_value());
    writeFile(relative, *image);
  }
  // Loads through the loader pattern; the bytes as text, or "<fail>".
  std::string load(std::string_view name) {
    resources::ResourceBuffer buffer;
    if (resources::loadResourceFile(engine->resources, name, buffer) != 0) return "<fail>";
    return std::string(buffer.bytes.begin(), buffer.bytes.end());
  }

  std::filesystem::path dir;
  const std::vector<std::string>& boxes() { return platform::headlessControl(*platformPtr)->boxesShown(); }

  std::unique_ptr<platform::Platform> platformPtr;
  std::unique_ptr<Engine> engine;
  std::vector<int> reported;
};

}  // namespace vx::test
