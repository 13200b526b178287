// The render system over the headless renderer: which sprites are drawn, in which order,
// and where the main camera puts them; the canvas letterboxing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

// Drives the render system through whole runtime frames and checks the shape list a headless
// renderer recorded, so no window or pixels are needed. A test builds a scene, lets a frame run,
// then reads the recorded shapes, the clear colour and the number of presented frames. The red
// channel of a sprite's colour serves as its identity in that list. The field tests extend the
// same fixture: they work out the expected shapes from the objects' public transforms just before
// a frame and compare them with what that frame drew. Canvas mapping and text measuring are
// checked on their own, without a scene.
class RenderSystemTest : public ::testing::Test {
 protected:
  RenderSystemTest() {
    auto r = std::make_unique<NullRenderer>(Vec2{1080, 1920});
    // The runtime takes ownership of the renderer in the next statement, so the raw pointer has to
    // be taken before the move. It is good for as long as the runtime lives.
    null = r.get();
    render = &runtime.AddSystem<RenderSystem>(std::move(r));
  }

  // Builds the scene and renders one frame.
  void Render(SceneBuilder build) {
    runtime.RegisterScene("test", std::move(build));
    // Index 0 is the scene registered just above. Tests that need a further frame call
    // runtime.Frame themselves and keep the same scene, so pointers captured while building it can
    // still be used.
    runtime.BootScene(0);
    runtime.Frame(1.0f / 60.0f);
  }

  // At the default size of 5 the view is 10 units high, which on the 1920-pixel output makes 192
  // pixels a unit; the expected numbers in the tests below rest on that.
  static Camera& AddCamera(Scene& s, Vec3 at = {0, 0, -10}, float size = 5) {
    Object& o = s.CreateObject("Main Camera");
    o.localPosition = at;
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    c.backgroundColor = {10, 20, 30, 255};
    return c;
  }
  // Give each sprite of a scene its own red value, since DrawnReds tells them apart by nothing
  // else.
  static Sprite& AddSprite(Scene& s, const std::string& name, Vec3 at, Color color, int order = 0) {
    Object& o = s.CreateObject(name);
    o.localPosition = at;
    Sprite& sp = o.AddComponent<Sprite>();
    sp.color = color;
    sp.sortingOrder = order;
    return sp;
  }
  // The list holds the last frame's shapes in drawing order, not a running total: a second frame
  // in the same test starts it afresh.
  std::vector<std::uint8_t> DrawnReds() const {
    std::vector<std::uint8_t> reds;
    for (const auto& s : null->shapes) reds.push_back(s.color.r);
    return reds;
  }

  FakePlatform platform;
  PrefStore prefs;
  // Declared after the platform and the preferences because it is constructed from them; members
  // are destroyed in reverse order, so it also goes before they do.
  Runtime runtime{platform, prefs};
  NullRenderer* null = nullptr;
  RenderSystem* render = nullptr;
};

TEST_F(RenderSystemTest, CameraPutsWorldOriginAtTheCentreAndViewHeightIsTwiceItsSize) {
  Render([](Scene& s) {
    AddCamera(s, {0, 0, -10}, 5);
    AddSprite(s, "origin", {0, 0, 0}, {1, 0, 0, 255});
    AddSprite(s, "top edge", {0, 5, 0}, {2, 0, 0, 255});
    AddSprite(s, "right", {2.5f, -1, 0}, {3, 0, 0, 255});
  });
  EXPECT_EQ(null->clearColor, (Color{10, 20, 30, 255}));
  ASSERT_EQ(null->shapes.size(), 3u);
  EXPECT_EQ(null->shapes[0].centre, (Vec2{540, 960}));
  EXPECT_EQ(null->shapes[0].size, (Vec2{192, 192}));  // 1920 pixels for 10 world units
  // World y points up and screen y down: 960 - 5 × 192 = 0. Half of this sprite lies above the
  // output, yet it is still drawn.
  EXPECT_EQ(null->shapes[1].centre, (Vec2{540, 0}));
  EXPECT_EQ(null->shapes[2].centre, (Vec2{540 + 2.5f * 192, 960 + 192}));
  EXPECT_EQ(null->presentedFrames, 1);
}

TEST_F(RenderSystemTest, ViewFollowsTheCameraObject) {
  Camera* cam = nullptr;
  Render([&](Scene& s) {
    cam = &AddCamera(s, {3, 10, -10}, 2);
    AddSprite(s, "at camera", {3, 10, 0}, {1, 0, 0, 255});
    AddSprite(s, "below", {3, 9, 0}, {2, 0, 0, 255});
  });
  ASSERT_EQ(null->shapes.size(), 2u);
  EXPECT_EQ(null->shapes[0].centre, (Vec2{540, 960}));
  EXPECT_EQ(null->shapes[1].centre, (Vec2{540, 960 + 480}));  // 1920 / 4 pixels per unit
  const Vec2 out{1080, 1920};
  // The point goes to pixel (1260, 1800) and back. These values are exact in binary floating
  // point, so the round trip can be compared without a tolerance.
  EXPECT_EQ(cam->ScreenToWorld(cam->WorldToScreen({4.5f, 8.25f}, out), out), (Vec2{4.5f, 8.25f}));
  // Half the height is the camera's size, 2; half the width follows from the output's shape, 2 ×
  // 1080 / 1920 = 1.125.
  EXPECT_EQ(cam->ViewHalfExtents(out), (Vec2{1.125f, 2}));
}

TEST_F(RenderSystemTest, SortingOrderThenCreationOrder) {
  Render([](Scene& s) {
    AddCamera(s);
    AddSprite(s, "a", {}, {1, 0, 0, 255}, 2);
    AddSprite(s, "b", {}, {2, 0, 0, 255}, -1);
    AddSprite(s, "c", {}, {3, 0, 0, 255}, 2);
    AddSprite(s, "d", {}, {4, 0, 0, 255}, 0);
    AddSprite(s, "e", {}, {5, 0, 0, 255}, -1);
  });
  // Order -1 gives b and e, 0 gives d, 2 gives a and c; within an order the sprite created first
  // is drawn first.
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{2, 5, 4, 1, 3}));
}

TEST_F(RenderSystemTest, DisabledSpritesAndInactiveObjectsAreNotDrawn) {
  Sprite* hidden = nullptr;
  Object* parent = nullptr;
  Render([&](Scene& s) {
    AddCamera(s);
    hidden = &AddSprite(s, "switched off", {}, {1, 0, 0, 255});
    hidden->enabled = false;
    parent = &s.CreateObject("panel");
    parent->SetActive(false);
    Sprite& child = AddSprite(s, "in panel", {}, {2, 0, 0, 255});
    // The child is active itself; it stays undrawn because its parent is inactive, which shows
    // that the whole chain of parents counts.
    child.gameObject().SetParent(parent);
    AddSprite(s, "shown", {}, {3, 0, 0, 255});
  });
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{3}));
  hidden->enabled = true;
  parent->SetActive(true);
  runtime.Frame(1.0f / 60.0f);
  // Sprites that come back take their place by creation order, not by when they were switched on.
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(RenderSystemTest, SpriteTakesRotationScaleAndShapeFromItsObject) {
  Render([](Scene& s) {
    AddCamera(s);
    Object& parent = s.CreateObject("holder");
    parent.localScale = {2, 3, 1};
    parent.localRotation = 30;
    Sprite& sp = AddSprite(s, "ring", {}, {9, 8, 7, 128});
    sp.gameObject().SetParent(&parent);
    sp.gameObject().localRotation = 15;
    sp.shape = ShapeKind::Ring;
    sp.size = {0.5f, 1};
    sp.thickness = 0.25f;
  });
  ASSERT_EQ(null->shapes.size(), 1u);
  const ShapeDraw& d = null->shapes[0];
  EXPECT_EQ(d.kind, ShapeKind::Ring);
  // Rotations add up along the parents, 30 + 15. The parent's scale applies along the sprite's own
  // axes although the sprite is turned against it, giving 192 × 576 pixels.
  EXPECT_FLOAT_EQ(d.rotation, 45);
  EXPECT_FLOAT_EQ(d.size.x, 0.5f * 2 * 192);
  EXPECT_FLOAT_EQ(d.size.y, 1 * 3 * 192);
  EXPECT_FLOAT_EQ(d.thickness, 0.25f * 2 * 192);  // the smaller scale
  EXPECT_EQ(d.color, (Color{9, 8, 7, 128}));
}

TEST_F(RenderSystemTest, ShapesOutsideTheViewAreNotSent) {
  Render([](Scene& s) {
    AddCamera(s);
    AddSprite(s, "far above", {0, 20, 0}, {1, 0, 0, 255});
    // The centre lies at 960 - 5.4 × 192 = -76.8, above the output, but the sprite reaches 96
    // pixels down from there, so 19.2 pixels of it show. Culling by the centre alone would lose
    // it.
    AddSprite(s, "half in", {0, 5.4f, 0}, {2, 0, 0, 255});
  });
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{2}));
}

TEST_F(RenderSystemTest, FirstActiveEnabledCameraIsMain) {
  Camera *off = nullptr, *second = nullptr;
  Render([&](Scene& s) {
    off = &AddCamera(s, {0, 0, 0}, 1);
    off->enabled = false;
    second = &AddCamera(s, {0, 0, 0}, 2);
    AddCamera(s, {0, 0, 0}, 3);
  });
  EXPECT_EQ(Camera::main(runtime), second);
  // The main camera is looked up at each call, so switching one off takes effect at once, without
  // a frame in between.
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(runtime)->orthographicSize, 3);
}

TEST_F(RenderSystemTest, WithoutCameraOnlyOverlaysAreDrawnOnBlack) {
  std::vector<std::string> calls;
  render->AddOverlayPass([&](Renderer& r) {
    calls.push_back("ui:" + std::to_string(r.outputSize().x));
    r.FillShape(ShapeDraw::RectIn({0, 0, 10, 10}, {7, 0, 0, 255}));
  });
  // The returned number is the handle for taking this one pass out again.
  const int banner = render->AddOverlayPass([&](Renderer&) { calls.push_back("banner"); });
  Render([](Scene& s) { AddSprite(s, "no camera to see me", {}, {1, 0, 0, 255}); });
  EXPECT_EQ(null->clearColor, (Color{0, 0, 0, 255}));
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{7}));
  EXPECT_EQ(calls, (std::vector<std::string>{"ui:1080.000000", "banner"}));
  render->RemoveOverlayPass(banner);
  runtime.Frame(1.0f / 60.0f);
  // Two calls from the first frame and one from the second, where the ui pass runs alone.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorld) {
  render->AddOverlayPass([](Renderer& r) { r.FillShape(ShapeDraw::RectIn({0, 0, 1, 1}, {9, 0, 0, 255})); });
  Render([](Scene& s) {
    AddCamera(s);
    // Even a very high sorting order ranks sprites among themselves and does not lift one above an
    // overlay.
    AddSprite(s, "world", {}, {1, 0, 0, 255}, 1000);
  });
  EXPECT_EQ(DrawnReds(), (std::vector<std::uint8_t>{1, 9}));
}

// A field of platforms (a slab and the grass on it, as the bounce scene lays them) in and far
// out of view, changed step by step the ways play and tests change them: each frame draws
// exactly the shapes the objects' general transform calls give, for every active, enabled
// sprite whose shape reaches the output, in drawing order.
class FieldDrawing : public RenderSystemTest {
 protected:
  // Must equal the output size the fixture gives its renderer, or the expected positions and
  // culling would be worked out for another screen.
  static constexpr Vec2 kOut{1080, 1920};

  Object& AddPlatform(Vec3 at) {
    Object& slab = runtime.CreateObject("Platform");
    slab.localPosition = at;
    Sprite& look = slab.AddComponent<Sprite>();
    look.shape = ShapeKind::RoundedRect;
    look.size = {1.3f, 0.26f};
    // Slab and grass share the platform's index as red, and green tells them apart (1 or 2). The
    // remainder keeps the index within a byte; with fewer than 251 platforms each value is unique.
    look.color = {static_cast<std::uint8_t>(platforms.size() % 251), 1, 0, 255};
    look.sortingOrder = 10;
    Object& grass = runtime.CreateObject("Grass", &slab);
    grass.localPosition = {0, 0.05f, 0};
    Sprite& top = grass.AddComponent<Sprite>();
    top.shape = ShapeKind::RoundedRect;
    top.size = {1.24f, 0.14f};
    top.color = {static_cast<std::uint8_t>(platforms.size() % 251), 2, 0, 255};
    top.sortingOrder = 11;
    platforms.push_back(&slab);
    return slab;
  }

  // What the next frame must draw, from position(), rotation() and lossyScale().
  std::vector<ShapeDraw> Expected() {
    Camera* camera = Camera::main(runtime);
    const float ppu = camera->PixelsPerUnit(kOut);
    std::vector<std::pair<int, ShapeDraw>> drawn;
    // The stable sort below relies on this list's order for sprites with equal sorting order.
    for (Component* c : runtime.ComponentsOfKind(ComponentKind::Sprite)) {
      const auto& sp = static_cast<const Sprite&>(*c);
      const Object& o = sp.gameObject();
      // What is destroyed in the frame goes at its end, before it is drawn.
      if (!sp.enabled || !o.activeInHierarchy() || o.destroyPending()) continue;
      ShapeDraw d;
      d.kind = sp.shape;
      d.centre = camera->WorldToScreen(o.position().xy(), kOut);
      const Vec3 scale = o.lossyScale();
      d.size = {sp.size.x * scale.x * ppu, sp.size.y * scale.y * ppu};
      // Half the diagonal is the radius of a circle around the shape, so the test holds at any
      // rotation. It can keep a shape that lies just outside: a 156 × 31.2 pixel slab counts as
      // reaching about 79.5 pixels every way.
      const float reach = 0.5f * std::hypot(d.size.x, d.size.y);
      if (d.centre.x + reach < 0 || d.centre.x - reach > kOut.x || d.centre.y + reach < 0 ||
          d.centre.y - reach > kOut.y)
        continue;
      d.rotation = o.rotation();
      d.color = sp.color;
      drawn.emplace_back(sp.sortingOrder, d);
    }
    // All slabs (10) come before all grass (11), and a stable sort is needed to keep the component
    // order within each group.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShapeDraw> out;
    for (auto& [order, d] : drawn) out.push_back(d);
    return out;
  }

  void ExpectFrameAsExpected(const std::string& step) {
    // Worked out before the frame runs, from the state the step has just left; the frame's result
    // is then compared exactly, with no tolerance for floats.
    const std::vector<ShapeDraw> want = Expected();
    runtime.Frame(1.0f / 60.0f);
    ASSERT_EQ(null->shapes.size(), want.size()) << step;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const ShapeDraw& got = null->shapes[i];
      EXPECT_EQ(got.kind, want[i].kind) << step << ", shape " << i;
      EXPECT_EQ(got.centre, want[i].centre) << step << ", shape " << i;
      EXPECT_EQ(got.size, want[i].size) << step << ", shape " << i;
      EXPECT_EQ(got.rotation, want[i].rotation) << step << ", shape " << i;
      EXPECT_EQ(got.color, want[i].color) << step << ", shape " << i;
    }
  }

  // The runtime owns the objects. Steps address them by index, so entries of destroyed platforms
  // stay in place, and a later step must not use those again.
  std::vector<Object*> platforms;
};

TEST_F(FieldDrawing, EveryStepDrawsWhatTheObjectsSay) {
  // Size 8 shows y from -8 to 8 and x from -4.5 to 4.5, at 120 pixels a unit. Platform i lies at y
  // = -40 + 0.67 i, so roughly numbers 48 to 71 have their centres in view.
  runtime.RegisterScene("field", [](Scene& s) { AddCamera(s, {0, 0, -10}, 8); });
  runtime.BootScene(0);
  // Rows from far below the view to far above it, some across its edges.
  for (int i = 0; i < 120; ++i)
    AddPlatform({-4.2f + 0.7f * static_cast<float>(i % 13), -40.0f + 0.67f * static_cast<float>(i), 0});
  ExpectFrameAsExpected("the field as laid");

  // The steps build on each other: each changes the field the earlier ones left, so reordering
  // them or reusing a platform number changes what is tested.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"a far platform moved into view through its fields",
       [&] {
         platforms[3]->localPosition = {1.1f, 2.3f, 0};
       }},
      {"one in view moved far off through SetPosition",
       [&] {
         platforms[60]->SetPosition({0.5f, 300, 0});
       }},
      {"one moved to straddle the top edge",
       [&] {
         // The slab then spans y 7.82 to 8.08 across the edge at 8.
         platforms[5]->localPosition = {0, 7.95f, 0};
       }},
      {"one in view hidden", [&] { platforms[61]->SetActive(false); }},
      {"its grass shown alone stays hidden with it", [&] { platforms[61]->children()[0]->SetActive(true); }},
      {"the hidden one shown again", [&] { platforms[61]->SetActive(true); }},
      {"the grass of one in view hidden", [&] { platforms[62]->children()[0]->SetActive(false); }},
      {"a sprite switched off", [&] { platforms[63]->GetComponent<Sprite>()->enabled = false; }},
      {"one in view turned", [&] { platforms[64]->localRotation = 35; }},
      {"one in view scaled",
       [&] {
         platforms[65]->localScale = {2, 0.5f, 1};
       }},
      {"a far one grown to reach into view",
       [&] {
         // This platform lies at y = 27. Its slab becomes 52 units high and reaches down to y = 1,
         // while its grass, lifted to y = 37, still ends above the view.
         platforms[100]->localScale = {1, 200, 1};
       }},
      {"a grass tilted about x", [&] { platforms[66]->children()[0]->localEulerAngles.x = 40; }},
      {"a platform tilted about y", [&] { platforms[67]->localEulerAngles.y = 30; }},
      {"a grass moved onto another platform", [&] { platforms[68]->children()[0]->SetParent(platforms[69]); }},
      {"a platform hung under another", [&] { platforms[70]->SetParent(platforms[71]); }},
      {"one in view destroyed", [&] { runtime.Destroy(*platforms[72]); }},
      {"a far one destroyed", [&] { runtime.Destroy(*platforms[10]); }},
      {"one made in view",
       [&] {
         AddPlatform({-1, -1, 0});
       }},
      {"one made far off",
       [&] {
         AddPlatform({0, -500, 0});
       }},
      {"a grass's size changed",
       [&] {
         // Its centre is at y = 8.96, out of view. At 3 × 3 units its reach grows to about 2.12,
         // which brings it down to 6.84 and into the drawing.
         platforms[73]->children()[0]->GetComponent<Sprite>()->size = {3, 3};
       }},
      {"the camera moved up the field", [&] { Camera::main(runtime)->transform().localPosition.y += 11; }},
      {"nothing changed", [] {}},
  };
  for (const auto& [name, change] : steps) {
    change();
    ExpectFrameAsExpected(name);
    // A failed ASSERT leaves only the helper it stands in, so the loop has to stop itself;
    // otherwise the later steps would repeat the same mismatch.
    if (HasFatalFailure()) return;
  }
}

TEST(RenderSystemWithoutRenderer, DrawsNothingAndSaysSo) {
  // Created first so that it also catches what is logged while the system is being added.
  LogCapture log;
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  RenderSystem& rs = runtime.AddSystem<RenderSystem>(nullptr);
  int passes = 0;
  rs.AddOverlayPass([&](Renderer&) { ++passes; });
  runtime.RegisterScene("scene", [](Scene& s) { s.CreateObject("camera").AddComponent<Camera>(); });
  runtime.BootScene(0);
  runtime.Frame(1.0f / 60.0f);
  // Overlay passes still run without a renderer, and the pass is handed a Renderer it can call.
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(CanvasMapping, FitsTheReferenceCanvasWithBars) {
  struct Case {
    Vec2 output;
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {{1080, 1920}, 1, {0, 0}},              // the reference size
      {{540, 960}, 0.5f, {0, 0}},             // same shape, smaller
      {{1080, 1080}, 0.5625f, {236.25f, 0}},  // wider: bars left and right
      {{1080, 2400}, 1, {0, 240}},            // taller: bars above and below
      {{1920, 1080}, 0.5625f, {656.25f, 0}},
  };
  for (const Case& c : cases) {
    // The scale is the smaller of width / 1080 and height / 1920, and the rest is split evenly.
    // For 1080 × 1080 that is 0.5625, a canvas 607.5 wide and (1080 - 607.5) / 2 = 236.25 on
    // either side.
    const CanvasMapping m = CanvasMapping::ForOutput(c.output);
    EXPECT_FLOAT_EQ(m.scale, c.scale) << c.output.x << "x" << c.output.y;
    EXPECT_FLOAT_EQ(m.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(m.offset.y, c.offset.y);
    // The canvas corners land on the output's centred box, and back again.
    const Vec2 far = m.CanvasToOutput(Vec2{1080, 1920});
    EXPECT_FLOAT_EQ(far.x, c.output.x - c.offset.x);
    EXPECT_FLOAT_EQ(far.y, c.output.y - c.offset.y);
    const Vec2 back = m.OutputToCanvas(m.CanvasToOutput(Vec2{123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
  }
  // The size ratio would give scale 0, which could not be mapped back.
  EXPECT_EQ(CanvasMapping::ForOutput({0, 0}).scale, 1);  // a minimised window maps nothing away
}

TEST(NullRenderer, MeasuresWithAFixedPitchAndWraps) {
  NullRenderer r;
  TextDraw t;
  t.pixelSize = 20;
  t.text = "ab cd";
  EXPECT_EQ(r.MeasureText(t), (Vec2{50, 24}));
  t.wrap = true;
  t.box = {0, 0, 35, 100};
  // Three characters fit into 35, so the text breaks at the space into two lines of two
  // characters.
  EXPECT_EQ(r.MeasureText(t), (Vec2{20, 48}));  // the space at the break is not part of the line
  t.text = "one\ntwo";
  t.wrap = false;
  // A line break in the string counts even with wrapping off, and the width is that of the longest
  // line.
  EXPECT_EQ(r.MeasureText(t), (Vec2{30, 48}));
  t.text = "";
  // Empty text has no height either, not that of one line.
  EXPECT_EQ(r.MeasureText(t), (Vec2{0, 0}));
}

}  // namespace
}  // namespace slant
