#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/Utf8.h"

namespace slant {
namespace {

constexpr char kHex[] = "0123456789abcdef";

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
}  // namespace

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x80) {  // the other C0 controls and DEL
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else if (const std::size_t n = Utf8SequenceLength(text, i)) {
      if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {  // C1 control
        out += "\\u00";
        out.push_back(kHex[static_cast<unsigned char>(text[i + 1]) >> 4]);
        out.push_back(kHex[static_cast<unsigned char>(text[i + 1]) & 0xF]);
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
      continue;
    } else {  // not UTF-8: a lone byte a terminal might read as a control
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
    ++i;
  }
  return out;
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Debug::Write(LogLevel level, std::string_view raw) {
  // Plain printable ASCII, most lines, goes out as it is, without a copy.
  bool plain = true;
  for (const char c : raw) plain = plain && c >= 0x20 && c < 0x7F;
  std::string escaped;
  if (!plain) escaped = EscapeForLog(raw);
  const std::string_view text = plain ? raw : std::string_view(escaped);
  if (auto& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Info ? "[info]" : "[error]", static_cast<int>(text.size()),
               text.data());
  // A line that cannot be written (a closed pipe, a full disk) is lost; the next is tried.
  if (std::fflush(stderr) != 0 || std::ferror(stderr)) std::clearerr(stderr);
}

void Debug::RuntimeBug(const char* condition, std::string_view what, const char* file, int line) {
  LogError("runtime bug: " + std::string(what) + " (" + condition + " is false, " + file + ":" + std::to_string(line) +
           ")");
}

}  // namespace slant
