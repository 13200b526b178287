// A camera that looks down on the ground plane: x across, z up the screen, height not
// shown; a sprite is drawn as its object's footprint and turns with its turn about y.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PrefStore.h"

namespace slant {
namespace {

class TopView : public ::testing::Test {
 protected:
  TopView() {
    auto r = std::make_unique<NullRenderer>(Vec2{1080, 1920});
    null = r.get();
    runtime.AddSystem<RenderSystem>(std::move(r));
  }
  void Render(SceneBuilder build) {
    runtime.RegisterScene("room", std::move(build));
    runtime.BootScene(0);
    runtime.Frame(1.0f / 60.0f);
  }
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime{platform, prefs};
  NullRenderer* null = nullptr;
};

TEST_F(TopView, GroundPointsLandWithZUpTheScreenAndHeightUnseen) {
  Render([](Scene& s) {
    Object& eye = s.CreateObject("Main Camera");
    eye.localPosition = {1, 30, 2};  // high above the point (1, 2) of the ground
    auto& cam = eye.AddComponent<Camera>();
    cam.view = CameraView::Top;
    cam.orthographicSize = 5;  // 192 pixels a unit on a 1920 high output
    Object& walker = s.CreateObject("walker");
    walker.localPosition = {2, 7, 4};  // one right of the eye, two ahead, seven up
    walker.localScale = {1, 9, 2};     // the height scale plays no part from above
    auto& sp = walker.AddComponent<Sprite>();
    sp.size = {1, 0.5f};
    walker.SetEulerAngles({0, 90, 0});  // facing +x: screen right
  });
  ASSERT_EQ(null->shapes.size(), 1u);
  const ShapeDraw& d = null->shapes[0];
  EXPECT_FLOAT_EQ(d.centre.x, 540 + 192);
  EXPECT_FLOAT_EQ(d.centre.y, 960 - 2 * 192);
  EXPECT_FLOAT_EQ(d.size.x, 192);
  EXPECT_FLOAT_EQ(d.size.y, 0.5f * 2 * 192);
  // A quarter turn clockwise on screen: its forward, once up the screen, points right.
  EXPECT_NEAR(d.rotation, -90, 1e-3);
}

TEST_F(TopView, TheFrontViewStillShowsXAndY) {
  Camera* cam = nullptr;
  Render([&](Scene& s) {
    Object& eye = s.CreateObject("Main Camera");
    cam = &eye.AddComponent<Camera>();
    cam->orthographicSize = 5;
  });
  EXPECT_EQ(cam->ViewPoint({3, 1, 4}), Vec2(3, 1));
  cam->view = CameraView::Top;
  EXPECT_EQ(cam->ViewPoint({3, 1, 4}), Vec2(3, 4));
  EXPECT_EQ(cam->WorldToScreen({0, 1}, {1080, 1920}), Vec2(540, 960 - 192));
}

}  // namespace
}  // namespace slant
