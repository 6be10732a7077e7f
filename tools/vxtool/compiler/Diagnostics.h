// Compile errors, collected rather than thrown so that one run reports many, each
// as "file:line:column: error: message".
#pragma once

#include <string>
#include <vector>

namespace vx::compiler {

struct SourcePosition {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters
};

struct Diagnostic {
  std::string file;
  SourcePosition at;
  std::string message;
  std::string format() const;
};

class Diagnostics {
 public:
  void error(const std::string& file, SourcePosition at, std::string message) {
    list_.push_back({file, at, std::move(message)});
  }
  bool empty() const { return list_.empty(); }
  size_t count() const { return list_.size(); }
  const std::vector<Diagnostic>& list() const { return list_; }
  // All diagnostics, one per line.
  std::string text() const;

 private:
  std::vector<Diagnostic> list_;
};

}  // namespace vx::compiler
