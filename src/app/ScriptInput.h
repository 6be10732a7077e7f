// Hands the input module's state to the script machine's system variables, so that
// neither of the two subsystems depends on the other.
#pragma once

#include "input/Input.h"
#include "script/InputView.h"

namespace vx {

class ScriptInput final : public script::InputView {
 public:
  explicit ScriptInput(input::Input& input) : input_(input) {}

  int64_t keyCounter(int key) const override { return input_.keys[key].counter; }
  int64_t pressCount(int key) const override { return input_.keys[key].presses; }
  void writeKeyCounter(int key, int64_t value) override { input_.keys.writeCounter(key, value); }
  void writePressCount(int key, int64_t value) override { input_.keys.writePresses(key, value); }
  int64_t mouseX(int window) const override { return input_.mouse(window).x; }
  int64_t mouseY(int window) const override { return input_.mouse(window).y; }
  int64_t lastKeyDown() const override { return input_.lastKeyDown; }
  int64_t lastMouseButton() const override { return input_.lastButton; }
  void setLastKeyDown(int64_t value) override { input_.lastKeyDown = value; }
  void setLastMouseButton(int64_t value) override { input_.lastButton = value; }

 private:
  input::Input& input_;
};
static_assert(script::InputView::kKeyCount == input::kKeyCount);

}  // namespace vx
