// The log escapes control characters, so text from outside (a settings key, a table cell,
// a script line, an address) cannot move the cursor, clear the terminal or forge a line;
// well-formed UTF-8 such as Korean stays readable.
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

TEST(EscapeForLog, ControlsAreWrittenOutAndUtf8StaysReadable) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text 123 \"quoted\" \\ ~", "plain text 123 \"quoted\" \\ ~"},
      {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {std::string("nul\0bel\x07"
                   "del\x7f",
                   12),
       "nul\\x00bel\\x07del\\x7f"},
      {"\xEB\x8F\x99\xEC\x9D\x98\xEB\xA5\xBC \xED\x96\x88\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4.",
       "\xEB\x8F\x99\xEC\x9D\x98\xEB\xA5\xBC \xED\x96\x88\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4."},  // 동의를 했습니다.
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE \xC2\xA0", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE \xC2\xA0"},
      {"csi \xC2\x9B"
       "2J nel \xC2\x85",
       "csi \\u009b2J nel \\u0085"},  // C1 controls in UTF-8
      {"raw csi \x9b"
       "2J",
       "raw csi \\x9b2J"},                 // a lone byte, not UTF-8
      {"cut \xEC\x84", "cut \\xec\\x84"},  // a sequence cut short
      {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForLog(c.in), c.out) << c.in;
}

TEST(EscapeForLog, EveryLogLineIsEscapedBeforeItReachesTheSink) {
  LogCapture log;
  Debug::Log("unknown command \"\x1b]0;owned\x07\"");
  Debug::LogError("a\nforged [error] line");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].text, "unknown command \"\\x1b]0;owned\\x07\"");
  EXPECT_EQ(log.lines[1].text, "a\\nforged [error] line");
  EXPECT_EQ(log.lines[1].level, LogLevel::Error);
}

// Short lines are escaped on the stack and long ones in a string: lines of every length
// around the switch, made of what expands most, come out as EscapeForLog writes them.
TEST(EscapeForLog, LinesOfEveryLengthReachTheSinkWhole) {
  LogCapture log;
  for (const std::size_t length : {1u, 511u, 512u, 513u, 2000u}) {
    for (const std::string& unit : {std::string("\x01"), std::string("\xC2\x85"), std::string("\xEB\x8F\x99")}) {
      std::string line;
      while (line.size() + unit.size() <= length) line += unit;
      line.resize(length, 'x');
      log.lines.clear();
      Debug::Log(line);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].text, EscapeForLog(line)) << length;
    }
  }
}

}  // namespace
}  // namespace slant
