// Labels aligned to their start or end: drawn by the real renderer, an English label's
// text begins at its box's left edge and an Arabic or Hebrew one's at the right edge, each
// line of a wrapped text too; fitting chooses the same size whatever the alignment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/TextFit.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

struct Case {
  const char* what;
  const char* text;
  HAlign align;
  bool right;  // the side its lines should hug
};
const Case kCases[] = {
    {"English, Start", "Settings", HAlign::Start, false},
    {"Arabic, Start", "الإعدادات", HAlign::Start, true},
    {"Hebrew, Start", "הגדרות", HAlign::Start, true},
    {"Arabic, End", "الإعدادات", HAlign::End, false},
    {"English, End", "Settings", HAlign::End, true},
    {"Arabic, Left", "الإعدادات", HAlign::Left, false},
    {"wrapped Arabic, Start", "اضغط يمينا أو يسارا لتوجيه العداء بعيدا عن كل العقبات", HAlign::Start, true},
};

// The canvas box of each label: 800 x 300 canvas pixels, one above the other.
Vec2 LabelCentre(std::size_t i) { return {0, -800.0f + 260.0f * static_cast<float>(i)}; }
constexpr Vec2 kLabelSize{800, 220};

class NaturalAlignLabels : public UIFixture {
 protected:
  void BootLabels() {
    Boot([&](Scene& s) {
      for (std::size_t i = 0; i < std::size(kCases); ++i) {
        Object& o = s.CreateObject(kCases[i].what);
        Place(o, LabelCentre(i), kLabelSize);
        Text& label = o.AddComponent<Text>(kCases[i].text);
        label.fontSize = 56;
        label.minFontSize = 56;
        label.horizontal = kCases[i].align;
        label.vertical = VAlign::Top;
        labels.push_back(&label);
      }
    });
  }
  std::vector<Text*> labels;
};

TEST_F(NaturalAlignLabels, EachLineHugsTheSideItsAlignmentAndDirectionGive) {
  BootLabels();
  // 540 x 960: the canvas at half size, no letterbox.
  auto renderer = SdlRenderer::CreateOffscreen(540, 960);
  ASSERT_NE(renderer, nullptr);
  renderer->Clear({0, 0, 0, 255});
  ui->Draw(rt, *renderer);
  SDL_RenderFlush(renderer->sdlRenderer());
  const SDL_Surface* screen = renderer->surface();
  const auto lit = [&](int x, int y) {
    return (static_cast<const Uint32*>(screen->pixels)[y * screen->pitch / 4 + x] & 0x00FFFFFFu) != 0;
  };
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.what);
    const Vec2 centre = kCentre + LabelCentre(i);
    const int left = static_cast<int>((centre.x - kLabelSize.x / 2) / 2),
              right = static_cast<int>((centre.x + kLabelSize.x / 2) / 2) - 1,
              top = static_cast<int>((centre.y - kLabelSize.y / 2) / 2),
              bottom = static_cast<int>((centre.y + kLabelSize.y / 2) / 2);
    // The lines, each as tall as the text measured on one line, from the box's top.
    TextDraw t;
    t.text = c.text;
    t.pixelSize = 28;
    t.box = {static_cast<float>(left), static_cast<float>(top), kLabelSize.x / 2, kLabelSize.y / 2};
    const int lineHeight = static_cast<int>(renderer->MeasureText(t).y);
    t.wrap = true;
    const int height = static_cast<int>(renderer->MeasureText(t).y);
    ASSERT_GT(lineHeight, 0);
    const int lines = height / lineHeight;
    ASSERT_LE(top + height, bottom) << "the text should fit its box";
    for (int l = 0; l < lines; ++l) {
      int first = -1, last = -1;
      for (int y = top + l * lineHeight; y < top + (l + 1) * lineHeight; ++y)
        for (int x = left; x <= right; ++x)
          if (lit(x, y)) {
            first = first < 0 ? x : std::min(first, x);
            last = std::max(last, x);
          }
      ASSERT_GE(first, 0) << "line " << l + 1 << " is not drawn";
      if (c.right) {
        EXPECT_LE(right - last, 4) << "line " << l + 1;
        EXPECT_GT(first - left, 20) << "line " << l + 1;
      } else {
        EXPECT_LE(first - left, 4) << "line " << l + 1;
        EXPECT_GT(right - last, 20) << "line " << l + 1;
      }
    }
    EXPECT_GE(lines, 1);
    if (std::string(c.what).starts_with("wrapped")) {
      EXPECT_GE(lines, 2);
    }
  }
}

TEST_F(NaturalAlignLabels, FittingAndTheDrawnAlignmentDoNotDependOnTheSide) {
  BootLabels();
  auto sdl = SdlRenderer::CreateOffscreen(540, 960);
  ASSERT_NE(sdl, nullptr);
  NullRenderer estimate{{540, 960}};
  for (Text* label : labels) {
    SCOPED_TRACE(label->gameObject().name());
    const Rect box{0, 0, 400, 110};
    const HAlign asked = label->horizontal;
    for (Renderer* r : {static_cast<Renderer*>(sdl.get()), static_cast<Renderer*>(&estimate)}) {
      label->horizontal = asked;
      const FittedText natural = FitText(*r, *label, box, 0.5f, false);
      label->horizontal = HAlign::Left;
      const FittedText left = FitText(*r, *label, box, 0.5f, false);
      EXPECT_EQ(natural.pixelSize, left.pixelSize);
      EXPECT_EQ(natural.fits, left.fits);
    }
    label->horizontal = asked;
  }
  // The label's alignment reaches the renderer as it is, for it to resolve per paragraph.
  ui->Draw(rt, estimate);
  ASSERT_EQ(estimate.texts.size(), std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(estimate.texts[i].draw.hAlign, kCases[i].align);
}

}  // namespace
}  // namespace slant::uitest
