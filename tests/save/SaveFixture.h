// A headless engine with a temporary game directory whose save folder is "save\",
// for SAVE and LOAD run from compiled scripts.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "save/SaveFiles.h"
#include "support/ScriptHarness.h"
#include "support/TemporaryGameDirectory.h"

namespace vx::save::testing {

// Writes a compiled game's files into a game directory ("\" in names become folders).
inline void writeCompiledGame(const std::filesystem::path& dir,
                              const compiler::CompiledGame& game) {
  for (const auto& [name, bytes] : game.files) {
    std::string path = name;
    for (char& c : path)
      if (c == '\\') c = '/';
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
}

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { h.reset(); }

  // A fresh engine on the same game directory (the save files stay).
  void reset() {
    h = std::make_unique<script::testing::ScriptHarness>();
    Engine& e = *h->engine;
    game_.attach(e);
    e.process.saveDirectory = "save\\";
    ASSERT_TRUE(e.trees.setupScreen(64, 48));
    reported.clear();
    e.messages.onReport = [this](int number, std::string_view) { reported.push_back(number); };
  }

  // Compiles the script (a WAIT appended) and runs frames until it waits; false when
  // the run ended through a fatal message.
  bool run(const std::string& script, int frames = 1) {
    if (!h->load(script + "\nWAIT 1\n")) return false;
    h->frames(frames);
    return !h->aborted();
  }

  std::filesystem::path savePath(const std::string& name) const { return game_ / "save" / name; }
  std::vector<uint8_t> saveBytes(const std::string& name) const {
    return readSaveFile(savePath(name)).value_or(std::vector<uint8_t>{});
  }
  void writeSaveBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    game_.writeFile(std::filesystem::path("save") / name, bytes);
  }
  // A PNG of one colour (0xAARRGGBB) in the game directory, for layers to load.
  void writeSolidPng(const std::string& name, int width, int height, uint32_t argb) const {
    game_.writeSolidPng(name, width, height, argb);
  }
  int lastReported() const { return reported.empty() ? 0 : reported.back(); }

  std::unique_ptr<script::testing::ScriptHarness> h;
  std::vector<int> reported;

 private:
  test::TemporaryGameDirectory game_;
};

}  // namespace vx::save::testing
