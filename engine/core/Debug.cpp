#include "engine/core/Debug.h"

#include <cstdio>

namespace slant {
namespace {

// The length of the well-formed UTF-8 sequence that starts at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
  }
  return length;
}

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
    } else if (const std::size_t n = Utf8Length(text, i)) {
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
  std::fflush(stderr);
}

void Debug::RuntimeBug(const char* condition, std::string_view what, const char* file, int line) {
  LogError("runtime bug: " + std::string(what) + " (" + condition + " is false, " + file + ":" + std::to_string(line) +
           ")");
}

}  // namespace slant
