#include "engine/core/Debug.h"

#include <cstdio>

namespace slant {
namespace {
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Debug::Write(LogLevel level, std::string_view text) {
  if (auto& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info]" : "[error]", static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
}

}  // namespace slant
