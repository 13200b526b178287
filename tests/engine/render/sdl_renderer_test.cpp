// The SDL renderer drawing into an offscreen surface (software, no display): shapes land
// on the right pixels, texts of every script the game ships draw, the text cache reuses
// its textures, and screenshots are PNG files.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/PngRead.h"

namespace slant {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r = SdlRenderer::CreateOffscreen(400, 200);
    ASSERT_NE(r, nullptr);
    r->Clear(kBlack);
  }

  // The pixel as drawn so far (pending drawing is flushed first).
  Color At(int x, int y) { return r->ReadPixel(x, y); }
  // Pixels in `box` that are not black.
  int LitPixels(Rect box) {
    SDL_RenderFlush(r->sdlRenderer());
    SDL_Surface* s = r->surface();
    int lit = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
        if ((p & 0x00FFFFFFu) != 0) ++lit;
      }
    return lit;
  }
  static TextDraw Text(std::string_view s, Rect box, float size = 40) {
    TextDraw t;
    t.text = s;
    t.box = box;
    t.pixelSize = size;
    t.color = kWhite;
    return t;
  }

  LogCapture log;
  std::unique_ptr<SdlRenderer> r;
};

TEST_F(SdlRendererTest, RedRectLandsOnItsPixels) {
  EXPECT_EQ(r->outputSize(), (Vec2{400, 200}));
  r->FillShape(ShapeDraw::RectIn({20, 10, 50, 30}, kRed));
  EXPECT_EQ(At(20, 10), kRed);
  EXPECT_EQ(At(69, 39), kRed);
  EXPECT_EQ(At(70, 39), kBlack);
  EXPECT_EQ(At(69, 40), kBlack);
  EXPECT_EQ(At(19, 10), kBlack);
  EXPECT_EQ(LitPixels({0, 0, 400, 200}), 50 * 30);
}

TEST_F(SdlRendererTest, ShapesBlendByTheirAlpha) {
  r->Clear({0, 0, 255, 255});
  r->FillShape(ShapeDraw::RectIn({0, 0, 10, 10}, {255, 0, 0, 128}));
  const Color c = At(5, 5);
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.b, 127, 2);
  EXPECT_EQ(c.g, 0);
}

TEST_F(SdlRendererTest, CurvedShapesFillTheirInsideOnly) {
  ShapeDraw circle;
  circle.kind = ShapeKind::Circle;
  circle.centre = {100, 100};
  circle.size = {100, 100};
  circle.color = kRed;
  r->FillShape(circle);
  EXPECT_EQ(At(100, 100), kRed);
  EXPECT_EQ(At(55, 100), kRed);
  EXPECT_EQ(At(56, 56), kBlack);  // the bounding box's corner
  EXPECT_NEAR(LitPixels({0, 0, 400, 200}), 3.14159f * 2500, 80);

  ShapeDraw ring = circle;
  ring.kind = ShapeKind::Ring;
  ring.centre = {300, 100};
  ring.thickness = 10;
  r->FillShape(ring);
  EXPECT_EQ(At(300, 100), kBlack);  // the hole
  EXPECT_EQ(At(345, 100), kRed);
}

TEST_F(SdlRendererTest, TrianglesAndRowsFillTheSamePixels) {
  struct Case {
    const char* name;
    ShapeKind kind;
    Vec2 size;
    float rotation;
  };
  const Case cases[] = {
      {"circle", ShapeKind::Circle, {150, 110}, 0},
      {"ring", ShapeKind::Ring, {150, 150}, 0},
      {"star", ShapeKind::Star, {160, 160}, 10},
      {"rounded", ShapeKind::RoundedRect, {200, 90}, 25},
      {"triangle", ShapeKind::Triangle, {120, 100}, -40},
      {"turned rect", ShapeKind::Rect, {180, 60}, 30},
      {"quarter-turned rect", ShapeKind::Rect, {180, 60}, 90},
  };
  for (const Case& c : cases) {
    ShapeDraw d;
    d.kind = c.kind;
    d.centre = {200.3f, 100.6f};
    d.size = c.size;
    d.rotation = c.rotation;
    d.cornerRadius = 30;
    d.thickness = 25;
    d.color = {255, 0, 0, 200};
    std::vector<Uint32> drawn[2];
    for (int path = 0; path < 2; ++path) {
      r->SetShapeFill(path == 0 ? SdlRenderer::ShapeFill::Triangles : SdlRenderer::ShapeFill::Rows);
      r->Clear(kBlack);
      r->FillShape(d);
      SDL_RenderFlush(r->sdlRenderer());
      const auto* px = static_cast<const Uint32*>(r->surface()->pixels);
      drawn[path].assign(px, px + 400 * 200);
    }
    int lit = 0, differ = 0, brightest = 0;
    for (int i = 0; i < 400 * 200; ++i) {
      const bool a = (drawn[0][i] & 0xFFFFFF) != 0, b = (drawn[1][i] & 0xFFFFFF) != 0;
      lit += b;
      differ += a != b;
      brightest = std::max(brightest, static_cast<int>((drawn[1][i] >> 16) & 0xFF));
    }
    EXPECT_GT(lit, 3000) << c.name;
    // Only edge pixels may fall differently.
    EXPECT_LT(differ, lit / 20) << c.name;
    // Rows never cover a pixel twice, so no pixel is blended twice (SDL's triangles may
    // blend a shared edge twice).
    EXPECT_LE(brightest, 201) << c.name;
  }
  const Color inside = At(200, 100);
  EXPECT_NEAR(inside.r, 200, 1);  // one blend of 200/255 red over black
}

TEST_F(SdlRendererTest, ClipLimitsDrawingUntilReset) {
  r->SetClip({0, 0, 100, 200});
  r->FillShape(ShapeDraw::RectIn({0, 0, 400, 200}, kRed));
  EXPECT_EQ(LitPixels({0, 0, 400, 200}), 100 * 200);
  r->ResetClip();
  r->FillShape(ShapeDraw::RectIn({0, 0, 400, 200}, kRed));
  EXPECT_EQ(LitPixels({0, 0, 400, 200}), 400 * 200);
}

TEST_F(SdlRendererTest, TextOfEveryScriptDrawsInsideItsBox) {
  struct Case {
    const char* script;
    const char* text;
  };
  const Case cases[] = {
      {"Latin", "Best Score 123"},     {"Cyrillic", "Лучший счёт"}, {"Greek", "Καλύτερο σκορ"},
      {"Vietnamese", "Điểm cao nhất"}, {"Korean", "최고 점수"},     {"Japanese", "ゲーム開始"},
      {"Chinese", "开始游戏"},         {"Arabic", "أفضل نتيجة 42"}, {"Hebrew", "שיא חדש"},
      {"Thai", "คะแนนสูงสุด"},           {"Devanagari", "खेल शुरू करें"},
  };
  for (const Case& c : cases) {
    r->Clear(kBlack);
    const Rect box{20, 50, 360, 100};
    TextDraw t = Text(c.text, box);
    t.hAlign = HAlign::Centre;
    t.vAlign = VAlign::Middle;
    r->DrawText(t);
    const int inside = LitPixels(box);
    EXPECT_GT(inside, 300) << c.script;
    EXPECT_EQ(LitPixels({0, 0, 400, 200}), inside) << c.script << " drew outside its box";
    const Vec2 size = r->MeasureText(t);
    EXPECT_GT(size.x, 40) << c.script;
    EXPECT_LT(size.x, 360) << c.script;
    EXPECT_GT(size.y, 30) << c.script;
  }
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
}

TEST_F(SdlRendererTest, TextTakesItsColourAndAlignment) {
  struct Case {
    HAlign h;
    VAlign v;
    Rect litHalf, darkHalf;
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, {0, 0, 200, 200}, {200, 0, 200, 200}},
      {HAlign::Right, VAlign::Top, {200, 0, 200, 200}, {0, 0, 200, 200}},
      {HAlign::Centre, VAlign::Top, {100, 0, 200, 100}, {0, 100, 400, 100}},
      {HAlign::Centre, VAlign::Bottom, {100, 100, 200, 100}, {0, 0, 400, 100}},
      {HAlign::Left, VAlign::Middle, {0, 50, 200, 100}, {0, 0, 400, 50}},
  };
  for (const Case& c : cases) {
    r->Clear(kBlack);
    TextDraw t = Text("Slant", {0, 0, 400, 200}, 36);
    t.hAlign = c.h;
    t.vAlign = c.v;
    t.color = {0, 255, 0, 255};
    r->DrawText(t);
    EXPECT_GT(LitPixels(c.litHalf), 200);
    EXPECT_EQ(LitPixels(c.darkHalf), 0);
  }
  // Only green was drawn.
  SDL_RenderFlush(r->sdlRenderer());
  SDL_Surface* s = r->surface();
  bool onlyGreen = true;
  for (int i = 0; i < s->w * s->h; ++i) onlyGreen &= (static_cast<const Uint32*>(s->pixels)[i] & 0x00FF00FFu) == 0;
  EXPECT_TRUE(onlyGreen);
}

TEST_F(SdlRendererTest, RightToLeftTextReadsFromTheRight) {
  // "Score 7": the word comes first, so it is drawn at the right end and the number at
  // the left. The line's right part must look like the word drawn alone right-aligned
  // (compared column by column, allowing a pixel of rounding), not like it left-aligned.
  struct Case {
    const char* script;
    const char* word;
    const char* line;
  };
  const Case cases[] = {{"Arabic", "النتيجة", "النتيجة 7"}, {"Hebrew", "ניקוד", "ניקוד 7"}};
  for (const Case& c : cases) {
    const float wordWidth = r->MeasureText(Text(c.word, {})).x, lineWidth = r->MeasureText(Text(c.line, {})).x;
    ASSERT_GT(lineWidth, wordWidth + 10) << c.script;
    const int split = static_cast<int>(lineWidth - wordWidth);
    // Lit pixels per column, for columns 0 .. lineWidth.
    const auto columns = [&](const TextDraw& t) {
      r->Clear(kBlack);
      r->DrawText(t);
      std::vector<int> lit;
      for (int x = 0; x < static_cast<int>(lineWidth); ++x)
        lit.push_back(LitPixels({static_cast<float>(x), 0, 1, 200}));
      return lit;
    };
    // Distance of two column profiles over columns from..to, the best of shifts -1..1,
    // relative to the lit pixels of `a` there.
    const auto distance = [&](const std::vector<int>& a, const std::vector<int>& b, int from, int to) {
      double best = 1e9;
      for (int shift = -1; shift <= 1; ++shift) {
        double diff = 0, total = 0;
        for (int x = from; x < to; ++x) {
          const int bx = std::clamp(x + shift, 0, static_cast<int>(b.size()) - 1);
          diff += std::abs(a[x] - b[bx]);
          total += a[x];
        }
        best = std::min(best, diff / std::max(1.0, total));
      }
      return best;
    };
    const auto line = columns(Text(c.line, {0, 0, lineWidth, 200}));
    TextDraw word = Text(c.word, {0, 0, lineWidth, 200});
    word.hAlign = HAlign::Right;
    const auto right = columns(word);
    word.hAlign = HAlign::Left;
    const auto left = columns(word);
    const auto seven = columns(Text("7", {0, 0, lineWidth, 200}));
    const int end = static_cast<int>(lineWidth) - 1;
    EXPECT_LT(distance(line, right, split, end), 0.15) << c.script << ": the word is not at the right end";
    EXPECT_GT(distance(line, left, split, end), 0.5) << c.script;  // the comparison tells the two apart
    // The number at the left end is a real 7 (from the Latin face if need be), not a
    // missing-glyph box.
    EXPECT_LT(distance(line, seven, 0, split), 0.15) << c.script << ": the number is not drawn at the left";
  }
}

TEST_F(SdlRendererTest, WrappingKeepsLinesInsideTheBox) {
  struct Case {
    const char* script;
    const char* text;
  };
  const Case cases[] = {
      {"Latin", "Tap left and right to steer the runner past every hazard"},
      {"Korean", "왼쪽과 오른쪽을 눌러 장애물을 피하세요 오래 버틸수록 점수가 올라갑니다"},
      {"Thai", "แตะซ้ายและขวาเพื่อบังคับนักวิ่งให้หลบสิ่งกีดขวางทั้งหมด"},  // no spaces
      {"Japanese", "左右をタップしてランナーを操作し障害物をよけよう"},
      {"Arabic", "اضغط يمينا ويسارا لتوجيه العداء بعيدا عن كل العقبات"},
  };
  for (const Case& c : cases) {
    TextDraw one = Text(c.text, {0, 0, 160, 200}, 24);
    const Vec2 line = r->MeasureText(one);
    one.wrap = true;
    const Vec2 wrapped = r->MeasureText(one);
    EXPECT_LE(wrapped.x, 160) << c.script;
    EXPECT_GT(line.x, 160) << c.script;
    EXPECT_GE(wrapped.y, 3 * line.y - 1) << c.script;
    r->Clear(kBlack);
    r->DrawText(one);
    EXPECT_EQ(LitPixels({160, 0, 240, 200}), 0) << c.script;
  }
  // A line break in the string always starts a new line.
  const Vec2 single = r->MeasureText(Text("Slant", {}, 24));
  EXPECT_NEAR(r->MeasureText(Text("Slant\nSlant\n", {}, 24)).y, 3 * single.y, 1);
}

TEST_F(SdlRendererTest, CacheReusesTexturesUntilTheTextChanges) {
  TextDraw t = Text("Score 10", {0, 0, 400, 200});
  r->DrawText(t);
  r->Present();
  EXPECT_EQ(r->textRasterCount(), 1);
  // Same string: another frame, another place, another alpha, measuring: no new raster.
  t.color.a = 128;
  t.box = {50, 50, 300, 100};
  r->Clear(kBlack);
  r->DrawText(t);
  r->MeasureText(t);
  r->Present();
  EXPECT_EQ(r->textRasterCount(), 1);
  EXPECT_EQ(r->cachedTextCount(), 1);
  // The colour is baked into the texture: a second colour is a second texture, and both
  // stay cached.
  const Color first = t.color;
  t.color = {255, 0, 0, 255};
  r->DrawText(t);
  t.color = first;
  r->DrawText(t);
  EXPECT_EQ(r->textRasterCount(), 2);
  EXPECT_EQ(r->cachedTextCount(), 2);

  struct Change {
    const char* what;
    void (*apply)(TextDraw&);
  };
  static std::string next = "Score 11";
  const Change changes[] = {
      {"string", [](TextDraw& d) { d.text = next; }},
      {"size", [](TextDraw& d) { d.pixelSize = 30; }},
      {"weight", [](TextDraw& d) { d.bold = true; }},
      {"wrapping", [](TextDraw& d) { d.wrap = true; }},
  };
  int expected = 2;
  for (const Change& c : changes) {
    c.apply(t);
    r->DrawText(t);
    EXPECT_EQ(r->textRasterCount(), ++expected) << c.what;
    r->DrawText(t);
    EXPECT_EQ(r->textRasterCount(), expected) << c.what;
  }
  EXPECT_EQ(r->cachedTextCount(), expected);
  // Measuring a text never drawn lays it out but rasterises nothing.
  r->MeasureText(Text("measured only", {}));
  EXPECT_EQ(r->textRasterCount(), expected);
}

TEST_F(SdlRendererTest, CachedTextTexturesStayWithinTheirByteBound) {
  // A score counting up: every frame a new string with a large texture of its own.
  r = SdlRenderer::CreateOffscreen(1080, 1920);
  ASSERT_NE(r, nullptr);
  std::size_t largest = 0;
  std::string score;
  for (int frame = 0; frame < 120; ++frame) {
    score = "Score " + std::to_string(1000 + frame);
    TextDraw t = Text(score, {0, 0, 1080, 400}, 160);
    r->Clear(kBlack);
    r->DrawText(t);
    r->Present();
    largest = std::max(largest, r->cachedTextBytes());
    EXPECT_LE(r->cachedTextBytes(), SdlRenderer::textByteBound()) << "frame " << frame;
  }
  EXPECT_GT(largest, SdlRenderer::textByteBound() / 2);  // the bound was what held it
  EXPECT_LT(r->cachedTextCount(), 120);
  // The text of the last frame is still cached.
  const int rasters = r->textRasterCount();
  r->DrawText(Text(score, {0, 0, 1080, 400}, 160));
  EXPECT_EQ(r->textRasterCount(), rasters);
}

TEST_F(SdlRendererTest, ACharacterNoFontDrawsIsNamedOnceWithItsText) {
  // U+10FFFD is a private-use character no installed font has.
  const std::string text = "Score \t\U0010FFFD 5";
  for (int frame = 0; frame < 3; ++frame) {
    r->DrawText(Text(text, {0, 0, 400, 200}));
    r->DrawText(Text("Best \U0010FFFD", {0, 0, 400, 200}, 30));
    r->Present();
  }
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("U+10FFFD"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"Score \\t\U0010FFFD 5\""), std::string::npos) << errors[0];
  // The rest of the text still draws.
  EXPECT_GT(LitPixels({0, 0, 400, 200}), 50);
}

TEST_F(SdlRendererTest, WrappedTextBreaksAtWordsAndSplitsOnlyWhenAsked) {
  // A long German word in a box narrower than it: whole (too wide), or split.
  TextDraw t = Text("Lebensversicherungsgesellschaft", {0, 0, 200, 400}, 30);
  t.wrap = true;
  t.breakWords = false;
  const Vec2 whole = r->MeasureText(t);
  EXPECT_GT(whole.x, 200);
  t.breakWords = true;
  const Vec2 split = r->MeasureText(t);
  EXPECT_LE(split.x, 200);
  EXPECT_GE(split.y, 2 * whole.y);
  // Thai without spaces wraps at word boundaries, each line within the box.
  TextDraw thai = Text("แตะด้านซ้ายหรือขวาเพื่อเลี้ยวหลบสิ่งกีดขวาง", {0, 0, 150, 400}, 24);
  thai.wrap = true;
  thai.breakWords = false;
  const Vec2 one = r->MeasureText(Text("แตะ", {}, 24));
  const Vec2 lines = r->MeasureText(thai);
  EXPECT_LE(lines.x, 150);
  EXPECT_GE(lines.y, 3 * one.y - 1);
}

TEST_F(SdlRendererTest, IdeographsTakeTheFormsOfTheTextsLanguage) {
  // 直 and 骨 are drawn differently in Chinese and Japanese type.
  const auto pixels = [&](std::string_view language) {
    r->SetTextLanguage(language);
    r->Clear(kBlack);
    r->DrawText(Text("直骨", {0, 0, 400, 200}, 80));
    SDL_RenderFlush(r->sdlRenderer());
    const SDL_Surface* s = r->surface();
    const auto* p = static_cast<const Uint32*>(s->pixels);
    return std::vector<Uint32>(p, p + s->h * s->pitch / 4);
  };
  const auto chinese = pixels("zh-rcn"), japanese = pixels("ja"), again = pixels("zh-Hans");
  EXPECT_NE(chinese, japanese);
  EXPECT_EQ(chinese, again);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(FontLibrary, LanguageTagsChooseTheFormsOfIdeographs) {
  using F = FontLibrary::HanForms;
  const std::pair<const char*, F> cases[] = {
      {"ja", F::Japanese},         {"ja-JP", F::Japanese},    {"ko", F::Korean},         {"zh-rtw", F::Traditional},
      {"zh-Hant", F::Traditional}, {"zh_TW", F::Traditional}, {"zh-HK", F::Traditional}, {"zh-rcn", F::Simplified},
      {"zh", F::Simplified},       {"en", F::Simplified},     {"", F::Simplified},
  };
  for (const auto& [tag, forms] : cases) EXPECT_EQ(FontLibrary::HanFormsFor(tag), forms) << tag;
}

TEST_F(SdlRendererTest, TextsUnusedForAWhileAreReleased) {
  TextDraw kept = Text("kept", {}), dropped = Text("dropped", {});
  r->DrawText(dropped);
  for (int frame = 0; frame < 400; ++frame) {
    r->DrawText(kept);
    r->Present();
  }
  EXPECT_EQ(r->cachedTextCount(), 1);
  r->DrawText(kept);
  EXPECT_EQ(r->textRasterCount(), 2);
  r->DrawText(dropped);
  EXPECT_EQ(r->textRasterCount(), 3);
}

TEST_F(SdlRendererTest, EmptyAndMalformedTextIsHarmless) {
  r->DrawText(Text("", {0, 0, 400, 200}));
  r->DrawText(Text("\xFF\xFE broken \xC3", {0, 0, 400, 200}));
  r->DrawText(Text("   ", {0, 0, 400, 200}));
  TextDraw tiny = Text("x", {0, 0, 1, 1}, 0);
  tiny.wrap = true;
  r->DrawText(tiny);
  EXPECT_EQ(r->MeasureText(Text("", {})), (Vec2{0, 0}));
  EXPECT_GT(LitPixels({0, 0, 400, 200}), 0);  // the readable part of the broken one
}

std::filesystem::path TempPng(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / ("slant-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);  // a screenshot makes no folder
  return dir / name;
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfExactlyThePixelsDrawn) {
  // Colours whose channels all differ, so a swapped channel shows; the last overlaps the
  // first, and the corners and edges of the frame are covered.
  struct Fill {
    Rect at;
    Color color;
  };
  const Fill fills[] = {
      {{100, 50, 20, 20}, kRed},
      {{0, 0, 37, 11}, {12, 34, 56, 255}},
      {{390, 190, 10, 10}, {250, 128, 3, 255}},
      {{110, 55, 30, 145}, {1, 200, 99, 255}},
  };
  for (const Fill& f : fills) r->FillShape(ShapeDraw::RectIn(f.at, f.color));
  const auto path = TempPng("shot.png");
  ASSERT_TRUE(r->SaveScreenshot(path));
  SDL_Surface* png = LoadPng(path);
  ASSERT_NE(png, nullptr) << SDL_GetError();
  ASSERT_EQ(png->w, 400);
  ASSERT_EQ(png->h, 200);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < png->h; ++y)
    for (int x = 0; x < png->w; ++x) {
      Color want = kBlack;
      for (const Fill& f : fills)
        if (f.at.Contains({static_cast<float>(x), static_cast<float>(y)})) want = f.color;
      const Uint8* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
      const Color got{p[0], p[1], p[2], p[3]};
      if (got == want) continue;
      if (wrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got.r) + " " +
                std::to_string(got.g) + " " + std::to_string(got.b) + " " + std::to_string(got.a);
    }
  EXPECT_EQ(wrong, 0) << "the first wrong pixel: " << first;
  SDL_FreeSurface(png);
  std::filesystem::remove_all(path.parent_path());
}

TEST_F(SdlRendererTest, ScreenshotToAnUnwritablePlaceIsLoggedNotFatal) {
  const std::string path = "/proc/slant-cannot-write-here/shot.png";
  EXPECT_FALSE(r->SaveScreenshot(path));
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("screenshot " + path + " could not be written ("), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find("()"), std::string::npos) << "the reason is given: " << errors[0];
}

TEST(SdlRendererCreate, RefusesABadSizeAndAMissingWindow) {
  LogCapture log;
  EXPECT_EQ(SdlRenderer::CreateOffscreen(0, 100), nullptr);
  EXPECT_EQ(SdlRenderer::CreateForWindow(nullptr), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST(SdlRenderSystem, RendersTheWorldAndSavesTheRequestedScreenshot) {
  LogCapture log;
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  auto renderer = SdlRenderer::CreateOffscreen(108, 192);
  SdlRenderer* sdl = renderer.get();
  RenderSystem& rs = runtime.AddSystem<RenderSystem>(std::move(renderer));
  runtime.RegisterScene("scene", [](Scene& s) {
    Camera& cam = s.CreateObject("camera").AddComponent<Camera>();
    cam.backgroundColor = {0, 0, 80, 255};
    Object& box = s.CreateObject("box");
    box.localPosition = {1, 1, 0};  // 1 unit = 19.2 pixels: the box covers x 58..77, y 67..86
    Sprite& sp = box.AddComponent<Sprite>();
    sp.color = kRed;
  });
  runtime.BootScene(0);
  const auto path = TempPng("world.png");
  rs.RequestScreenshot(path);
  runtime.Frame(1.0f / 60.0f);
  EXPECT_TRUE(rs.lastScreenshotOk());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(sdl->ReadPixel(54 + 10, 96 - 19 - 9), kRed);
  EXPECT_EQ(sdl->ReadPixel(2, 2), (Color{0, 0, 80, 255}));
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace slant

namespace slant {
namespace {

// The desktop host's path: a window (here on SDL's offscreen video driver, so no display
// is needed) with its own renderer.
TEST(SdlWindowRenderer, DrawsIntoAWindowThatTheHostOwns) {
#ifdef __SANITIZE_ADDRESS__
  // The video driver's system libraries keep allocations for the life of the process and
  // are unloaded before the leak check can name them; they are not ours to free.
  __lsan::ScopedDisabler systemLibrariesKeepTheirState;
#endif
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("slant", 0, 0, 180, 320, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    LogCapture log;
    auto r = SdlRenderer::CreateForWindow(window, /*software=*/true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->outputSize(), (Vec2{180, 320}));
    EXPECT_EQ(r->surface(), nullptr);
    r->Clear(kBlack);
    r->FillShape(ShapeDraw::RectIn({10, 10, 20, 20}, kRed));
    TextDraw t;
    t.text = "Slant";
    t.box = {0, 100, 180, 60};
    t.pixelSize = 30;
    r->DrawText(t);
    EXPECT_EQ(r->ReadPixel(15, 15), kRed);
    EXPECT_EQ(r->ReadPixel(35, 15), kBlack);
    r->Present();
    EXPECT_EQ(r->textRasterCount(), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace slant
