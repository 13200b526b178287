// Labels that fit: a text too long for its rectangle shrinks down to its floor and wraps
// at line break opportunities; at the floor a word still too wide is split between
// characters; what the dump calls fitting is what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/TextFit.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

TEST(TextFit, ShrinksToTheLargestSizeThatFitsThenSplitsWordsAtTheFloor) {
  auto r = SdlRenderer::CreateOffscreen(1080, 1920);
  ASSERT_NE(r, nullptr);
  enum class Expect { FullSize, Shrunk, FloorSplit, DoesNotFit };
  struct Case {
    const char* what;
    const char* text;
    Rect box;
    float fontSize, floor;
    bool wrap;
    Expect expect;
  };
  const Case cases[] = {
      {"short", "Start", {0, 0, 600, 150}, 64, 24, true, Expect::FullSize},
      {"German word", "Lebensversicherungsgesellschaft", {0, 0, 500, 120}, 64, 24, true, Expect::Shrunk},
      {"Finnish word", "Käyttöehtojen", {0, 0, 260, 100}, 64, 20, false, Expect::Shrunk},
      {"Russian sentence",
       "Проведите пальцем, чтобы уклоняться от препятствий",
       {0, 0, 420, 260},
       64,
       24,
       true,
       Expect::Shrunk},
      {"Thai help text",
       "แตะด้านซ้ายหรือขวาของหน้าจอเพื่อเปลี่ยนเลนและหลบสิ่งกีดขวางทั้งหมด",
       {0, 0, 500, 300},
       64,
       24,
       true,
       Expect::Shrunk},
      {"word too long at the floor",
       "Kolmivaihekilowattituntimittari",
       {0, 0, 200, 400},
       64,
       40,
       true,
       Expect::FloorSplit},
      {"one line too long at the floor",
       "Kolmivaihekilowattituntimittari",
       {0, 0, 200, 100},
       64,
       40,
       false,
       Expect::DoesNotFit},
  };
  for (const Case& c : cases) {
    Text label(c.text);
    label.fontSize = c.fontSize;
    label.minFontSize = c.floor;
    label.wrap = c.wrap;
    const FittedText fit = FitText(*r, label, c.box, 1.0f, false);
    TextDraw t;
    t.text = c.text;
    t.box = c.box;
    t.wrap = c.wrap;
    t.pixelSize = fit.pixelSize;
    t.breakWords = fit.breakWords;
    const Vec2 drawn = r->MeasureText(t);
    const bool inside = drawn.x <= c.box.w + 0.5f && drawn.y <= c.box.h + 0.5f;
    EXPECT_EQ(fit.fits, inside) << c.what;
    switch (c.expect) {
      case Expect::FullSize:
        EXPECT_EQ(fit.pixelSize, c.fontSize) << c.what;
        EXPECT_TRUE(fit.fits) << c.what;
        break;
      case Expect::Shrunk: {
        EXPECT_TRUE(fit.fits) << c.what;
        EXPECT_FALSE(fit.breakWords) << c.what;
        EXPECT_LT(fit.pixelSize, c.fontSize) << c.what;
        EXPECT_GE(fit.pixelSize, c.floor) << c.what;
        // The largest size that fits: one pixel more does not.
        t.pixelSize = fit.pixelSize + 1;
        const Vec2 bigger = r->MeasureText(t);
        EXPECT_TRUE(bigger.x > c.box.w + 0.5f || bigger.y > c.box.h + 0.5f) << c.what;
        break;
      }
      case Expect::FloorSplit:
        EXPECT_TRUE(fit.fits) << c.what;
        EXPECT_TRUE(fit.breakWords) << c.what;
        EXPECT_EQ(fit.pixelSize, c.floor) << c.what;
        break;
      case Expect::DoesNotFit:
        EXPECT_FALSE(fit.fits) << c.what;
        EXPECT_EQ(fit.pixelSize, c.floor) << c.what;
        break;
    }
  }
}

TEST(TextFit, AFloorAtOrAboveTheFontSizeKeepsTheSize) {
  NullRenderer r;
  Text label("far too long a text for this box");
  label.fontSize = 40;
  label.minFontSize = 60;
  const FittedText fit = FitText(r, label, {0, 0, 100, 50}, 1.0f, false);
  EXPECT_EQ(fit.pixelSize, 40);
  EXPECT_FALSE(fit.fits);
}

class CanvasTextFit : public UIFixture {
 protected:
  CanvasTextFit() {
    auto null = std::make_unique<NullRenderer>(Vec2{1080, 1920});
    renderer = null.get();
    rt.AddSystem<RenderSystem>(std::move(null)).AddOverlayPass(ui->Overlay(rt));
  }
  NullRenderer* renderer = nullptr;
};

TEST_F(CanvasTextFit, TheCanvasDrawsALabelAtItsFittedSizeAndTheDumpSaysItFits) {
  Text* label = nullptr;
  Boot([&](Scene& s) {
    Object& o = s.CreateObject("Label");
    Place(o, {0, 0}, {400, 100});
    label = &o.AddComponent<Text>("Bestenlistenplatzierung");  // 23 letters: 460 px at 40
    label->fontSize = 40;
    label->minFontSize = 20;
  });
  Step();
  ASSERT_EQ(renderer->texts.size(), 1u);
  const TextDraw& drawn = renderer->texts[0].draw;
  EXPECT_LT(drawn.pixelSize, 40);
  EXPECT_GE(drawn.pixelSize, 20);
  EXPECT_LE(renderer->MeasureText(drawn).x, 400);
  EXPECT_TRUE(TextFitsBox(rt, *label));
  // A new text is fitted afresh.
  label->text = "OK";
  Step();
  ASSERT_EQ(renderer->texts.size(), 1u);
  EXPECT_EQ(renderer->texts[0].draw.pixelSize, 40);
  // Too long even at the floor on one line: not fitting, and the dump says so.
  label->wrap = false;
  label->minFontSize = 30;
  label->text = "Bestenlistenplatzierungsübersichtsseite";
  Step();
  EXPECT_FALSE(TextFitsBox(rt, *label));
}

}  // namespace
}  // namespace slant::uitest

namespace slant::uitest {
namespace {

// The menu's link captions in the languages where they broke badly (a compound split, a
// syllable left alone, a label filling its button): on a 296 × 90 button at 32 px with the
// translated floor, each keeps its padding, its marks inside it, and breaks, when it
// breaks at all, where a reader would.
TEST(TextFit, LinkCaptionsBreakWhereAReaderWouldAndKeepTheirPadding) {
  auto r = SdlRenderer::CreateOffscreen(400, 200);
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* language;
    const char* text;
    std::vector<std::vector<const char*>> readable;  // the acceptable line sets
  };
  const Case cases[] = {
      {"th", "นโยบายความเป็นส่วนตัว", {{"นโยบายความเป็นส่วนตัว"}, {"นโยบาย", "ความเป็นส่วนตัว"}, {"นโยบายความ", "เป็นส่วนตัว"}}},
      {"vi", "Điều khoản dịch vụ", {{"Điều khoản dịch vụ"}, {"Điều khoản", "dịch vụ"}}},
      {"ru", "Условия использования", {{"Условия использования"}, {"Условия", "использования"}}},
  };
  const Rect box{50, 50, 296, 90};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    r->SetTextLanguage(c.language);
    Text label(c.text);
    label.fontSize = 32;
    label.minFontSize = 24;
    label.bold = true;
    label.padding = 8;
    const FittedText fit = FitText(*r, label, box, 1.0f, false);
    ASSERT_TRUE(fit.fits);
    EXPECT_FALSE(fit.breakWords);
    // Drawn in the box less its padding.
    EXPECT_EQ(fit.box.x, box.x + 8);
    EXPECT_EQ(fit.box.w, box.w - 16);
    EXPECT_EQ(fit.box.h, box.h - 16);
    TextDraw t;
    t.text = c.text;
    t.pixelSize = fit.pixelSize;
    t.box = fit.box;
    t.wrap = true;
    t.bold = true;
    t.hAlign = HAlign::Centre;
    t.vAlign = VAlign::Middle;
    t.color = {255, 255, 255, 255};
    const Vec2 got = r->MeasureText(t);
    // One of the readable line sets, told by its size.
    bool readable = false;
    for (const auto& lines : c.readable) {
      float w = 0, h = 0;
      for (const char* line : lines) {
        TextDraw one = t;
        one.text = line;
        one.wrap = false;
        const Vec2 m = r->MeasureText(one);
        w = std::max(w, m.x);
        h += m.y;
      }
      readable |= w == got.x && h == got.y;
    }
    EXPECT_TRUE(readable) << "at " << fit.pixelSize << " px: " << got.x << " x " << got.y;
    // Every mark drawn stays inside the padded box: none touches the button's edges.
    r->Clear({0, 0, 0, 255});
    r->DrawText(t);
    int inked = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) {
        if (r->ReadPixel(x, y).r < 64) continue;
        ++inked;
        outside += !(x >= fit.box.x && x < fit.box.x + fit.box.w && y >= fit.box.y && y < fit.box.y + fit.box.h);
      }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
}  // namespace slant::uitest
