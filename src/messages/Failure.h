// The one failure type: a numbered message with its arguments as data (and, for the
// few failures that show a plain box first, that box's text). Code below the engine
// returns it instead of reporting, so trees, surfaces, decoders and format readers can
// be used and tested without a reporter; the caller decides how and where to report.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "messages/MessageFormat.h"

namespace vx {

class MessageSink;

struct Failure {
  int message = 0;      // numbered message, 0 when only a box is shown
  std::string boxText;  // CP932 text of a plain box shown before the message
  std::vector<MessageArg> args;

  Failure() = default;
  Failure(int number, std::vector<MessageArg> arguments = {})
      : message(number), args(std::move(arguments)) {}

  bool failed() const { return message != 0 || !boxText.empty(); }
  explicit operator bool() const { return failed(); }
};

// Either a value or the failure that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const {
    assert(ok());
    return std::get<0>(state_);
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const {
    assert(!ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Failure> state_;
};

// Success without a value, or a failure.
class Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}
  static Status success() { return {}; }

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const {
    assert(!ok());
    return *failure_;
  }

 private:
  std::optional<Failure> failure_;
};

// Early return of a failure: `VX_TRY(expr)` returns the failure of a Status or Result
// expression from the enclosing function (whose own result type takes a Failure), and
// `VX_TRY_ASSIGN(decl, expr)` does the same and otherwise moves the value into `decl`.
#define VX_TRY(expr)                                                        \
  do {                                                                      \
    auto&& vxTryOutcome_ = (expr);                                          \
    if (!vxTryOutcome_.ok()) return ::vx::Failure(vxTryOutcome_.failure()); \
  } while (0)

#define VX_TRY_CONCAT_INNER(a, b) a##b
#define VX_TRY_CONCAT(a, b) VX_TRY_CONCAT_INNER(a, b)
#define VX_TRY_ASSIGN(decl, expr) \
  VX_TRY_ASSIGN_IMPL(VX_TRY_CONCAT(vxTryValue_, __LINE__), decl, expr)
#define VX_TRY_ASSIGN_IMPL(tmp, decl, expr)           \
  auto tmp = (expr);                                  \
  if (!tmp.ok()) return ::vx::Failure(tmp.failure()); \
  decl = std::move(tmp.value())

// Shows the box (if any) and reports the message through the script form when
// `fromScript`, else through the plain one. Failures are fatal unless said.
void reportFailure(MessageSink& sink, const Failure& failure, bool fromScript, bool fatal = true);

}  // namespace vx
