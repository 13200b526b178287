/*
 * Converts system languages to and from their names, and decides which addresses may be opened. An
 * address passes a length check, then a scheme and character check, and only then reaches
 * OpenCheckedURL, which the concrete platform implements. A refused address is logged and goes no
 * further.
 */
#include "engine/platform/Platform.h"

#include <array>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/Utf8.h"

namespace slant {
namespace {
// Indexed by the enum's numeric value, so the order here must match SystemLanguage exactly. Both
// conversions below rely on it.
constexpr std::array<const char*, 43> kNames = {"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "Unknown"};
// Catches an entry added to or dropped from only one of the two lists, as long as Unknown stays
// the last enumerator. It compares counts only: two swapped names would still compile.
static_assert(kNames.size() == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Characters that change how the text around them reads without being seen: C1 controls
// (U+0085 ends a line, U+009B starts a terminal command), the bidirectional marks,
// embeddings, overrides and isolates (U+202E shows an address backwards), and the line and
// paragraph separators.
bool IsHiddenControl(char32_t c) {
  // The range from 0x2028 to 0x202E takes in the two separators as well as the embeddings and
  // overrides, which follow them directly.
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Joins the payload bits of the n-byte sequence at `i`. It checks nothing itself: n must be 2, 3
// or 4 and the bytes must lie within `s`, so the caller measures the sequence first. For example,
// E2 80 AE gives 0x2000 | 0 | 0x2E = U+202E.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t n) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (n == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The first 100 bytes of a long address, for a log line.
std::string Shortened(std::string_view url) {
  constexpr std::size_t kShown = 100;
  if (url.size() <= kShown) return std::string(url);
  return std::string(url.substr(0, kShown)) + "...";
}
}  // namespace

const char* SystemLanguageName(SystemLanguage language) { return kNames[static_cast<std::size_t>(language)]; }

// Compares exactly, case included: "French" is found and "french" gives nullopt. "Unknown" is
// itself in the table, so it parses to a value and differs from a failed lookup.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

bool IsWebAddress(std::string_view url) {
  std::size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest || url.size() > kMaxWebAddressBytes) return false;
  // Scans from the start in steps of whole characters, so a multi-byte character is judged by its
  // code point and not by its separate bytes.
  for (std::size_t i = 0; i < url.size();) {
    const unsigned char ch = static_cast<unsigned char>(url[i]);
    if (ch < 0x80) {
      // Refuses the space as well as the ASCII controls and DEL, so an address cannot hold a line
      // break or a gap.
      if (ch <= 0x20 || ch == 0x7f) return false;
      ++i;
      continue;
    }
    const std::size_t n = Utf8SequenceLength(url, i);
    // The zero test must come first: DecodeAt has no form for a length of 0, and adding 0 to `i`
    // would keep the loop on the same byte forever.
    if (n == 0 || IsHiddenControl(DecodeAt(url, i, n))) return false;
    i += n;
  }
  return true;
}

// The length is tested before IsWebAddress, which would also refuse a long address, so that the
// log names the real reason and quotes only the start of the text.
void Platform::OpenURL(std::string_view url) {
  if (url.size() > kMaxWebAddressBytes) {
    Debug::LogError("refused to open \"" + Shortened(url) + "\": the address takes " + std::to_string(url.size()) +
                    " bytes, more than the " + std::to_string(kMaxWebAddressBytes / 1024) + " KiB an address may take");
    return;
  }
  if (!IsWebAddress(url)) {
    Debug::LogError("refused to open \"" + std::string(url) + "\": only http and https addresses are opened");
    return;
  }
  OpenCheckedURL(std::string(url));
}

}  // namespace slant
