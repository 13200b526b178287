/*
 * Checks, decodes and JSON-escapes UTF-8, all resting on one routine that measures the sequence at
 * an index and alone decides what is well formed. The decoder and the JSON writer step on by the
 * length it returns or, when that is 0, by the ill-formed length it reports; the checker stops at
 * the first 0. Either step is at least 1, so the loops always end. No state is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace slant {
namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, std::size_t* illFormed) {
  std::size_t ignored = 0;
  std::size_t& bad = illFormed ? *illFormed : ignored;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, so they end in the last branch, with stray
  // continuation bytes and F5 to FF.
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
    bad = 1;
    return 0;
  }
  std::size_t k = 1;
  // The end of the text stops the walk like a wrong byte does, so a cut-off sequence is
  // ill-formed.
  for (; k < length && i + k < s.size(); ++k) {
    const unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
  }
  if (k == length) return length;
  // The byte that broke the sequence is not counted, so the caller reads it again as a possible
  // lead: E2 82 41 gives 2, and 41 survives as "A".
  bad = k;
  return 0;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  std::size_t bad = 0;
  const std::size_t n = Utf8SequenceLength(text, i, &bad);
  if (n == 0) {
    i += bad;
    return 0xFFFD;
  }
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  char32_t c;
  switch (n) {
    case 1:
      c = byte(0);
      break;
    case 2:
      c = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
      break;
    case 3:
      // For E2 82 AC the parts are 2000, 80 and 2C (hex), giving U+20AC.
      c = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
      break;
    default:
      c = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
  i += n;
  return c;
}

bool IsWellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string ToJsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    std::size_t bad = 0;
    if (const std::size_t n = Utf8SequenceLength(text, i, &bad)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
      i += bad;
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace slant
