#include "engine/core/Debug.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/Utf8.h"

namespace slant {
namespace {

constexpr char kHex[] = "0123456789abcdef";

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

// Writes `text` escaped, piece by piece, through `put(std::string_view)`.
template <typename Put>
void Escape(std::string_view text, Put&& put) {
  const auto hexByte = [&](const char* prefix, unsigned char c) {
    const char piece[] = {prefix[0], prefix[1], kHex[c >> 4], kHex[c & 0xF]};
    put(std::string_view(piece, 4));
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      std::size_t run = i + 1;
      while (run < text.size() && static_cast<unsigned char>(text[run]) >= 0x20 &&
             static_cast<unsigned char>(text[run]) < 0x7F)
        ++run;
      put(text.substr(i, run - i));
      i = run;
      continue;
    }
    if (c == '\n') {
      put("\\n");
    } else if (c == '\r') {
      put("\\r");
    } else if (c == '\t') {
      put("\\t");
    } else if (c < 0x80) {  // the other C0 controls and DEL
      hexByte("\\x", c);
    } else if (const std::size_t n = Utf8SequenceLength(text, i)) {
      if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {  // C1 control
        put("\\u");
        hexByte("00", static_cast<unsigned char>(text[i + 1]));
      } else {
        put(text.substr(i, n));
      }
      i += n;
      continue;
    } else {  // not UTF-8: a lone byte a terminal might read as a control
      hexByte("\\x", c);
    }
    ++i;
  }
}

// A line this long or shorter is escaped on the stack: its escaped form (at most four
// bytes for each byte) fits in kLineRoom.
constexpr std::size_t kShortLine = 512;
constexpr std::size_t kLineRoom = 4 * kShortLine;

}  // namespace

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Escape(text, [&](std::string_view piece) { out.append(piece); });
  return out;
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Debug::Write(LogLevel level, std::string_view raw) {
  // Plain printable ASCII, most lines, goes out as it is, without a copy.
  bool plain = true;
  for (const char c : raw) plain = plain && c >= 0x20 && c < 0x7F;
  // A short line that needs escaping is escaped on the stack, a longer one in a string.
  std::array<char, kLineRoom> room;
  std::size_t used = 0;
  std::string escaped;
  if (!plain && raw.size() <= kShortLine)
    Escape(raw, [&](std::string_view piece) {
      std::memcpy(room.data() + used, piece.data(), piece.size());
      used += piece.size();
    });
  else if (!plain)
    escaped = EscapeForLog(raw);
  const std::string_view text = plain                      ? raw
                                : raw.size() <= kShortLine ? std::string_view(room.data(), used)
                                                           : std::string_view(escaped);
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
