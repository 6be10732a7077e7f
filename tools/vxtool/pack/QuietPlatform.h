// The platform vxtool gives the player's store when it runs it in-process (find, cat):
// no windows; boxes and error dialogs are printed to standard error.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Platform.h"

namespace vx::tool {

// A platform with no display: no window is created, no event arrives, and time does not advance.
class QuietPlatform : public platform::Platform {
 public:
  bool headless() const override { return true; }
  std::unique_ptr<platform::Window> createWindow(int, const platform::WindowConfig&) override {
    return nullptr;
  }
  bool pollEvent(platform::Event&) override { return false; }
  bool activateOtherInstance(std::string_view) override { return false; }
  // ticks is always 0 and sleep returns at once, so code that times itself sees no time pass.
  uint32_t ticks() override { return 0; }
  void sleep(uint32_t) override {}
  // A string_view need not end in a null byte, so %.*s prints exactly size() characters of each.
  // The answer is always Ok, whatever buttons were requested.
  platform::BoxAnswer showMessageBox(std::string_view caption, std::string_view text,
                                     platform::BoxButtons, platform::BoxIcon) override {
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    return platform::BoxAnswer::Ok;
  }
  // Always answers End, whatever the request offers.
  platform::ErrorDialogChoice showErrorDialog(const platform::ErrorDialogRequest& r) override {
    std::fprintf(stderr, "%s\n", r.text.c_str());
    return platform::ErrorDialogChoice::End;
  }
  std::optional<std::string> clipboardText() override { return std::nullopt; }
  bool setClipboardText(std::string_view) override { return false; }
  void showCursor(bool) override {}
  std::unique_ptr<platform::InstanceLock> tryLock(std::string_view) override { return nullptr; }
  // Executable and user folders come back empty, processorCount reports 1, and no display modes
  // are listed.
  std::string executablePath() override { return {}; }
  std::string appDataDirectory() override { return {}; }
  std::string documentsDirectory() override { return {}; }
  bool spawn(const std::string&, const std::vector<std::string>&, const std::string&) override {
    return false;
  }
  int processorCount() override { return 1; }
  platform::DisplayMode desktopMode() override { return {}; }
  std::vector<platform::DisplayMode> displayModes() override { return {}; }
};

}  // namespace vx::tool
