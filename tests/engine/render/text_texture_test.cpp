// The text cache's textures over a software renderer: a text that takes the place of
// another (a score's next value) takes its texture, a short text's texture has room for
// longer values, and a texture reserved for a text stays its own until it is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextCache.h"

namespace slant {
namespace {

class TextTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    cache = std::make_unique<TextCache>(renderer);
  }
  void TearDown() override {
    cache.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }

  static TextDraw Label(std::string_view text, Rect box, Color color = {255, 255, 255, 255}) {
    TextDraw d;
    d.text = text;
    d.pixelSize = 96;
    d.box = box;
    d.color = color;
    d.hAlign = HAlign::Centre;
    d.wrap = true;
    return d;
  }
  // The texture `d` is drawn from now.
  SDL_Texture* Drawn(const TextDraw& d) { return cache->Get(d).texture; }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<TextCache> cache;
};

TEST_F(TextTextures, AScoreKeepsOneTextureAsItChangesAndGrows) {
  const Rect box{0, 100, 540, 200};
  std::vector<std::string> values = {"9.8", "9.9", "10.0", "10.1", "99.9", "100.0"};
  SDL_Texture* first = nullptr;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Each value is drawn for a few frames, as a score that changes every few frames is.
    for (int frame = 0; frame < 3; ++frame) {
      SDL_Texture* t = Drawn(Label(values[i], box));
      ASSERT_NE(t, nullptr) << values[i];
      if (!first) first = t;
      EXPECT_EQ(t, first) << values[i] << ": a changing text keeps the texture it started with";
      cache->EndFrame();
    }
  }
  EXPECT_EQ(cache->textureCount(), 1);
  // The value it replaced gave its texture up: drawn again, it is rasterised anew.
  const int rastered = cache->rasterCount();
  EXPECT_NE(Drawn(Label("99.9", box)), nullptr);
  EXPECT_EQ(cache->rasterCount(), rastered + 1);
}

TEST_F(TextTextures, OnlyATextInTheSameStyleAndBoxSizeTakesAnothersTexture) {
  const Rect box{0, 100, 540, 200};
  struct Case {
    const char* what;
    TextDraw next;
    bool takes;
  };
  const std::vector<Case> cases = {
      {"the same box", Label("2", box), true},
      {"a box of the same size elsewhere", Label("2", {0, 500, 540, 200}), true},
      {"a box of another size", Label("2", {0, 100, 400, 200}), false},
      {"another colour", Label("2", box, {255, 0, 0, 255}), false},
  };
  for (const Case& c : cases) {
    // A fresh cache and renderer for each case (the fixture's own are let go first).
    TearDown();
    SetUp();
    SDL_Texture* old = Drawn(Label("1", box));
    cache->EndFrame();
    EXPECT_EQ(Drawn(c.next) == old, c.takes) << c.what;
  }
}

TEST_F(TextTextures, ATextStillDrawnKeepsItsTexture) {
  // Two labels alike, side by side, both drawn every frame: when one changes it does not
  // take the other's texture, once that one has been drawn in this frame.
  const Rect left{0, 100, 270, 200}, right{270, 100, 270, 200};
  SDL_Texture* a = Drawn(Label("1", left));
  SDL_Texture* b = Drawn(Label("5", right));
  cache->EndFrame();
  EXPECT_EQ(Drawn(Label("5", right)), b);
  EXPECT_NE(Drawn(Label("2", left)), b);
  EXPECT_EQ(Drawn(Label("5", right)), b);
  (void)a;
}

TEST_F(TextTextures, AReservedTextureWaitsForItsText) {
  const TextDraw advert = Label("Test Ad", {0, 800, 540, 120});
  cache->Reserve(advert);
  SDL_Texture* reserved = cache->Measure(advert).texture;
  ASSERT_NE(reserved, nullptr);
  // Texts that come and go meanwhile, in other boxes, look for textures of their own.
  for (int frame = 0; frame < 20; ++frame) {
    const std::string value = std::to_string(frame);
    EXPECT_NE(Drawn(Label(value, {0, 100, 540, 200})), reserved);
    EXPECT_NE(Drawn(Label("x" + value, {0, 300 + 20.0f * static_cast<float>(frame), 300, 120})), reserved);
    cache->EndFrame();
  }
  // Made ready ahead (not drawn), then drawn: the texture reserved for it all along.
  EXPECT_EQ(cache->Get(advert, false).texture, reserved);
  cache->EndFrame();
  EXPECT_EQ(Drawn(advert), reserved);
}

TEST_F(TextTextures, ATextPreparedAheadTakesNoOthersTexture) {
  // Names made ready one a frame for a list about to open, in boxes alike: each keeps its
  // own texture, so the list opens with every name ready.
  std::vector<SDL_Texture*> textures;
  for (const char* name : {"English", "Deutsch", "Français", "Español"}) {
    textures.push_back(cache->Get(Label(name, {0, 100, 540, 120}), false).texture);
    cache->EndFrame();
  }
  for (std::size_t i = 0; i < textures.size(); ++i)
    for (std::size_t k = i + 1; k < textures.size(); ++k) EXPECT_NE(textures[i], textures[k]);
  EXPECT_EQ(cache->textureCount(), 4);
}

}  // namespace
}  // namespace slant
