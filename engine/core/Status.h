#pragma once
// The outcome of a call that can fail: success, or a failure with the reason, written for a
// log line ("is a folder, not a file", "No space left on device"). A failure always has a
// reason; success has none.
#include <string>
#include <utility>

namespace slant {

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;
  static Status Failure(std::string why) { return Status(std::move(why)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Why the call failed; empty on success.
  const std::string& why() const { return why_; }

 private:
  explicit Status(std::string why) : failed_(true), why_(why.empty() ? "failed for no known reason" : std::move(why)) {}

  bool failed_ = false;
  std::string why_;
};

}  // namespace slant
