// A font stays open while a text is laid out with it, however many faces and sizes the
// text asks for on the way: a character the Latin face lacks makes the layout look for
// another face and open it in the middle of the line, after the window, the texts
// shrunk to fit and the language list have already opened many sizes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/FramePixels.h"

namespace slant {
namespace {

constexpr char32_t kSnowman = 0x2603;  // drawn by a fallback face, not by the Latin one
constexpr const char* kLine =
    "A\xE2\x98\x83"
    "B";

TextDraw At(const char* text, int size) {
  TextDraw t;
  t.text = text;
  t.pixelSize = static_cast<float>(size);
  t.box = {0, 0, 400, 200};
  t.color = {255, 255, 255, 255};
  return t;
}

TEST(FontLifetime, FaceOpenedMidLayoutKeepsTheLinesFontOpen) {
  {
    FontLibrary probe;
    FontFace* latin = probe.Get(Script::Latin, 30, false);
    if (!latin || latin->HasGlyph(kSnowman) || probe.FaceForChar(kSnowman, false) < 0)
      GTEST_SKIP() << "needs a Latin face without U+2603 and another installed face with it";
  }
  auto fresh = SdlRenderer::CreateOffscreen(400, 200);
  ASSERT_TRUE(fresh);
  const Vec2 expected = fresh->MeasureText(At(kLine, 30));
  EXPECT_GT(expected.x, fresh->MeasureText(At("AB", 30)).x);
  fresh->Clear({0, 0, 0, 255});
  fresh->DrawText(At(kLine, 29));
  fresh->DrawText(At(kLine, 30));
  const std::vector<Uint32> drawn = FramePixels(*fresh);

  // However many sizes are open before (around any bound a library may keep on them): the
  // line's size is opened first, then the others (never the size a fallback face is
  // probed at), so the line's font is the oldest one open when the line is laid out.
  for (int others = 56; others <= 72; ++others) {
    SCOPED_TRACE(others);
    auto busy = SdlRenderer::CreateOffscreen(400, 200);
    ASSERT_TRUE(busy);
    busy->MeasureText(At("A", 30));
    for (int size = 31; size < 31 + others; ++size) busy->MeasureText(At("A", size));
    // Laying the line out opens the fallback face mid-line; the font the rest of the
    // line is measured and drawn with stays open.
    const Vec2 measured = busy->MeasureText(At(kLine, 30));
    EXPECT_EQ(measured.x, expected.x);
    EXPECT_EQ(measured.y, expected.y);
    // Drawn also at a size not measured before, so drawing lays it out afresh.
    busy->Clear({0, 0, 0, 255});
    busy->DrawText(At(kLine, 29));
    busy->DrawText(At(kLine, 30));
    EXPECT_TRUE(FramePixels(*busy) == drawn);
  }
}

// Every size is the one open face resized: fitting a label at size after size, the
// window's sizes and bold text open each face of a file once.
TEST(FontLifetime, EachFaceIsOpenedOnceForAllSizes) {
  FontLibrary fonts;
  if (!fonts.Get(Script::Latin, 20, false)) GTEST_SKIP() << "no Latin face installed";
  ASSERT_EQ(fonts.openCount(), 1);
  FontFace* first = fonts.Get(Script::Latin, 20, false);
  for (int size = 1; size <= 200; ++size) {
    FontFace* f = fonts.Get(Script::Latin, size, false);
    ASSERT_EQ(f, first);
    EXPECT_EQ(f->height(), fonts.Get(Script::Latin, size, false)->height());
  }
  EXPECT_EQ(fonts.openCount(), 1);
  // A size asked for again gives the metrics it gave the first time.
  const int height40 = fonts.Get(Script::Latin, 40, false)->height();
  fonts.Get(Script::Latin, 90, false);
  EXPECT_EQ(fonts.Get(Script::Latin, 40, false)->height(), height40);
  EXPECT_GT(fonts.Get(Script::Latin, 90, false)->height(), height40);
  // Bold is another file, or the same file drawn bolder: at most one more open.
  for (int size = 10; size <= 100; size += 3) fonts.Get(Script::Latin, size, true);
  EXPECT_LE(fonts.openCount(), 2);
}

}  // namespace
}  // namespace slant
