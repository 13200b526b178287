#pragma once
// The runtime's log. Components write information and error lines; the sink decides
// where they go (standard error on the desktop, a capture buffer in tests). A line is one
// line: its control characters reach the sink escaped (EscapeForLog).
#include <functional>
#include <string>
#include <string_view>

namespace slant {

// `text` with every control character written out: C0 controls and DEL as \xNN (\n, \r
// and \t by their names), C1 controls (U+0080 to U+009F) as \u0080 ... \u009f, and each
// byte that is not part of well-formed UTF-8 as \xNN. Everything else, Korean included,
// passes unchanged. Every log line goes through it, so text from outside (settings, tables,
// scripts, addresses, file names) cannot drive the terminal.
std::string EscapeForLog(std::string_view text);

enum class LogLevel { Info, Error };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);

  // Replaces the sink; an empty sink restores the default, which writes
  // "[info] text" / "[error] text" lines to standard error.
  static void SetSink(Sink sink);

  // A condition the runtime holds true failed: a bug in the runtime itself, not in a
  // component. Logged at error level (through the sink, so tests see it); the game goes on.
  static void RuntimeBug(const char* condition, std::string_view what, const char* file, int line);

 private:
  static void Write(LogLevel level, std::string_view text);
};

// Checks a condition that only a fault in the runtime can break, and reports it through the
// log as "runtime bug: WHAT (CONDITION is false, FILE:LINE)".
#define SLANT_ASSERT(condition, what)                                                     \
  do {                                                                                    \
    if (!(condition)) ::slant::Debug::RuntimeBug(#condition, (what), __FILE__, __LINE__); \
  } while (0)

}  // namespace slant
