#pragma once
// UTF-8 as the game checks it: well-formed sequences only (no overlong forms, no
// surrogates, nothing past U+10FFFF), and JSON strings that stay valid whatever bytes
// they are given.
#include <cstddef>
#include <string>
#include <string_view>

namespace slant {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at s[i], or 0 when
// the bytes there are not one; then `illFormed`, when given, is set to the length of the
// sequence's maximal ill-formed part (at least 1), which a decoder replaces with one
// U+FFFD. `i` must be below s.size().
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, std::size_t* illFormed = nullptr);
bool IsWellFormedUtf8(std::string_view s);

// Decodes the code point at `text[i]` and moves `i` past it. Each maximal ill-formed part
// of a sequence (see Utf8SequenceLength) decodes as one U+FFFD, the rule the JSON writer
// and the text layout share. `i` must be below text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// `text` as a JSON string, quotes included. Valid UTF-8 passes through as it is; quotes,
// backslashes and control characters are escaped; every maximal ill-formed part of a UTF-8
// sequence becomes U+FFFD, so the output is always valid JSON in valid UTF-8.
std::string ToJsonString(std::string_view text);

}  // namespace slant
