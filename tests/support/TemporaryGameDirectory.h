// A game directory of its own for one test: a fresh folder under the system's temporary
// folder (named after the running test, so leftovers say where they came from), the
// files a test puts in it, and an engine pointed at it. The folder goes with the object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "resources/FileLayer.h"
#include "resources/codecs/Png.h"

namespace vx::test {

class TemporaryGameDirectory {
 public:
  TemporaryGameDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vx-game";
    if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests have slashes in their names
    path_ = std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryGameDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryGameDirectory(const TemporaryGameDirectory&) = delete;
  TemporaryGameDirectory& operator=(const TemporaryGameDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

  // Makes the engine read its game files from this folder.
  void attach(Engine& engine) const {
    engine.process.gameDirectoryNative = path_.string();
    engine.process.gameDirectory = resources::systemFormOfDirectory(path_);
  }

  // Writes a file, creating the folders on its way.
  void writeFile(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const {
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> readFile(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
  template <class PixelAt>
  void writePng(const std::filesystem::path& relative, int width, int height, PixelAt pixel) const {
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t v = pixel(x, y);
        uint8_t* p =
            &bgra[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                  4];
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
        p[3] = v >> 24;
      }
    writeFile(relative, codecs::encodePng(bgra.data(), width, height, width * 4));
  }
  void writeSolidPng(const std::filesystem::path& relative, int width, int height,
                     uint32_t argb) const {
    writePng(relative, width, height, [argb](int, int) { return argb; });
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vx::test
