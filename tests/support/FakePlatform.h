// A minimal platform for tests of subsystems that need an Engine but no window:
// records boxes and dialogs, answers with defaults. Replaced by the headless backend
// where that exists.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vx::test {

// Every query gets a fixed default; only message boxes, error dialogs and the sleep clock keep
// state. No window is ever created, and no event, clipboard text, lock or spawned process exists.
class FakePlatform : public platform::Platform {
 public:
  // One entry per showMessageBox call, in call order; the caption and text are joined by a single
  // '|'.
  std::vector<std::string> boxes;  // "caption|text" (UTF-8)
  std::vector<std::string> errorDialogs;
  std::string executable = "/nonexistent/vxplay";
  std::string appData = "/tmp/appdata";
  std::string documents = "/tmp/documents";

  // Reports itself as headless, so callers take their no-window paths.
  bool headless() const override { return true; }
  std::unique_ptr<platform::Window> createWindow(int, const platform::WindowConfig&) override {
    return nullptr;
  }
  bool pollEvent(platform::Event&) override { return false; }
  bool activateOtherInstance(std::string_view) override { return false; }
  // The time moves only through sleep(), so a test steps time exactly and never waits.
  uint32_t ticks() override { return clock_; }
  void sleep(uint32_t ms) override { clock_ += ms; }
  platform::BoxAnswer showMessageBox(std::string_view caption, std::string_view text,
                                     platform::BoxButtons, platform::BoxIcon) override {
    boxes.push_back(std::string(caption) + "|" + std::string(text));
    // Every box is answered Ok, whatever buttons it offers.
    return platform::BoxAnswer::Ok;
  }
  platform::ErrorDialogChoice showErrorDialog(const platform::ErrorDialogRequest& r) override {
    errorDialogs.push_back(r.text);
    // Only the request's text is recorded, and the dialog always chooses End.
    return platform::ErrorDialogChoice::End;
  }
  std::optional<std::string> clipboardText() override { return std::nullopt; }
  bool setClipboardText(std::string_view) override { return false; }
  void showCursor(bool) override {}
  std::unique_ptr<platform::InstanceLock> tryLock(std::string_view) override { return nullptr; }
  std::string executablePath() override { return executable; }
  std::string appDataDirectory() override { return appData; }
  std::string documentsDirectory() override { return documents; }
  bool spawn(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return false;
  }
  int processorCount() override { return 2; }
  platform::DisplayMode desktopMode() override { return {1920, 1080, 32, 60}; }
  // The only mode listed is the desktop mode, so a mode search finds just 1920 x 1080.
  std::vector<platform::DisplayMode> displayModes() override { return {desktopMode()}; }

 private:
  uint32_t clock_ = 0;
};

}  // namespace vx::test
