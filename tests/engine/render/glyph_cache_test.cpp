// The glyph cache is made once and cleared whole when its table or its pixels run out;
// a text composed across such a clearing, or after it, looks exactly as it does from a
// fresh cache.
#include <gtest/gtest.h>
#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace slant {
namespace {

// `text` shaped and composed at `size` by `fonts`' Latin face, as w × h pixels.
std::vector<std::uint32_t> Composed(FontLibrary& fonts, std::string_view text, int size, int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  FontFace* face = fonts.Get(Script::Latin, size, false);
  if (!face) return pixels;
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<ShapedGlyph> glyphs;
  const FontFace::Box box = face->Shape(text, "Latn", false, buffer, &glyphs);
  face->Compose(glyphs.data(), glyphs.size(), box, pixels.data(), w, h, 0, 0, 0xFFFFFF);
  hb_buffer_destroy(buffer);
  return pixels;
}

TEST(GlyphCache, AFullCacheStartsAgainAndDrawsTheSame) {
  FontLibrary fresh;
  if (!fresh.Get(Script::Latin, 40, false)) GTEST_SKIP() << "no Latin face installed";
  const std::vector<std::uint32_t> hello = Composed(fresh, "Hello, world", 40, 400, 80);
  std::size_t inked = 0;
  for (std::uint32_t p : hello) inked += (p >> 24) != 0;
  ASSERT_GT(inked, 200u);

  FontLibrary fonts;
  FontFace* face = fonts.Get(Script::Latin, 40, false);
  ASSERT_NE(face, nullptr);
  // More glyph boxes than the table holds, at one size and another.
  for (int size : {40, 41})
    for (unsigned g = 1; g <= GlyphCache::kMaxGlyphs / 2 + 50; ++g) {
      fonts.Open(fonts.FaceFor(Script::Latin, false), size);
      face->GlyphBox(g);
    }
  EXPECT_LT(fonts.glyphs().glyphs(), GlyphCache::kMaxGlyphs);
  EXPECT_EQ(Composed(fonts, "Hello, world", 40, 400, 80), hello);

  // Letters this large fill the block of pixels partway through the line: the line is
  // composed across the clearing, and the same again from what is left.
  constexpr std::string_view kLarge = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::vector<std::uint32_t> first = Composed(fonts, kLarge, 300, 12000, 420);
  const std::vector<std::uint32_t> again = Composed(fonts, kLarge, 300, 12000, 420);
  EXPECT_TRUE(first == again);
  FontLibrary other;
  EXPECT_TRUE(Composed(other, kLarge, 300, 12000, 420) == first);
  EXPECT_EQ(Composed(fonts, "Hello, world", 40, 400, 80), hello);
}

}  // namespace
}  // namespace slant
