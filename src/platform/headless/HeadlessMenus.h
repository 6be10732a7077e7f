// Menus of the headless backend: pop-up menus answered from a queue of scripted
// choices (an empty queue dismisses them), menu-bar choices checked against the bar,
// and a notification-area icon that records what it is asked to show.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/TrayIcon.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"

namespace vx::platform::headless {

class HeadlessTray final : public TrayIcon {
 public:
  bool show(const TrayIconRequest& request, bool add) override;
  void setMenu(const MenuTable& table) override;
  void remove() override;
  const HeadlessTrayState& state() const { return state_; }
  void setHost(bool present) { host_ = present; }

 private:
  HeadlessTrayState state_;
  bool host_ = true;
};

class HeadlessMenus {
 public:
  // Where notes go (the box log).
  using Log = std::function<void(const std::string& line)>;
  explicit HeadlessMenus(Log log) : log_(std::move(log)) {}

  // Takes MenuChoiceQueued events; false for an event that must not reach the engine
  // (a queued choice, a bar choice the bar cannot make, a click without an icon).
  bool admit(const Event& event, const HeadlessShared& shared);
  uint32_t popup(HeadlessShared& shared, int window, const MenuTable& table, int menu, int x,
                 int y);

  HeadlessTray& tray() { return tray_; }
  const HeadlessTray& tray() const { return tray_; }
  const std::vector<HeadlessPopupRecord>& popups() const { return popups_; }

 private:
  Log log_;
  std::deque<uint32_t> choices_;
  HeadlessTray tray_;
  std::vector<HeadlessPopupRecord> popups_;
};

}  // namespace vx::platform::headless
