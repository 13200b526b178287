#pragma once
// Splitting text into runs of one writing system, so each run gets a font that has its
// letters and HarfBuzz shapes it in the right direction. Spaces, punctuation and digits
// belong to no script and join the run around them; digits inside right-to-left text
// get their own left-to-right run, since numbers read left to right there too.
#include <cstddef>
#include <string_view>
#include <vector>

namespace slant {

enum class Script {
  Common,  // spaces, punctuation, digits, symbols
  Latin,   // also Greek and Cyrillic: one font covers the three
  Arabic,
  Hebrew,
  Thai,
  Devanagari,
  Hangul,
  Kana,  // Japanese kana (with any Han in the same run)
  Han,   // CJK ideographs and CJK punctuation
};

// ISO 15924 tag that HarfBuzz takes ("Latn", "Arab", ...).
const char* ScriptTag(Script s);
const char* ScriptName(Script s);
bool IsRightToLeft(Script s);

// Decodes one UTF-8 code point at `text[i]` and advances `i`. Malformed bytes decode
// as U+FFFD one byte at a time.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// The script of one code point; Common when it has none.
Script ScriptOf(char32_t c);
// True for marks that attach to the letter before them (never a line-break point).
bool IsCombiningMark(char32_t c);

struct TextRun {
  std::size_t begin = 0, end = 0;  // byte range in the text
  Script script = Script::Latin;   // the font to use; never Common (all-common text is Latin)
  int level = 0;                   // embedding level: odd is right-to-left
  bool rightToLeft() const { return (level & 1) != 0; }
};

// Splits one line of `text` into runs in logical order, with the paragraph direction
// taken from its first letter that has one. Neutral characters between letters of two
// directions take the paragraph's direction. Han next to kana or hangul joins their run.
void SplitByScript(std::string_view text, std::vector<TextRun>& runs);
// Indices into `runs` in display order, left to right (highest levels reversed first).
void VisualOrder(const std::vector<TextRun>& runs, std::vector<int>& order);
// True when the first letter with a direction is right-to-left.
bool ParagraphIsRightToLeft(std::string_view text);
// The most frequent non-Latin script in `text`, else Latin.
Script DominantScript(std::string_view text);

}  // namespace slant
