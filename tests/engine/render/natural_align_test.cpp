// Natural alignment: Start puts a paragraph's lines on the side it begins reading from (the
// left for English, the right for Arabic and Hebrew, by the first strong letter) and End on
// the other, every line of a wrapped paragraph on that edge; Left and Right stay sides of
// the box. Checked on the headless estimate's line boxes and on the pixels the SDL
// renderer draws offscreen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"

namespace slant {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

struct Case {
  const char* what;
  const char* text;
  bool wrap;
  bool readsRightToLeft;  // the paragraph's direction
};
// Each a single paragraph; the wrapped one takes several lines in the box below.
const Case kCases[] = {
    {"English", "Best score", false, false},
    {"Arabic", "أفضل نتيجة", false, true},
    {"Hebrew", "שיא חדש", false, true},
    {"mixed, Arabic first", "النتيجة Score 7", false, true},
    {"mixed, Latin first", "Score النتيجة 7", false, false},
    {"wrapped Arabic", "اضغط يمينا ويسارا لتوجيه العداء بعيدا عن كل العقبات واجمع النقاط", true, true},
};

// Which side of the box a line of a paragraph reading `rtl` goes to under `align`.
bool GoesRight(HAlign align, bool rtl) {
  switch (align) {
    case HAlign::Right:
      return true;
    case HAlign::Start:
      return rtl;
    case HAlign::End:
      return !rtl;
    default:
      return false;
  }
}

const HAlign kAligns[] = {HAlign::Start, HAlign::End, HAlign::Left, HAlign::Right};
const char* Name(HAlign a) {
  return a == HAlign::Start ? "Start" : a == HAlign::End ? "End" : a == HAlign::Left ? "Left" : "Right";
}

TextDraw Draw(std::string_view s, Rect box, HAlign align, bool wrap, float size) {
  TextDraw t;
  t.text = s;
  t.box = box;
  t.pixelSize = size;
  t.color = kWhite;
  t.hAlign = align;
  t.wrap = wrap;
  return t;
}

TEST(NaturalAlign, HeadlessEstimatePutsEveryLineOnItsParagraphsSide) {
  NullRenderer r;
  const Rect box{30, 40, 360, 400};
  for (const Case& c : kCases) {
    for (HAlign align : kAligns) {
      SCOPED_TRACE(std::string(c.what) + ", " + Name(align));
      const TextDraw t = Draw(c.text, box, align, c.wrap, 32);
      const std::vector<Rect> lines = r.LineBoxes(t);
      ASSERT_FALSE(lines.empty());
      if (c.wrap) {
        ASSERT_GE(lines.size(), 3u) << "the text should wrap";
      }
      bool ragged = false;
      for (const Rect& line : lines) {
        ASSERT_LT(line.w, box.w);
        if (GoesRight(align, c.readsRightToLeft)) {
          EXPECT_FLOAT_EQ(line.x + line.w, box.x + box.w);
        } else {
          EXPECT_FLOAT_EQ(line.x, box.x);
        }
        ragged |= line.w < box.w - 40;
      }
      EXPECT_TRUE(ragged);
      // The estimate's size is the same whatever the alignment.
      const Vec2 size = r.MeasureText(t);
      EXPECT_EQ(size, r.MeasureText(Draw(c.text, box, HAlign::Centre, c.wrap, 32)));
      EXPECT_FLOAT_EQ(size.y, lines.back().y + lines.back().h - box.y);
    }
  }
}

TEST(NaturalAlign, HeadlessEstimateGivesEachParagraphItsOwnSide) {
  NullRenderer r;
  const Rect box{0, 0, 500, 300};
  const std::vector<Rect> lines = r.LineBoxes(Draw("Settings\nالإعدادات\n42", box, HAlign::Start, true, 40));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].x, 0);
  EXPECT_FLOAT_EQ(lines[1].x + lines[1].w, 500);
  EXPECT_FLOAT_EQ(lines[2].x, 0);  // digits alone have no direction of their own: left to right
  EXPECT_FLOAT_EQ(lines[1].y, lines[0].y + lines[0].h);
}

class NaturalAlignSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    r = SdlRenderer::CreateOffscreen(440, 480);
    ASSERT_NE(r, nullptr);
  }

  // The first and last lit columns of rows [top, bottom); {-1, -1} when none is lit.
  std::pair<int, int> InkColumns(int top, int bottom) {
    SDL_RenderFlush(r->sdlRenderer());
    SDL_Surface* s = r->surface();
    int first = -1, last = -1;
    for (int y = std::max(0, top); y < std::min(bottom, s->h); ++y)
      for (int x = 0; x < s->w; ++x) {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
        if ((p & 0x00FFFFFFu) == 0) continue;
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
    return {first, last};
  }

  // Draws `t` alone and checks each line's ink, the lines `heights` tall from the box's
  // top, against the side it should take (`right[i]`).
  void ExpectSides(const TextDraw& t, const std::vector<int>& heights, const std::vector<bool>& right) {
    r->Clear(kBlack);
    r->DrawText(t);
    // Glyphs' ink may stop a few pixels short of their advance.
    constexpr int kBearing = 6;
    const int boxLeft = static_cast<int>(t.box.x), boxRight = static_cast<int>(t.box.x + t.box.w) - 1;
    int top = static_cast<int>(t.box.y);
    bool ragged = false;
    for (std::size_t l = 0; l < heights.size(); ++l) {
      SCOPED_TRACE("line " + std::to_string(l + 1));
      const auto [first, last] = InkColumns(top, top + heights[l]);
      ASSERT_GE(first, 0) << "nothing drawn";
      EXPECT_GE(first, boxLeft);
      EXPECT_LE(last, boxRight);
      if (right[l]) {
        EXPECT_LE(boxRight - last, kBearing);
      } else {
        EXPECT_LE(first - boxLeft, kBearing);
      }
      ragged |= right[l] ? first - boxLeft > 40 : boxRight - last > 40;
      top += heights[l];
    }
    EXPECT_TRUE(ragged) << "the other edge should be ragged";
    // Nothing below the lines.
    EXPECT_EQ(InkColumns(top, 480).first, -1);
  }

  std::unique_ptr<SdlRenderer> r;
};

TEST_F(NaturalAlignSdl, StartAndEndTakeTheSideEachParagraphReadsFrom) {
  const Rect box{20, 10, 400, 460};
  for (const Case& c : kCases) {
    for (HAlign align : kAligns) {
      SCOPED_TRACE(std::string(c.what) + ", " + Name(align));
      const TextDraw t = Draw(c.text, box, align, c.wrap, 32);
      // Every line of one paragraph in one script is as tall as the text drawn on one line.
      const int lineHeight = static_cast<int>(r->MeasureText(Draw(c.text, {}, align, false, 32)).y);
      const Vec2 size = r->MeasureText(t);
      ASSERT_GT(lineHeight, 20);
      const int count = static_cast<int>(size.y) / lineHeight;
      ASSERT_EQ(count * lineHeight, static_cast<int>(size.y));
      if (c.wrap) {
        ASSERT_GE(count, 3) << "the text should wrap";
      }
      // The size does not depend on the alignment.
      EXPECT_EQ(size, r->MeasureText(Draw(c.text, box, HAlign::Centre, c.wrap, 32)));
      ExpectSides(t, std::vector<int>(static_cast<std::size_t>(count), lineHeight),
                  std::vector<bool>(static_cast<std::size_t>(count), GoesRight(align, c.readsRightToLeft)));
    }
  }
}

TEST_F(NaturalAlignSdl, ParagraphsReadingBothWaysEachTakeTheirOwnSide) {
  const char* const paragraphs[] = {"Best score", "أفضل نتيجة", "Ready", "שיא חדש"};
  std::string text;
  std::vector<int> heights;
  for (const char* p : paragraphs) {
    text += (text.empty() ? "" : "\n") + std::string(p);
    heights.push_back(static_cast<int>(r->MeasureText(Draw(p, {}, HAlign::Left, false, 32)).y));
  }
  const Rect box{20, 10, 400, 460};
  ExpectSides(Draw(text, box, HAlign::Start, true, 32), heights, {false, true, false, true});
  ExpectSides(Draw(text, box, HAlign::End, true, 32), heights, {true, false, true, false});
  // Physical alignments stay physical.
  ExpectSides(Draw(text, box, HAlign::Left, true, 32), heights, {false, false, false, false});
}

}  // namespace
}  // namespace slant
