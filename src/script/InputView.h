// What the system variables need of the input subsystem: key records by key number,
// the mouse per window, the main window's last key and button. The script machine
// reads input only through this; the engine hands it the input module's answers.
#pragma once

#include <cstdint>

namespace vx::script {

class InputView {
 public:
  static constexpr int kKeyCount = 1024;

  virtual ~InputView() = default;
  // key is 0 ... kKeyCount - 1.
  virtual int64_t keyCounter(int key) const = 0;
  virtual int64_t pressCount(int key) const = 0;
  // A written counter is kept only where it agrees with the key's state.
  virtual void writeKeyCounter(int key, int64_t value) = 0;
  virtual void writePressCount(int key, int64_t value) = 0;
  // window is 0 ... 3; game coordinates.
  virtual int64_t mouseX(int window) const = 0;
  virtual int64_t mouseY(int window) const = 0;
  virtual int64_t lastKeyDown() const = 0;
  virtual int64_t lastMouseButton() const = 0;
  virtual void setLastKeyDown(int64_t value) = 0;
  virtual void setLastMouseButton(int64_t value) = 0;
};

}  // namespace vx::script
