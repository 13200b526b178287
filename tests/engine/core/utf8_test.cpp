// The one UTF-8 decoder: well-formed sequences decode to their code points; each maximal
// ill-formed part of a sequence decodes as one U+FFFD, so what the layout draws and what
// the JSON writer writes agree on every byte string.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slant {
namespace {

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    out.push_back(DecodeUtf8(s, i));
    EXPECT_GT(i, before);
  }
  return out;
}

TEST(Utf8, DecodesEachMaximalIllFormedPartAsOneReplacement) {
  constexpr char32_t R = 0xFFFD;
  struct Case {
    const char* bytes;
    std::vector<char32_t> want;
  };
  const Case cases[] = {
      {"a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80", {U'a', U'é', U'한', 0x1F600}},
      {"\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x7F, 0x7FF, 0xFFFF, 0x10FFFF}},
      {"\xC0\xAF", {R, R}},                // overlong: neither byte starts a sequence
      {"\xE0\x80\xAF", {R, R, R}},         // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},         // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // past U+10FFFF
      {"\xE2\x82", {R}},                   // a cut sequence is one part
      {"\xE2\x82x", {R, U'x'}},
      {"\xF0\x9F\x98", {R}},
      {"\xFF\xFEz", {R, R, U'z'}},
      {"\x80\xBF", {R, R}},  // continuation bytes alone
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.want) << testing::PrintToString(std::string(c.bytes));
}

// The JSON writer replaces exactly the parts the decoder replaces.
TEST(Utf8, DecoderAndJsonWriterAgree) {
  for (const char* bytes : {"\xE2\x82x", "\xED\xA0\x80", "ok\xF0\x9F\x98", "\xC3\xA9\xFF"}) {
    std::string json = ToJsonString(bytes);
    json = json.substr(1, json.size() - 2);
    // Well-formed non-ASCII letters pass through as they are in JSON.
    std::string expected;
    for (std::size_t i = 0; i < std::string_view(bytes).size();) {
      const std::size_t b = i;
      const char32_t c = DecodeUtf8(bytes, i);
      expected += c == 0xFFFD ? std::string("\xEF\xBF\xBD") : std::string(bytes + b, i - b);
    }
    EXPECT_EQ(json, expected) << testing::PrintToString(std::string(bytes));
  }
}

}  // namespace
}  // namespace slant
