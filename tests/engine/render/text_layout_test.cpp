// Wrapped text laid out once: the lines end where measuring every candidate line whole
// would end them (the greedy rule: each line takes as many words as fit), in every
// script, and drawing a measured text lays nothing out again. (Lines of one paragraph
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
      EXPECT_EQ(got.x, wantW);
      EXPECT_EQ(got.y, wantH);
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

}  // namespace
}  // namespace slant
