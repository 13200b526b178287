#pragma once
// The runtime's log. Components write information and error lines; the sink decides
// where they go (standard error on the desktop, a capture buffer in tests).
#include <functional>
#include <string_view>

namespace slant {

enum class LogLevel { Info, Error };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);

  // Replaces the sink; an empty sink restores the default, which writes
  // "[info] text" / "[error] text" lines to standard error.
  static void SetSink(Sink sink);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace slant
