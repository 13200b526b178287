#pragma once
// What the text layout needs to know about Unicode, answered by ICU: the writing system
// of each character (so each run gets a font that has its letters), the bidirectional
// levels and display order (the Unicode bidirectional algorithm, ubidi), and where a line
// may break (ICU's line break iterator, which finds Thai word boundaries through its
// dictionary) or, as a last resort inside a word, where one character ends (grapheme
// clusters, so a letter keeps its marks).
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"

struct UBiDi;

namespace slant {

// The font families the game draws with. Count is the number of families.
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
  Count
};
inline constexpr std::size_t kScriptCount = static_cast<std::size_t>(Script::Count);

// ISO 15924 tag that HarfBuzz takes ("Latn", "Arab", ...).
const char* ScriptTag(Script s);
const char* ScriptName(Script s);
bool IsRightToLeft(Script s);

// The family of one code point (Unicode's script property, with a character used by
// several scripts, such as CJK punctuation or the Arabic comma, given to the family
// that uses it); Common when it has none.
Script ScriptOf(char32_t c);
// True for marks that attach to the letter before them, and the zero-width joiners.
bool IsCombiningMark(char32_t c);

struct TextRun {
  std::size_t begin = 0, end = 0;  // byte range in the text
  Script script = Script::Latin;   // the font to use; never Common (all-common text is Latin)
  int level = 0;                   // bidirectional embedding level: odd is right-to-left
  bool rightToLeft() const { return (level & 1) != 0; }
};

// Splits one line of `text` into runs of one level and one font family, in logical
// order. Levels come from the Unicode bidirectional algorithm; the paragraph direction
// is `paragraphRtl` when given (a wrapped line keeps its paragraph's direction), else
// taken from the first strong letter. Characters of no script take the family of a
// neighbouring letter on the same level; Han next to kana or hangul joins their run.
enum class ParagraphDirection { Auto, LeftToRight, RightToLeft };
void SplitByScript(std::string_view text, std::vector<TextRun>& runs,
                   ParagraphDirection direction = ParagraphDirection::Auto);
// One paragraph's bidirectional analysis, made once for all its lines: each line takes
// its levels from the paragraph's (ICU's lines), so a line reads as it does in the whole
// paragraph. Holds a view of the paragraph, which must outlive the calls to Line.
class BidiParagraph {
 public:
  BidiParagraph();
  ~BidiParagraph();
  BidiParagraph(const BidiParagraph&) = delete;
  BidiParagraph& operator=(const BidiParagraph&) = delete;

  // `paragraph` holds no line break; its direction is `direction` when given, else
  // taken from its first strong letter.
  void Set(std::string_view paragraph, ParagraphDirection direction = ParagraphDirection::Auto);
  bool rightToLeft() const { return rtl_; }
  // The runs of bytes [begin, end) of the paragraph laid out as one line, as SplitByScript
  // gives them (byte ranges in the paragraph).
  void Line(std::size_t begin, std::size_t end, std::vector<TextRun>& runs);

  struct CodePoint {
    std::size_t begin, end;  // bytes
    int u16;                 // index of its first UTF-16 unit
    char32_t c;
    Script script;  // Common until resolved
    int level;
  };

 private:
  void Resolve(std::size_t k0, std::size_t k1, std::vector<TextRun>& runs);

  UBiDi* para_;
  UBiDi* line_;
  std::vector<char16_t> u16_;
  std::vector<CodePoint> cps_;
  bool leveled_ = false, rtl_ = false;
};

// Indices into `runs` in display order, left to right (the algorithm's reordering).
void VisualOrder(const std::vector<TextRun>& runs, std::vector<int>& order);
// True when the first strong letter is right-to-left.
bool ParagraphIsRightToLeft(std::string_view text);
// The most frequent non-Latin family in `text`, else Latin.
Script DominantScript(std::string_view text);

// Byte offsets inside `text` (not 0, always text.size() last when not empty) where a new
// line may start, by Unicode line breaking; Japanese and Korean text (a paragraph with
// kana or hangul) breaks between phrases and words rather than between any two
// characters. `text` is one paragraph.
void LineBreaks(std::string_view text, std::vector<std::size_t>& breaks);
// Byte offsets where one user-perceived character ends (grapheme cluster boundaries),
// the same convention as LineBreaks.
void CharacterBreaks(std::string_view text, std::vector<std::size_t>& breaks);

// A stretch of text making one line: bytes [begin, end), trailing spaces excluded.
struct LineSpan {
  std::size_t begin = 0, end = 0;
};

// Breaks `text` into lines: at each "\n", and when `wrapWidth` > 0 at the line break
// opportunities so that each line's width (as `measure(begin, end)` gives it) stays
// within `wrapWidth`. A single word wider than that is split between characters when
// `breakWords`, else it is left whole (and the line is too wide).
template <typename Measure>
void WrapLines(std::string_view text, float wrapWidth, bool breakWords, Measure&& measure,
               std::vector<LineSpan>& lines);

namespace detail {
// LineBreaks always through ICU's rules (LineBreaks itself answers plain words alone).
void LineBreaksByIcu(std::string_view text, std::vector<std::size_t>& breaks);
std::size_t TrimLineEnd(std::string_view text, std::size_t begin, std::size_t end);
std::vector<std::size_t>& BreakScratch(int which);

// Greedy lines for the paragraph [paraStart, paraEnd) of `text`: each line takes as many
// of the break opportunities `breaks` (byte offsets into `text`, ascending, paraEnd last)
// as `fits(begin, at)` allows, and is handed to `emit(begin, at)`. A word wider than the
// line alone is split between characters (`chars` is scratch) when `breakWords`, else it
// is emitted whole. Returns whether a word was wider than the line. The estimate and the
// real layout share it, so both break a paragraph the same way for the same widths.
template <typename Fits, typename Emit>
bool GreedyLines(std::string_view text, std::size_t paraStart, std::size_t paraEnd,
                 const std::vector<std::size_t>& breaks, bool breakWords, std::vector<std::size_t>& chars, Fits&& fits,
                 Emit&& emit) {
  bool split = false;
  std::size_t lineStart = paraStart, good = paraStart;
  for (std::size_t k = 0; k < breaks.size();) {
    const std::size_t at = breaks[k];
    if (fits(lineStart, at)) {
      good = at;
      ++k;
      continue;
    }
    if (good > lineStart) {  // end the line at the last break that fitted
      emit(lineStart, good);
      lineStart = good;
      continue;
    }
    // One word alone is wider than the line.
    split = true;
    if (breakWords) {
      CharacterBreaks(text.substr(lineStart, at - lineStart), chars);
      std::size_t piece = lineStart, last = lineStart;  // [piece, last): the longest prefix that fits
      for (std::size_t c : chars) {
        const std::size_t cut = lineStart + c;
        if (fits(piece, cut)) {
          last = cut;
          continue;
        }
        if (last == piece) last = cut;  // one character wider than the line goes alone
        emit(piece, last);
        piece = last;
        if (cut > piece && !fits(piece, cut)) {
          emit(piece, cut);
          piece = cut;
        }
        last = cut;
      }
      lineStart = piece;
      good = at;
    } else {
      emit(lineStart, at);
      lineStart = good = at;
    }
    ++k;
  }
  if (lineStart < paraEnd) emit(lineStart, paraEnd);
  return split;
}
}  // namespace detail

template <typename Measure>
void WrapLines(std::string_view text, float wrapWidth, bool breakWords, Measure&& measure,
               std::vector<LineSpan>& lines) {
  lines.clear();
  std::vector<std::size_t>& breaks = detail::BreakScratch(0);
  std::vector<std::size_t>& chars = detail::BreakScratch(1);
  const auto fits = [&](std::size_t b, std::size_t e) {
    return measure(b, detail::TrimLineEnd(text, b, e)) <= wrapWidth;
  };
  const auto emit = [&](std::size_t b, std::size_t e) { lines.push_back({b, detail::TrimLineEnd(text, b, e)}); };
  std::size_t paraStart = 0;
  for (;;) {
    std::size_t paraEnd = text.find('\n', paraStart);
    if (paraEnd == std::string_view::npos) paraEnd = text.size();
    if (wrapWidth <= 0 || paraEnd == paraStart) {
      emit(paraStart, paraEnd);
    } else {
      LineBreaks(text.substr(paraStart, paraEnd - paraStart), breaks);
      for (std::size_t& b : breaks) b += paraStart;
      detail::GreedyLines(text, paraStart, paraEnd, breaks, breakWords, chars, fits, emit);
    }
    if (paraEnd >= text.size()) break;
    paraStart = paraEnd + 1;
  }
}

}  // namespace slant
