// The message buffer: dialogue text collected by TEXT and TEXT_APPEND, with a class
// string holding one character per text character ("1" single byte, "2" double
// byte, "E" end of message). Scripts read both back as system variables 122/123.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vx::script {

class MessageBuffer {
 public:
  static constexpr size_t kBytes = 8192;

  std::string_view text() const { return {text_.data(), textLength_}; }
  std::string_view classes() const { return {classes_.data(), classLength_}; }
  size_t textLength() const { return textLength_; }
  bool pending = false;

  // Clears the buffer when a message is pending (the text-reset rule).
  void clearIfPending() {
    if (!pending) return;
    pending = false;
    textLength_ = classLength_ = 0;
    text_.fill(0);
    classes_.fill(0);
  }
  // Appends bytes with one class character per character; the caller checked room.
  void append(std::string_view bytes, std::string_view classChars) {
    std::memcpy(text_.data() + textLength_, bytes.data(), bytes.size());
    textLength_ += bytes.size();
    appendClasses(classChars);
  }
  void appendClasses(std::string_view classChars) {
    size_t n = classChars.size();
    if (classLength_ + n > kBytes - 1) n = kBytes - 1 - classLength_;
    std::memcpy(classes_.data() + classLength_, classChars.data(), n);
    classLength_ += n;
  }
  void setText(std::string_view t) {
    textLength_ = t.size() < kBytes - 1 ? t.size() : kBytes - 1;
    std::memcpy(text_.data(), t.data(), textLength_);
    text_[textLength_] = 0;
  }
  void setClasses(std::string_view c) {
    classLength_ = c.size() < kBytes - 1 ? c.size() : kBytes - 1;
    std::memcpy(classes_.data(), c.data(), classLength_);
    classes_[classLength_] = 0;
  }

 private:
  std::array<char, kBytes> text_{};
  std::array<char, kBytes> classes_{};
  size_t textLength_ = 0;
  size_t classLength_ = 0;
};

}  // namespace vx::script
