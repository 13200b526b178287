// Wrapped text laid out once: as many lines as measuring every candidate line whole
// gives (the greedy rule: each line takes as many words as fit), in every script, with
// lines of balanced length rather than a widow; drawing a measured text lays nothing out
// again. (Lines of one paragraph
// that mixes directions take their levels from the whole paragraph, so a line measured
// on its own may differ from it by a pixel: those are left out of the comparison.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/TextScript.h"

namespace slant {
namespace {

TextDraw Line(std::string_view text, float size) {
  TextDraw t;
  t.text = text;
  t.pixelSize = size;
  t.box = {0, 0, 4000, 1000};
  t.color = {255, 255, 255, 255};
  return t;
}

TEST(TextLayout, WrappedLinesEndWhereWholeLinesStopFitting) {
  auto r = SdlRenderer::CreateOffscreen(800, 600);
  ASSERT_TRUE(r);
  const char* texts[] = {
      "Read the privacy policy before you play, then tap to start",
      "Условия использования и политика конфиденциальности",
      "นโยบายความเป็นส่วนตัวและข้อกำหนดการใช้งาน",
      "اقرأ سياسة الخصوصية قبل أن تلعب اللعبة",
      "プライバシーポリシーを読んでから遊んでください",
      "Điều khoản dịch vụ và chính sách quyền riêng tư",
  };
  for (const char* text : texts) {
    for (float width : {140.0f, 230.0f, 333.0f, 480.0f}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(width));
      const float size = 40;
      std::vector<LineSpan> spans;
      WrapLines(
          text, width, true,
          [&](std::size_t b, std::size_t e) {
            return r->MeasureText(Line(std::string_view(text).substr(b, e - b), size)).x;
          },
          spans);
      float wantW = 0, wantH = 0;
      for (const LineSpan& s : spans) {
        const Vec2 m = r->MeasureText(Line(std::string_view(text).substr(s.begin, s.end - s.begin), size));
        wantW = std::max(wantW, m.x);
        wantH += m.y;
      }
      TextDraw wrapped = Line(text, size);
      wrapped.wrap = true;
      wrapped.box.w = width;
      const Vec2 got = r->MeasureText(wrapped);
      // As many lines as the greedy rule gives, each as tall, none wider (lines of
      // balanced length are narrower when they can be).
      EXPECT_EQ(got.y, wantH);
      EXPECT_LE(got.x, wantW);
      if (spans.size() == 1) {
        EXPECT_EQ(got.x, wantW);
      }
    }
  }
}

// "Read the privacy / policy" leaves a widow; "Read the / privacy policy" does not.
TEST(TextLayout, LinesOfBalancedLengthRatherThanAWidow) {
  auto r = SdlRenderer::CreateOffscreen(800, 600);
  ASSERT_TRUE(r);
  const float size = 40;
  const auto width = [&](const char* s) { return r->MeasureText(Line(s, size)).x; };
  struct Case {
    const char* text;
    const char* greedyFirst;  // the first line the greedy rule takes
    std::vector<const char*> balanced;
  };
  const Case cases[] = {
      {"Read the privacy policy", "Read the privacy", {"Read the", "privacy policy"}},
      {"Điều khoản dịch vụ", "Điều khoản dịch", {"Điều khoản", "dịch vụ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextDraw t = Line(c.text, size);
    t.wrap = true;
    t.box.w = width(c.greedyFirst) + 1;  // the greedy rule's first line just fits
    float want = 0;
    for (const char* line : c.balanced) want = std::max(want, width(line));
    ASSERT_LT(want, t.box.w);
    const Vec2 got = r->MeasureText(t);
    EXPECT_EQ(got.x, want);
    EXPECT_EQ(got.y, 2 * r->MeasureText(Line(c.balanced[0], size)).y);
  }
}

// Thai writes words together and puts a space between phrases: two lines break at the
// space when both halves fit, though a break between two words inside the first phrase
// would give lines of closer length ("ต้องการเปลี่ยนภาษา / ไหม เกมจะเริ่มต้นใหม่").
TEST(TextLayout, ThaiLinesBreakAtASpaceWhenBothHalvesFit) {
  auto r = SdlRenderer::CreateOffscreen(800, 600);
  ASSERT_TRUE(r);
  const float size = 40;
  const auto width = [&](const std::string& s) { return r->MeasureText(Line(s, size)).x; };
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"ต้องการเปลี่ยนภาษาไหม", "เกมจะเริ่มต้นใหม่"},
      {"เล่นอีกครั้งไหม", "คะแนนของรอบนี้จะหายไปทั้งหมด"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.first) + " " + c.second;
    const float want = std::max(width(c.first), width(c.second));
    const float whole = width(text);
    // Just room for the longer half, and halfway from there to the whole line.
    for (float box : {want + 1, (want + whole) / 2}) {
      SCOPED_TRACE(text + " in " + std::to_string(box));
      TextDraw t = Line(text, size);
      t.wrap = true;
      t.box.w = box;
      ASSERT_LT(t.box.w, whole);
      const Vec2 got = r->MeasureText(t);
      EXPECT_EQ(got.x, want);
      EXPECT_EQ(got.y, 2 * r->MeasureText(Line(c.first, size)).y);
    }
  }
}

// A measured text, then drawn in two colours: one layout, rasterised twice; the pixels
// are those of a renderer that draws it without measuring first.
TEST(TextLayout, DrawingAMeasuredTextOnlyDraws) {
  auto measured = SdlRenderer::CreateOffscreen(600, 300);
  auto fresh = SdlRenderer::CreateOffscreen(600, 300);
  ASSERT_TRUE(measured && fresh);
  TextDraw t = Line("سياسة الخصوصية and the terms of service", 36);
  t.wrap = true;
  t.box = {10, 10, 300, 280};
  t.hAlign = HAlign::Start;
  measured->MeasureText(t);
  for (SdlRenderer* r : {measured.get(), fresh.get()}) {
    r->Clear({0, 0, 0, 255});
    r->DrawText(t);
    TextDraw other = t;
    other.color = {255, 200, 0, 255};
    other.box.y = 150;
    r->DrawText(other);
  }
  EXPECT_EQ(measured->textRasterCount(), 2);
  SDL_Surface* a = measured->surface();
  SDL_Surface* b = fresh->surface();
  ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
  EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->h * a->pitch)), 0);
  // Both drawings show the text (the second one in its own colour).
  EXPECT_GT(measured->cachedTextBytes(), 0u);
}

// A text drawn without being measured first (a score that changes) takes its widths from
// drawing its pieces: the same pixels, and afterwards the same measure, as a text measured
// first, with mixed directions, a face found for one character, several paragraphs and
// lines aligned to their own starts.
TEST(TextLayout, AnUnmeasuredTextIsDrawnAsAMeasuredOne) {
  const char* texts[] = {
      "12345",
      "Score 98 \xE2\x98\x83 best",
      "سياسة الخصوصية and the terms",
      "First line\nالسطر الثاني\n\nプライバシー",
      "ไทย Русский 日本語",
  };
  for (const char* text : texts)
    for (const HAlign align : {HAlign::Centre, HAlign::Start, HAlign::End}) {
      SCOPED_TRACE(text);
      auto measured = SdlRenderer::CreateOffscreen(700, 400);
      auto fresh = SdlRenderer::CreateOffscreen(700, 400);
      ASSERT_TRUE(measured && fresh);
      TextDraw t = Line(text, 40);
      t.box = {10, 10, 680, 380};
      t.hAlign = align;
      const Vec2 size = measured->MeasureText(t);
      for (SdlRenderer* r : {measured.get(), fresh.get()}) {
        r->Clear({0, 0, 0, 255});
        r->DrawText(t);
      }
      const Vec2 after = fresh->MeasureText(t);
      EXPECT_EQ(after.x, size.x);
      EXPECT_EQ(after.y, size.y);
      EXPECT_GT(size.x, 0);
      SDL_Surface* a = measured->surface();
      SDL_Surface* b = fresh->surface();
      ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
      EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->h * a->pitch)), 0);
    }
}

// The bound that fitting passes over sizes with, from a text's layout at its top size:
// never more than the measure itself, in any script, wrapped or not, at every size down
// to half the top (a bound too high would fit a label smaller than it needs), and close
// to it (one far too low would make fitting lay out every size). Wrapped, the width
// bounded is the widest word's.
TEST(TextLayout, TheScaledBoundNeverPassesTheMeasure) {
  auto r = SdlRenderer::CreateOffscreen(1080, 1920);
  ASSERT_NE(r, nullptr);
  const char* texts[] = {
      "Read the privacy policy before you play",
      "Условия использования и политика конфиденциальности",
      "นโยบายความเป็นส่วนตัวและข้อกำหนดการใช้งาน",
      "اقرأ سياسة الخصوصية قبل أن تلعب",
      "プライバシーポリシーを読んでから遊んでください",
      "Start\nسياسة الخصوصية and the terms",
      "Kolmivaihekilowattituntimittari",
  };
  constexpr int kTop = 72;
  for (const char* text : texts)
    for (const bool wrap : {false, true})
      for (const float width : {300.0f, 500.0f}) {
        TextDraw t = Line(text, kTop);
        t.wrap = wrap;
        t.breakWords = false;
        t.box.w = width;
        r->MeasureText(t);
        for (int size = kTop - 1; size >= kTop / 2; --size) {
          t.pixelSize = static_cast<float>(size);
          const Vec2 bound = r->MeasureTextAtLeast(t, kTop);
          const Vec2 real = r->MeasureText(t);
          SCOPED_TRACE(std::string(text) + (wrap ? ", wrapped at " + std::to_string(width) : "") + ", size " +
                       std::to_string(size));
          EXPECT_LE(bound.x, real.x);
          EXPECT_LE(bound.y, real.y);
          if (wrap) {  // lines may break elsewhere: a line fewer at most
            EXPECT_GE(bound.y, real.y * 0.5f);
          } else {
            EXPECT_GE(bound.x, real.x * 0.9f - 12);
            EXPECT_GE(bound.y, real.y * 0.9f - 4);
          }
        }
      }
}

}  // namespace
}  // namespace slant
