#pragma once
// Captures the runtime's log lines while it lives, for tests to read.
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace slant {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    Debug::SetSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
  }
  ~LogCapture() { Debug::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The texts of the lines at `level`, in order.
  std::vector<std::string> Texts(LogLevel level = LogLevel::Info) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  int Count(std::string_view text, LogLevel level = LogLevel::Info) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.level == level && l.text == text) ++n;
    return n;
  }
  bool HasErrorContaining(std::string_view part) const {
    for (const auto& l : lines)
      if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() { lines.clear(); }

  std::vector<Line> lines;
};

}  // namespace slant
