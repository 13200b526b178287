// A steady frame (the same sprites and texts as the frame before) rendered by the SDL
// renderer does not touch the heap: shapes reuse their vertex buffers and texts come
// from the cache. This test program counts every global allocation while asked to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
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
#include "engine/testing/AllocationCounter.h"

namespace slant {
namespace {

TEST(SteadyFrame, RenderingTheSameFrameAgainDoesNotAllocate) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  RenderSystem& rs = runtime.AddSystem<RenderSystem>(SdlRenderer::CreateOffscreen(270, 480));
  const std::vector<std::string> texts = {
      "Score",     "12",    "Best",  "340",    "최고 점수",
      "النتيجة 7", "คะแนน", "Пауза", "ゲーム", "Tap left and right to steer, avoid every hazard"};
  rs.AddOverlayPass([&](Renderer& r) {
    float y = 10;
    for (const std::string& t : texts) {
      TextDraw d;
      d.text = t;
      d.pixelSize = 18;
      d.box = {10, y, 250, 40};
      d.wrap = true;
      d.hAlign = HAlign::Centre;
      r.MeasureText(d);
      r.DrawText(d);
      y += 45;
    }
  });
  runtime.RegisterScene("scene", [](Scene& s) {
    s.CreateObject("camera").AddComponent<Camera>();
    const ShapeKind kinds[] = {ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Circle,
                               ShapeKind::Ring, ShapeKind::Star,        ShapeKind::Triangle};
    for (int i = 0; i < 30; ++i) {
      Object& o = s.CreateObject("shape" + std::to_string(i));
      o.localPosition = {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 3, 0};
      o.localRotation = 12.0f * i;
      Sprite& sp = o.AddComponent<Sprite>();
      sp.shape = kinds[i % 6];
      sp.sortingOrder = i % 3;
      sp.color = {static_cast<std::uint8_t>(i * 8), 120, 200, 200};
    }
  });
  runtime.BootScene(0);
  for (int i = 0; i < 3; ++i) rs.OnRender(runtime);

  testing::AllocationWindow window;
  for (int i = 0; i < 5; ++i) rs.OnRender(runtime);
  EXPECT_EQ(window.count(), 0);
}

// A score that changes every frame: each new value is laid out and rasterised, yet once
// the cache has settled the frame takes nothing from the heap through the game's code:
// the entry, its lines and pieces, the composing buffer and the texture of a value let
// go of serve the next one. (FreeType and HarfBuzz allocate through malloc, which this
// program does not count; tests/alloc counts every allocation of the real game.)
TEST(ScoreText, ANewScoreEveryFrameAllocatesNothingOnceSettled) {
  auto r = SdlRenderer::CreateOffscreen(540, 960);
  ASSERT_NE(r, nullptr);
  std::string score;
  int value = 1000;
  const auto frame = [&] {
    score = std::to_string(++value);  // four digits: fits the string's own storage
    TextDraw t;
    t.text = score;
    t.pixelSize = 96;
    t.box = {0, 100, 540, 200};
    t.hAlign = HAlign::Centre;
    t.vAlign = VAlign::Middle;
    t.wrap = true;
    t.color = {255, 255, 255, 255};
    r->MeasureText(t);
    r->DrawText(t);
    TextDraw best = t;
    best.text = "Best 1280";
    best.box.y = 400;
    r->DrawText(best);
    r->Present();
  };
  for (int i = 0; i < 400; ++i) frame();
  const int rastered = r->textRasterCount();
  testing::AllocationWindow window;
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(window.count(), 0);
  EXPECT_EQ(r->textRasterCount(), rastered + 100);  // every frame drew a new value
  EXPECT_LE(r->cachedTextBytes(), SdlRenderer::textByteBound());
}

// What the first frame makes ahead for later frames (a card's text, reserved and made
// ready) is made as the frame is shown, from the text as it was asked for even if the
// caller's string has changed since; drawing it later takes nothing from the heap.
TEST(FirstFrame, WhatItMakesAheadIsMadeAsItIsShown) {
  auto r = SdlRenderer::CreateOffscreen(540, 960);
  ASSERT_NE(r, nullptr);
  const std::string words = "ゲームオーバー 1280";
  TextDraw card;
  card.pixelSize = 64;
  card.box = {0, 300, 540, 200};
  card.hAlign = HAlign::Centre;
  card.wrap = true;
  card.color = {255, 255, 255, 255};
  std::string asked = words;
  card.text = asked;
  const int before = r->textRasterCount();
  r->ReserveText(card);
  r->PrepareText(card);
  EXPECT_EQ(r->textRasterCount(), before) << "made while the frame's own texts are drawn";
  asked.assign(asked.size(), 'x');  // the caller's storage, reused before the frame is shown
  r->Present();
  EXPECT_EQ(r->textRasterCount(), before + 1);
  card.text = words;
  testing::AllocationWindow window;
  r->DrawText(card);
  r->Present();
  EXPECT_EQ(window.count(), 0);
  EXPECT_EQ(r->textRasterCount(), before + 1) << "drawn from what the first frame made";
}

// Faces readied ahead on a thread are taken in by the first lookup of one of them without
// the game's code taking anything from the heap (room for them was made as the thread
// started), and the lookups after it find them as they are.
TEST(FacesAhead, TakingThemInAllocatesNothing) {
  FontLibrary fonts;
  for (const char* name : {"العربية", "ไทย", "हिन्दी", "한국어", "日本語", "Ελληνικά"}) fonts.WantFacesAhead(name, true);
  fonts.StartFacesAhead();
  // (The thread's own allocations count too: its end is waited for first.)
  while (!fonts.FacesAheadDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  testing::AllocationWindow window;
  const int thai = fonts.FaceFor(Script::Thai, true);
  for (const Script s : {Script::Arabic, Script::Devanagari, Script::Hangul, Script::Han}) fonts.FaceFor(s, true);
  EXPECT_EQ(window.count(), 0);
  EXPECT_GE(thai, 0);
}

}  // namespace
}  // namespace slant
