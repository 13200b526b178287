#include "engine/render/TextScript.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <string>

namespace slant {

namespace {

// Our family for one of ICU's scripts; Common for scripts the game has no font family
// for (their letters find a face through the per-character fallback).
Script FamilyOf(UScriptCode code) {
  switch (code) {
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
      return Script::Latin;
    case USCRIPT_ARABIC:
      return Script::Arabic;
    case USCRIPT_HEBREW:
      return Script::Hebrew;
    case USCRIPT_THAI:
      return Script::Thai;
    case USCRIPT_DEVANAGARI:
      return Script::Devanagari;
    case USCRIPT_HANGUL:
      return Script::Hangul;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
      return Script::Kana;
    case USCRIPT_HAN:
    case USCRIPT_BOPOMOFO:
      return Script::Han;
    default:
      return Script::Common;
  }
}

bool IsCjk(Script s) { return s == Script::Han || s == Script::Kana || s == Script::Hangul; }

using CodePoint = BidiParagraph::CodePoint;

// The paragraph as UTF-16 for ubidi, with each code point's byte range.
void ToUtf16(std::string_view text, std::vector<UChar>& u16, std::vector<CodePoint>& cps) {
  u16.clear();
  cps.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t b = i;
    const char32_t c = DecodeUtf8(text, i);
    cps.push_back({b, i, static_cast<int>(u16.size()), c, Script::Common, 0});
    if (c >= 0x10000) {
      u16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
      u16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      u16.push_back(static_cast<UChar>(c));
    }
  }
}

// The kinds of boundary the layout asks for.
enum class Boundary { Line, Phrase, Character };

// One break iterator of each kind per thread: opening one loads ICU's rules and
// dictionaries, so it is done once. Phrase: line breaking that keeps Japanese phrases and
// Korean words together (ICU's phrase mode), where the default rules would break between
// any two kana, kanji or hangul syllables.
UBreakIterator* Breaker(Boundary kind) {
  struct Holder {
    UBreakIterator* it = nullptr;
    bool tried = false;
    ~Holder() {
      if (it) ubrk_close(it);
    }
  };
  thread_local Holder holders[3];
  Holder& h = holders[static_cast<int>(kind)];
  if (!h.tried) {
    h.tried = true;
    UErrorCode status = U_ZERO_ERROR;
    h.it = ubrk_open(kind == Boundary::Character ? UBRK_CHARACTER : UBRK_LINE,
                     kind == Boundary::Phrase ? "ja@lw=phrase" : "", nullptr, 0, &status);
    if (U_FAILURE(status)) h.it = nullptr;
  }
  return h.it;
}

void Boundaries(Boundary kind, std::string_view text, std::vector<std::size_t>& out) {
  out.clear();
  if (text.empty()) return;
  UBreakIterator* it = Breaker(kind);
  if (!it && kind == Boundary::Phrase) it = Breaker(Boundary::Line);
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  if (it) utext_openUTF8(&ut, text.data(), static_cast<int64_t>(text.size()), &status);
  if (it && U_SUCCESS(status)) ubrk_setUText(it, &ut, &status);
  if (!it || U_FAILURE(status)) {
    out.push_back(text.size());  // no ICU data: the text is one piece
    utext_close(&ut);
    return;
  }
  // With UTF-8 text the iterator's positions are byte offsets.
  for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it))
    if (b > 0) out.push_back(static_cast<std::size_t>(b));
  ubrk_setText(it, nullptr, 0, &status);  // drop the pointer to `text`
  utext_close(&ut);
  if (out.empty() || out.back() != text.size()) out.push_back(text.size());
}

}  // namespace

const char* ScriptTag(Script s) {
  switch (s) {
    case Script::Common:
      return "Zyyy";
    case Script::Latin:
      return "Latn";
    case Script::Arabic:
      return "Arab";
    case Script::Hebrew:
      return "Hebr";
    case Script::Thai:
      return "Thai";
    case Script::Devanagari:
      return "Deva";
    case Script::Hangul:
      return "Hang";
    case Script::Kana:
      return "Kana";
    case Script::Han:
      return "Hani";
    case Script::Count:
      break;
  }
  return "Zyyy";
}

const char* ScriptName(Script s) {
  switch (s) {
    case Script::Common:
      return "Common";
    case Script::Latin:
      return "Latin";
    case Script::Arabic:
      return "Arabic";
    case Script::Hebrew:
      return "Hebrew";
    case Script::Thai:
      return "Thai";
    case Script::Devanagari:
      return "Devanagari";
    case Script::Hangul:
      return "Hangul";
    case Script::Kana:
      return "Kana";
    case Script::Han:
      return "Han";
    case Script::Count:
      break;
  }
  return "Common";
}

bool IsRightToLeft(Script s) { return s == Script::Arabic || s == Script::Hebrew; }

bool IsCombiningMark(char32_t c) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & U_GC_M_MASK) != 0 || c == 0x200C || c == 0x200D;
}

Script ScriptOf(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status)) return Script::Common;
  if (code != USCRIPT_COMMON && code != USCRIPT_INHERITED) return FamilyOf(code);
  // Shared characters (CJK punctuation, the prolonged sound mark, the Arabic comma and
  // digits, the Devanagari danda) belong to the family of a script that uses them.
  UScriptCode ext[64];
  const int n = uscript_getScriptExtensions(static_cast<UChar32>(c), ext, 64, &status);
  if (U_FAILURE(status)) return Script::Common;
  Script best = Script::Common;
  for (int i = 0; i < n; ++i) {
    const Script s = FamilyOf(ext[i]);
    if (s == Script::Common) continue;
    if (best == Script::Common || (IsCjk(best) && s == Script::Han)) best = s;
  }
  return best;
}

bool ParagraphIsRightToLeft(std::string_view text) {
  thread_local std::vector<UChar> u16;
  thread_local std::vector<CodePoint> cps;
  ToUtf16(text, u16, cps);
  return ubidi_getBaseDirection(u16.data(), static_cast<int32_t>(u16.size())) == UBIDI_RTL;
}

Script DominantScript(std::string_view text) {
  std::array<int, kScriptCount> counts{};
  for (std::size_t i = 0; i < text.size();) ++counts[static_cast<std::size_t>(ScriptOf(DecodeUtf8(text, i)))];
  Script best = Script::Latin;
  int bestCount = 0;
  for (std::size_t s = static_cast<std::size_t>(Script::Arabic); s < kScriptCount; ++s)
    if (counts[s] > bestCount) {
      bestCount = counts[s];
      best = static_cast<Script>(s);
    }
  return best;
}

BidiParagraph::BidiParagraph() : para_(ubidi_open()), line_(ubidi_open()) {
  // The analysis keeps the room it grows to: a paragraph longer than the game's labels,
  // with many runs of both directions and brackets, grows it now rather than while a
  // scene plays.
  constexpr std::size_t kRoom = 512;
  u16_.reserve(kRoom);
  cps_.reserve(kRoom);
  std::string warm;
  while (warm.size() < kRoom) warm += "ab \xD7\x90\xD7\x91 (1) [\xD8\xA7] ";
  Set(warm);
  std::vector<TextRun> runs;
  runs.reserve(kRoom);
  Line(0, warm.size(), runs);
  Line(1, warm.size() - 1, runs);
  Set({});
}

BidiParagraph::~BidiParagraph() {
  if (line_) ubidi_close(line_);
  if (para_) ubidi_close(para_);
}

void BidiParagraph::Set(std::string_view paragraph, ParagraphDirection direction) {
  ToUtf16(paragraph, u16_, cps_);
  leveled_ = false;
  rtl_ = direction == ParagraphDirection::RightToLeft;
  if (!para_ || cps_.empty()) return;
  // The paragraph direction from its first strong letter, left to right when there is
  // none, unless it is given.
  UErrorCode status = U_ZERO_ERROR;
  ubidi_setPara(para_, u16_.data(), static_cast<int32_t>(u16_.size()),
                direction == ParagraphDirection::Auto ? UBIDI_DEFAULT_LTR
                                                      : (direction == ParagraphDirection::RightToLeft ? 1 : 0),
                nullptr, &status);
  leveled_ = U_SUCCESS(status);
  if (leveled_) rtl_ = (ubidi_getParaLevel(para_) & 1) != 0;
}

void BidiParagraph::Line(std::size_t begin, std::size_t end, std::vector<TextRun>& runs) {
  runs.clear();
  const auto at = [&](std::size_t byte) {
    return static_cast<std::size_t>(std::lower_bound(cps_.begin(), cps_.end(), byte,
                                                     [](const CodePoint& c, std::size_t b) { return c.begin < b; }) -
                                    cps_.begin());
  };
  const std::size_t k0 = at(begin), k1 = at(end);
  if (k0 >= k1) return;
  // Levels from the bidirectional algorithm, run over the whole paragraph and cut to the
  // line (so a line's levels are the paragraph's, its trailing spaces at the paragraph's).
  const UBiDiLevel* levels = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t u0 = cps_[k0].u16;
  const int32_t u1 = k1 < cps_.size() ? cps_[k1].u16 : static_cast<int32_t>(u16_.size());
  if (leveled_ && line_) {
    if (u0 == 0 && u1 == static_cast<int32_t>(u16_.size())) {
      levels = ubidi_getLevels(para_, &status);
    } else {
      ubidi_setLine(para_, u0, u1, line_, &status);
      if (U_SUCCESS(status)) levels = ubidi_getLevels(line_, &status);
    }
    if (U_FAILURE(status)) levels = nullptr;
  }
  const int fallback = rtl_ ? 1 : 0;
  for (std::size_t k = k0; k < k1; ++k) cps_[k].level = levels ? levels[cps_[k].u16 - u0] : fallback;
  Resolve(k0, k1, runs);
}

void BidiParagraph::Resolve(std::size_t k0, std::size_t k1, std::vector<TextRun>& runs) {
  CodePoint* cps = cps_.data() + k0;
  const std::size_t n = k1 - k0;
  // Families: a mark goes with the letter it sits on; characters of no script take the
  // family of a neighbouring letter on the same level (so a space joins the run it is
  // laid out with), else of any letter before them, else after them.
  for (std::size_t k = 0; k < n; ++k)
    cps[k].script = (IsCombiningMark(cps[k].c) && k > 0) ? cps[k - 1].script : ScriptOf(cps[k].c);
  for (std::size_t k = 1; k < n; ++k)
    if (cps[k].script == Script::Common && cps[k - 1].level == cps[k].level) cps[k].script = cps[k - 1].script;
  for (std::size_t k = n - 1; k-- > 0;)
    if (cps[k].script == Script::Common && cps[k + 1].level == cps[k].level) cps[k].script = cps[k + 1].script;
  Script last = Script::Common;
  for (std::size_t k = 0; k < n; ++k) {
    if (cps[k].script == Script::Common)
      cps[k].script = last;
    else
      last = cps[k].script;
  }
  last = Script::Latin;
  for (std::size_t k = n; k-- > 0;) {
    if (cps[k].script == Script::Common)
      cps[k].script = last;
    else
      last = cps[k].script;
  }

  // Group code points of one level and one family; the CJK scripts share a run.
  const auto family = [](Script s) { return IsCjk(s) ? Script::Han : s; };
  for (std::size_t k = 0; k < n;) {
    std::size_t e = k + 1;
    while (e < n && cps[e].level == cps[k].level && family(cps[e].script) == family(cps[k].script)) ++e;
    TextRun run{cps[k].begin, cps[e - 1].end, cps[k].script, cps[k].level};
    if (IsCjk(run.script)) {
      bool hangul = false, kana = false;
      for (std::size_t j = k; j < e; ++j) {
        hangul |= cps[j].script == Script::Hangul;
        kana |= cps[j].script == Script::Kana;
      }
      run.script = hangul ? Script::Hangul : (kana ? Script::Kana : Script::Han);
    }
    runs.push_back(run);
    k = e;
  }
}

void SplitByScript(std::string_view text, std::vector<TextRun>& runs, ParagraphDirection direction) {
  runs.clear();
  if (text.empty()) return;
  thread_local BidiParagraph paragraph;
  paragraph.Set(text, direction);
  paragraph.Line(0, text.size(), runs);
}

void VisualOrder(const std::vector<TextRun>& runs, std::vector<int>& order) {
  order.resize(runs.size());
  if (runs.empty()) return;
  thread_local std::vector<UBiDiLevel> levels;
  levels.resize(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) levels[i] = static_cast<UBiDiLevel>(runs[i].level);
  // The visual map: order[visual position] = logical index.
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
}

namespace {
// Text of ASCII letters, digits and spaces, with a stop, comma, colon, semicolon,
// question or exclamation mark only at a word's end (most labels of a Latin language):
// its line breaks are known without ICU, which would otherwise load its break-rule code
// and data (over a megabyte of pages) for a text that needs no more.
bool PlainWords(std::string_view text) {
  const auto alnum = [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || alnum(c)) continue;
    const bool mark = c == '.' || c == ',' || c == ':' || c == ';' || c == '?' || c == '!';
    const bool wordEnd =
        i > 0 && alnum(static_cast<unsigned char>(text[i - 1])) && (i + 1 == text.size() || text[i + 1] == ' ');
    if (!mark || !wordEnd) return false;
  }
  return true;
}
}  // namespace

void LineBreaks(std::string_view text, std::vector<std::size_t>& breaks) {
  // Between letters and digits no break; after a run of spaces, one (as ICU's rules).
  if (PlainWords(text)) {
    breaks.clear();
    for (std::size_t i = 1; i < text.size(); ++i)
      if (text[i - 1] == ' ' && text[i] != ' ') breaks.push_back(i);
    if (!text.empty()) breaks.push_back(text.size());
    return;
  }
  detail::LineBreaksByIcu(text, breaks);
}

void detail::LineBreaksByIcu(std::string_view text, std::vector<std::size_t>& breaks) {
  bool phrases = false;
  for (std::size_t i = 0; i < text.size() && !phrases;) {
    const Script s = ScriptOf(DecodeUtf8(text, i));
    phrases = s == Script::Kana || s == Script::Hangul;
  }
  Boundaries(phrases ? Boundary::Phrase : Boundary::Line, text, breaks);
}

void CharacterBreaks(std::string_view text, std::vector<std::size_t>& breaks) {
  Boundaries(Boundary::Character, text, breaks);
}

namespace detail {

std::size_t TrimLineEnd(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  // The ideographic space, U+3000.
  while (end >= begin + 3 && text.substr(end - 3, 3) == "\xE3\x80\x80") end -= 3;
  return end;
}

std::vector<std::size_t>& BreakScratch(int which) {
  thread_local std::vector<std::size_t> scratch[2];
  return scratch[which & 1];
}

}  // namespace detail

}  // namespace slant
