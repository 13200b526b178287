// Script detection, run splitting and display order: what decides which font draws each
// part of a text and in which direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/TextScript.h"

namespace slant {
namespace {

TEST(TextScript, ScriptOfCodePoints) {
  struct Case {
    char32_t c;
    Script script;
  };
  const Case cases[] = {
      {U'A', Script::Latin},      {U'z', Script::Latin},  {U'é', Script::Latin},       {U'Ω', Script::Latin},
      {U'Ж', Script::Latin},      {U'ệ', Script::Latin},  {U' ', Script::Common},      {U'7', Script::Common},
      {U'!', Script::Common},     {U'×', Script::Common}, {U'ا', Script::Arabic},      {U'٣', Script::Arabic},
      {U'א', Script::Hebrew},     {U'ก', Script::Thai},   {U'क', Script::Devanagari},  {U'한', Script::Hangul},
      {U'ㄱ', Script::Hangul},    {U'あ', Script::Kana},  {U'カ', Script::Kana},       {U'中', Script::Han},
      {U'。', Script::Han},       {U'ﻻ', Script::Arabic}, {U'\u05D0', Script::Hebrew}, {U'ー', Script::Kana},
      {U'।', Script::Devanagari}, {U'、', Script::Han},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptOf(c.c), c.script) << "U+" << std::hex << static_cast<int>(c.c);
}

TEST(TextScript, DecodesUtf8AndReplacesMalformedBytes) {
  const std::string text = "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80\xFF\xC3";  // a é 한 😀, a stray byte, a cut pair
  std::vector<char32_t> got;
  for (std::size_t i = 0; i < text.size();) got.push_back(DecodeUtf8(text, i));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'é', U'한', 0x1F600, 0xFFFD, 0xFFFD}));
  // Overlong forms and surrogates are malformed too.
  for (const std::string& bad : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80")}) {
    std::size_t i = 0;
    EXPECT_EQ(DecodeUtf8(bad, i), 0xFFFDu);
    EXPECT_EQ(i, 1u);
  }
}

struct RunView {
  std::string text;
  Script script;
  bool rtl;
  bool operator==(const RunView&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RunView& r) {
  return os << "{" << r.text << ", " << ScriptName(r.script) << (r.rtl ? ", rtl}" : ", ltr}");
}

std::vector<RunView> Runs(const std::string& text) {
  std::vector<TextRun> runs;
  SplitByScript(text, runs);
  std::vector<RunView> out;
  for (const auto& r : runs) out.push_back({text.substr(r.begin, r.end - r.begin), r.script, r.rightToLeft()});
  return out;
}

// The runs in display order, left to right.
std::vector<std::string> Display(const std::string& text) {
  std::vector<TextRun> runs;
  std::vector<int> order;
  SplitByScript(text, runs);
  VisualOrder(runs, order);
  std::vector<std::string> out;
  for (int i : order) out.push_back(text.substr(runs[i].begin, runs[i].end - runs[i].begin));
  return out;
}

TEST(TextScript, SingleScriptTextIsOneRun) {
  EXPECT_EQ(Runs("Best score: 12"), (std::vector<RunView>{{"Best score: 12", Script::Latin, false}}));
  EXPECT_EQ(Runs("최고 점수"), (std::vector<RunView>{{"최고 점수", Script::Hangul, false}}));
  EXPECT_EQ(Runs("שלום עולם"), (std::vector<RunView>{{"שלום עולם", Script::Hebrew, true}}));
  EXPECT_EQ(Runs("123 ..."), (std::vector<RunView>{{"123 ...", Script::Latin, false}}));
  EXPECT_TRUE(Runs("").empty());
}

TEST(TextScript, JapaneseKanjiJoinsTheKanaRun) {
  EXPECT_EQ(Runs("日本語のテキスト"), (std::vector<RunView>{{"日本語のテキスト", Script::Kana, false}}));
  EXPECT_EQ(Runs("中文"), (std::vector<RunView>{{"中文", Script::Han, false}}));
}

TEST(TextScript, MixedScriptsSplitWithMarksKeptOnTheirLetter) {
  EXPECT_EQ(Runs("Score 점수"),
            (std::vector<RunView>{{"Score ", Script::Latin, false}, {"점수", Script::Hangul, false}}));
  // Thai vowel marks and tone marks stay in the Thai run.
  EXPECT_EQ(Runs("คะแนน: ที่"), (std::vector<RunView>{{"คะแนน: ที่", Script::Thai, false}}));
}

TEST(TextScript, NumbersInRightToLeftTextReadLeftToRight) {
  // "Score 120" in Arabic: the number is its own left-to-right run in the Arabic font,
  // shown to the left of the word.
  EXPECT_EQ(Runs("النتيجة 120"),
            (std::vector<RunView>{{"النتيجة ", Script::Arabic, true}, {"120", Script::Arabic, false}}));
  EXPECT_EQ(Display("النتيجة 120"), (std::vector<std::string>{"120", "النتيجة "}));
  // A decimal point between digits belongs to the number.
  EXPECT_EQ(Display("נקודות 3.5"), (std::vector<std::string>{"3.5", "נקודות "}));
}

TEST(TextScript, EmbeddedTextKeepsItsOrderInsideTheOtherDirection) {
  // Left-to-right paragraph with an Arabic phrase: the phrase's words are reversed as a
  // block, the Latin words around it keep their places.
  EXPECT_EQ(Display("Hi مرحبا بك there"), (std::vector<std::string>{"Hi ", "مرحبا بك", " there"}));
  // Right-to-left paragraph with a Latin name: the name is shown left of the Hebrew that
  // precedes it, in its own left-to-right order; the spaces stay with the Hebrew runs.
  EXPECT_EQ(Display("שחק Slant עכשיו"), (std::vector<std::string>{" עכשיו", "Slant", "שחק "}));
}

TEST(TextScript, ParagraphDirectionAndDominantScript) {
  EXPECT_FALSE(ParagraphIsRightToLeft("123 Hello مرحبا"));
  EXPECT_TRUE(ParagraphIsRightToLeft("123 مرحبا Hello"));
  EXPECT_FALSE(ParagraphIsRightToLeft("123"));
  EXPECT_EQ(DominantScript("Slant 슬랜트 게임"), Script::Hangul);
  EXPECT_EQ(DominantScript("Hello world"), Script::Latin);
  EXPECT_EQ(DominantScript("ภาษาไทย"), Script::Thai);
}

TEST(TextScript, MixedRightToLeftTextFollowsTheBidirectionalAlgorithm) {
  // Display order, left to right, of a line mixing Arabic, Hebrew, Latin and digits: the
  // paragraph takes the direction of its first strong letter; numbers and Latin read left
  // to right inside right-to-left text; neutrals between two directions take the
  // paragraph's.
  struct Case {
    const char* text;
    std::vector<std::string> display;
  };
  const Case cases[] = {
      {"שלום 123 עולם", {" עולם", "123", "שלום "}},
      {"مرحبا Slant 2.5 שלום", {" שלום", "Slant 2.5", "مرحبا "}},
      {"Level 3: مرحلة ٣ (جديد)", {"Level 3: ", " (جديد)", "٣", "مرحلة "}},
      {"النقاط: 1200", {"1200", "النقاط: "}},
      {"Score 99 نقطة", {"Score 99 ", "نقطة"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Display(c.text), c.display) << c.text;
}

std::vector<std::string> Pieces(const std::string& text, const std::vector<std::size_t>& breaks) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t b : breaks) {
    out.push_back(text.substr(from, b - from));
    from = b;
  }
  return out;
}

TEST(TextScript, LineBreaksFollowWordsInEveryScript) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      // Thai has no spaces between words: the breaks come from the dictionary.
      {"ภาษาไทยง่ายนิดเดียว", {"ภาษา", "ไทย", "ง่าย", "นิด", "เดียว"}},
      {"Tap to play", {"Tap ", "to ", "play"}},
      // Japanese breaks between phrases, Korean between words, Chinese between characters.
      {"ゲームを始める。", {"ゲームを", "始める。"}},
      {"최고 점수를 얻으세요", {"최고 ", "점수를 ", "얻으세요"}},
      {"开始游戏", {"开", "始", "游", "戏"}},
      {"नमस्ते दुनिया", {"नमस्ते ", "दुनिया"}},
      {"", {}},
  };
  std::vector<std::size_t> breaks;
  for (const Case& c : cases) {
    LineBreaks(c.text, breaks);
    EXPECT_EQ(Pieces(c.text, breaks), c.pieces) << c.text;
  }
  // A conjunct with its vowel sign is one character.
  CharacterBreaks("स्ते", breaks);
  EXPECT_EQ(breaks, (std::vector<std::size_t>{std::string("स्ते").size()}));
}

TEST(TextScript, PlainWordsBreakAsIcuBreaksThem) {
  // Plain words (ASCII letters, digits, a mark at a word's end) are broken without ICU:
  // the breaks must be ICU's.
  const char* cases[] = {
      "Bahasa Indonesia",
      "Tap to play",
      "a",
      " ",
      "   ",
      "  lead",
      "trail  ",
      "two  spaces  here",
      "x 1 y 22 z",
      "Level 10",
      "42",
      "ab cd ef gh ij kl mn op qr st uv wx yz",
      "",
      "A B",
      "9 lives",
      "Change the language? The game will restart.",
      "Yes, no. Maybe; later: now!",
      "Go!  Now.",
      // Marks elsewhere go to ICU, whose rules are finer there.
      "a ?",
      "a?b",
      "10.5 m",
      "Wait...",
      "x,y",
      "well-known",
      "it's",
      "(a b)",
      "a\tb",
      "Fran\u00E7ais ok",
  };
  std::vector<std::size_t> fast, icu;
  for (const char* text : cases) {
    LineBreaks(text, fast);
    detail::LineBreaksByIcu(text, icu);
    EXPECT_EQ(fast, icu) << '"' << text << '"';
  }
}

// Each code point one unit wide, marks none.
float Units(std::string_view text) {
  float w = 0;
  for (std::size_t i = 0; i < text.size();) w += IsCombiningMark(DecodeUtf8(text, i)) ? 0.0f : 1.0f;
  return w;
}

std::vector<std::string> Wrap(const std::string& text, float width, bool breakWords) {
  std::vector<LineSpan> lines;
  WrapLines(
      text, width, breakWords,
      [&](std::size_t b, std::size_t e) { return Units(std::string_view(text).substr(b, e - b)); }, lines);
  std::vector<std::string> out;
  for (const LineSpan& l : lines) out.push_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

TEST(TextScript, WrappingBreaksOnlyAtBreakOpportunities) {
  // A Thai help text in a narrow box: every line ends at a word boundary.
  const std::string thai = "แตะด้านซ้ายหรือขวาเพื่อเลี้ยวหลบสิ่งกีดขวาง";
  std::vector<std::size_t> breaks;
  LineBreaks(thai, breaks);
  const auto lines = Wrap(thai, 8, false);
  ASSERT_GT(lines.size(), 2u);
  std::size_t at = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(Units(line), 8) << line;
    at += line.size();
    EXPECT_NE(std::find(breaks.begin(), breaks.end(), at), breaks.end()) << "a line ends inside a word: " << line;
  }
  EXPECT_EQ(at, thai.size());

  struct Case {
    const char* text;
    float width;
    bool breakWords;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab cd ef", 5, false, {"ab cd", "ef"}},
      {"one\n\ntwo\n", 0, false, {"one", "", "two", ""}},
      // A word wider than the line stays whole, or is split between characters.
      {"Lebensversicherung ok", 8, false, {"Lebensversicherung", "ok"}},
      {"Lebensversicherung ok", 8, true, {"Lebensve", "rsicheru", "ng ok"}},
      // Marks stay on their letter when a word is split.
      {"ที่นี่ที่นี่", 3, true, {"ที่นี่ที่", "นี่"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width, c.breakWords), c.lines) << c.text;
}

}  // namespace
}  // namespace slant
