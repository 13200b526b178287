#include "engine/render/TextScript.h"

#include <algorithm>
#include <array>

namespace slant {

namespace {

struct Range {
  char32_t lo, hi;
};

bool InRanges(char32_t c, const Range* ranges, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (c >= ranges[i].lo && c <= ranges[i].hi) return true;
  return false;
}

constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// Bidirectional class, reduced to what the game's texts need.
enum class Dir : unsigned char { L, R, Neutral, Digit };

bool IsDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}
bool IsNumberSeparator(char32_t c) { return c == '.' || c == ',' || c == ':' || c == 0x066B || c == 0x066C; }
bool IsCjk(Script s) { return s == Script::Han || s == Script::Kana || s == Script::Hangul; }

struct CodePoint {
  std::size_t begin, end;
  char32_t c;
  Script script;  // Common until resolved
  Dir dir;
  int level;
};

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
  }
  return "Common";
}

bool IsRightToLeft(Script s) { return s == Script::Arabic || s == Script::Hebrew; }

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int len = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return c;
}

bool IsCombiningMark(char32_t c) { return InRanges(c, kCombining, std::size(kCombining)); }

Script ScriptOf(char32_t c) {
  if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
  if (c < 0x0300) return (c >= 0xC0 && c != 0xD7 && c != 0xF7) ? Script::Latin : Script::Common;
  if (c < 0x0370) return Script::Common;  // combining diacritics: inherit
  if (c < 0x0530) return Script::Latin;   // Greek, Cyrillic
  if (c >= 0x0590 && c <= 0x05FF) return Script::Hebrew;
  if (c >= 0x0600 && c <= 0x06FF) return IsDigit(c) ? Script::Common : Script::Arabic;
  if ((c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF)) return Script::Arabic;
  if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Script::Devanagari;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7FF))
    return Script::Hangul;
  if ((c >= 0x1E00 && c <= 0x1FFF) || (c >= 0x2C60 && c <= 0x2C7F) || (c >= 0x2DE0 && c <= 0x2DFF) ||
      (c >= 0xA640 && c <= 0xA69F) || (c >= 0xA720 && c <= 0xA7FF))
    return Script::Latin;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
    return Script::Kana;
  }
  if ((c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF65) ||
      (c >= 0x20000 && c <= 0x3FFFF))
    return Script::Han;
  if (c >= 0xFB1D && c <= 0xFB4F) return Script::Hebrew;
  if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return Script::Arabic;
  return Script::Common;
}

bool ParagraphIsRightToLeft(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Script s = ScriptOf(DecodeUtf8(text, i));
    if (s != Script::Common) return IsRightToLeft(s);
  }
  return false;
}

Script DominantScript(std::string_view text) {
  std::array<int, 9> counts{};
  for (std::size_t i = 0; i < text.size();) ++counts[static_cast<int>(ScriptOf(DecodeUtf8(text, i)))];
  Script best = Script::Latin;
  int bestCount = 0;
  for (int s = static_cast<int>(Script::Arabic); s < static_cast<int>(counts.size()); ++s)
    if (counts[s] > bestCount) {
      bestCount = counts[s];
      best = static_cast<Script>(s);
    }
  return best;
}

void SplitByScript(std::string_view text, std::vector<TextRun>& runs) {
  runs.clear();
  if (text.empty()) return;
  thread_local std::vector<CodePoint> cps;
  cps.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t b = i;
    const char32_t c = DecodeUtf8(text, i);
    Script s = ScriptOf(c);
    Dir d = s == Script::Common ? (IsDigit(c) ? Dir::Digit : Dir::Neutral) : (IsRightToLeft(s) ? Dir::R : Dir::L);
    if (IsCombiningMark(c) && !cps.empty()) {
      s = cps.back().script;  // a mark belongs to the letter it sits on
      d = cps.back().dir;
    }
    cps.push_back({b, i, c, s, d, 0});
  }
  const std::size_t n = cps.size();
  // Separators between two digits are part of the number.
  for (std::size_t k = 1; k + 1 < n; ++k)
    if (cps[k].dir == Dir::Neutral && IsNumberSeparator(cps[k].c) && cps[k - 1].dir == Dir::Digit &&
        cps[k + 1].dir == Dir::Digit)
      cps[k].dir = Dir::Digit;

  bool rtl = false;
  for (const auto& cp : cps)
    if (cp.dir == Dir::L || cp.dir == Dir::R) {
      rtl = cp.dir == Dir::R;
      break;
    }
  const Dir para = rtl ? Dir::R : Dir::L;

  // Numbers after right-to-left letters count as right-to-left for the neutrals around
  // them, and are laid out left to right one level up.
  thread_local std::vector<char> digitInR;
  digitInR.assign(n, 0);
  {
    Dir lastStrong = para;
    for (std::size_t k = 0; k < n; ++k) {
      if (cps[k].dir == Dir::L || cps[k].dir == Dir::R) lastStrong = cps[k].dir;
      if (cps[k].dir == Dir::Digit) digitInR[k] = lastStrong == Dir::R;
    }
  }
  const auto strongDir = [&](std::size_t k) -> Dir {
    if (cps[k].dir == Dir::Digit) return digitInR[k] ? Dir::R : Dir::L;
    return cps[k].dir;
  };
  // Neutrals take the direction of the letters on both sides when they agree, else the
  // paragraph's direction.
  for (std::size_t k = 0; k < n;) {
    if (cps[k].dir != Dir::Neutral) {
      ++k;
      continue;
    }
    std::size_t e = k;
    while (e < n && cps[e].dir == Dir::Neutral) ++e;
    const Dir before = k == 0 ? para : strongDir(k - 1);
    const Dir after = e == n ? para : strongDir(e);
    const Dir d = before == after ? before : para;
    for (std::size_t j = k; j < e; ++j) cps[j].level = d == Dir::R ? 1 : (rtl ? 2 : 0);
    k = e;
  }
  for (std::size_t k = 0; k < n; ++k) {
    switch (cps[k].dir) {
      case Dir::L:
        cps[k].level = rtl ? 2 : 0;
        break;
      case Dir::R:
        cps[k].level = 1;
        break;
      case Dir::Digit:
        cps[k].level = (rtl || digitInR[k]) ? 2 : 0;
        break;
      case Dir::Neutral:
        break;  // set above
    }
  }

  // Characters of no script take the font of a neighbouring letter on the same level
  // (so a space joins the run it is laid out with), else of any letter before them, else
  // after them. Arabic-Indic digits need the Arabic font whatever surrounds them.
  for (std::size_t k = 0; k < n; ++k)
    if (cps[k].c >= 0x0660 && cps[k].c <= 0x06F9) cps[k].script = Script::Arabic;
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

  // Group code points of one level and one font; the CJK scripts share a run.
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

void VisualOrder(const std::vector<TextRun>& runs, std::vector<int>& order) {
  order.resize(runs.size());
  int maxLevel = 0, minOdd = 100;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    order[i] = static_cast<int>(i);
    maxLevel = std::max(maxLevel, runs[i].level);
    if (runs[i].level & 1) minOdd = std::min(minOdd, runs[i].level);
  }
  minOdd = std::min(minOdd, maxLevel);
  // From the highest level down to the lowest odd one, reverse every stretch of runs at
  // that level or above.
  for (int level = maxLevel; level >= std::max(1, minOdd); --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t e = i;
      while (e < order.size() && runs[order[e]].level >= level) ++e;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(e));
      i = e;
    }
  }
}

}  // namespace slant
