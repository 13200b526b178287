// Backdrops and cameras: the tiled backdrop's recycle cycle, the climbing backdrop's
// wrap, the looping pair, and the three ways of following a target.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "stage/BackGround.h"
#include "stage/BackGroundScrolling.h"
#include "stage/BackgroundLoop.h"
#include "stage/CameraController.h"
#include "stage/CameraFollow.h"
#include "stage/FollowPlayer.h"

namespace slant::stage {
namespace {

// Three tiles one view high (10 units: a camera of size 5), stacked at local y 0, 10 and
// 20 under a backdrop at the origin, scrolling down 10 units per second.
class Tiles : public ::testing::Test {
 protected:
  // The builder runs inside t.Boot, so `bg` and `tiles` may be used only after this returns.
  // Without a camera the backdrop has no view height to measure against.
  void Boot(bool withCamera = true) {
    t.AddScene("Field", [this, withCamera](Scene& s) {
      if (withCamera) s.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 5.0f;
      Object& root = s.CreateObject("Backdrop");
      for (int i = 0; i < 3; ++i) {
        tiles[i] = &s.CreateObject("Tile", &root);
        tiles[i]->localPosition = {0, 10.0f * static_cast<float>(i), 0};
      }
      bg = &root.AddComponent<BackGround>();
      bg->speed = 10.0f;
      // startIndex names the topmost tile, at local y 20, and endIndex the lowest, at 0. The tiles
      // go into `sprites` in the same order as in `tiles`, so an index means the same tile in
      // both.
      bg->startIndex = 2;
      bg->endIndex = 0;
      for (Object* tile : tiles) bg->sprites.push_back(*tile);
    });
    t.Boot("Field");
  }
  std::pair<int, int> Indices() const { return {bg->startIndex, bg->endIndex}; }
  // Height relative to the backdrop. Scrolling moves the backdrop itself, so this changes only
  // when a tile is recycled.
  float Local(int i) const { return tiles[i]->localPosition.y; }

  TestRuntime t;
  BackGround* bg = nullptr;
  Object* tiles[3] = {};
};

TEST_F(Tiles, RecycleTheLowestTileToTheTopInTheCycleTwoZeroOneTwo) {
  Boot();
  // One unit per frame. Tile 0 sits exactly at -10 after ten frames: not yet lower.
  t.Step(10, 0.1f);
  EXPECT_EQ(Indices(), std::make_pair(2, 0));
  EXPECT_EQ(Local(0), 0.0f);
  // Frame 11 takes tile 0 to -11, below the limit of -10. It goes one tile height above the top
  // tile, 20 + 10 = 30, and becomes the start; tile 1 is now the lowest.
  t.Step(1, 0.1f);
  EXPECT_EQ(Indices(), std::make_pair(0, 1));
  EXPECT_EQ(Local(0), 30.0f);
  t.Step(10, 0.1f);
  EXPECT_EQ(Indices(), std::make_pair(1, 2));  // the old start index was 0: wraps to the last tile
  EXPECT_EQ(Local(1), 40.0f);
  // After 31 frames tile 2 is at 20 - 31 = -11 and goes above tile 1, to 40 + 10 = 50. Tile 0
  // keeps its 30, and the indices are back where they began.
  t.Step(10, 0.1f);
  EXPECT_EQ(Indices(), std::make_pair(2, 0));
  EXPECT_EQ(Local(2), 50.0f);
  EXPECT_EQ(Local(0), 30.0f);
}

// One frame of 5 seconds scrolls 50 units, leaving the tiles at -50, -40 and -30. Only tile 0 is
// recycled; the other two keep their local heights although they are out of view as well.
TEST_F(Tiles, MoveAtMostOneTileAFrame) {
  Boot();
  t.Step(1, 5.0f);  // every tile is below the view now
  EXPECT_EQ(Indices(), std::make_pair(0, 1));
  EXPECT_EQ(Local(1), 10.0f);
  EXPECT_EQ(Local(2), 20.0f);
}

// The error is expected from Boot alone, before the test steps any frame.
TEST_F(Tiles, WithoutACameraTheBackdropSaysSo) {
  Boot(false);
  EXPECT_TRUE(t.log.HasErrorContaining("missing reference main camera"));
}

// With three tiles the valid indices are 0 to 2. The bad one is set after Boot, so it has to be
// caught by the per-frame work and not at start-up.
TEST_F(Tiles, IndicesOutsideTheListAreReportedNotFollowed) {
  Boot();
  bg->endIndex = 3;
  t.Step(1, 0.1f);
  EXPECT_TRUE(t.log.HasErrorContaining("tile index 3 is outside the 3 tiles"));
}

class Climbing : public ::testing::Test {
 protected:
  void Boot(float speed, float cycle) {
    t.AddScene("Field", [=, this](Scene& s) {
      o = &s.CreateObject("Backdrop");
      o->localPosition = {1, 2, 4};
      o->AddComponent<BackGroundScrolling>(speed, cycle);
    });
    t.Boot("Field");
  }
  // Sets the clock directly and steps a frame of zero length, so the time the component sees is
  // exactly `seconds`.
  void At(double seconds) {
    Time::time = seconds;
    t.Step(1, 0.0f);
  }
  TestRuntime t;
  Object* o = nullptr;
};

// The cycle is a distance, not a time: 6 units at speed 3 last 2 seconds. At 1.5 s the climb is
// 4.5, giving 2 + 4.5 = 6.5; at 2 s it wraps to 0; at 2.5 s it is 7.5 - 6 = 1.5, giving 3.5. The
// depth goes from 4 to 0 once the backdrop is placed.
TEST_F(Climbing, ClimbsAtItsSpeedAndJumpsBackEachCycle) {
  Boot(3.0f, 6.0f);
  At(1.5);
  EXPECT_EQ(o->position(), (Vec3{1, 6.5f, 0}));
  At(2.0);
  EXPECT_EQ(o->position(), (Vec3{1, 2, 0}));
  At(2.5);
  EXPECT_EQ(o->position(), (Vec3{1, 3.5f, 0}));
  // With time stopped, thirty more frames must not move the backdrop.
  Time::timeScale = 0.0f;
  t.Step(30, 0.1f);
  EXPECT_EQ(o->position(), (Vec3{1, 3.5f, 0}));
}

// After one second the height is 22, the start of 2 plus 20, so a speed of 30 is cut to 20. The
// cycle of 100 is long enough that no wrap hides this.
TEST_F(Climbing, SpeedOutsideItsRangeIsBroughtIn) {
  Boot(30.0f, 100.0f);
  EXPECT_TRUE(t.log.HasErrorContaining("speed 30"));
  At(1.0);
  EXPECT_EQ(o->position().y, 22.0f);
}

// The depth of 4 is still there, which shows the position was not written at all: a normal climb
// sets it to 0.
TEST_F(Climbing, ACycleOfNoLengthIsReportedAndTheBackdropStays) {
  Boot(3.0f, 0.0f);
  At(1.0);
  EXPECT_TRUE(t.log.HasErrorContaining("posValue must be greater than 0"));
  EXPECT_EQ(o->position(), (Vec3{1, 2, 4}));
}

// `y` is the height the tile is put at, and `after` is its expected position one frame later.
struct LoopCase {
  float y;
  Vec3 after;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case in
// place of raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << "at y " << c.y; }

class Loop : public ::testing::TestWithParam<LoopCase> {};

// A collider 10 high on an object scaled by 2: the height is the collider's own.
TEST_P(Loop, SendsTheTileTwoHeightsDownOnceItHasRisenOne) {
  TestRuntime t;
  Object* o = nullptr;
  t.AddScene("Field", [&](Scene& s) {
    o = &s.CreateObject("Tile");
    // If the scale counted, the height would be 20 and neither 10 nor 12.5 would reach it.
    o->localScale = {2, 2, 1};
    o->AddComponent<BoxCollider2D>().size = {4, 10};
    o->AddComponent<BackgroundLoop>();
  });
  t.Boot("Field");
  // Moved only after Boot, so the component starts with the tile at the origin and meets the
  // tested height in the next frame.
  o->localPosition = {3, GetParam().y, 5};
  t.Step();
  EXPECT_EQ(o->position(), GetParam().after);
}

// Just under, exactly at and past one height. 9.9 stays put and keeps its depth of 5; 10 becomes
// 10 - 20 = -10 and 12.5 becomes -7.5, both with depth 0.
INSTANTIATE_TEST_SUITE_P(Table, Loop,
                         ::testing::Values(LoopCase{9.9f, {3, 9.9f, 5}}, LoopCase{10.0f, {3, -10.0f, 0}},
                                           LoopCase{12.5f, {3, -7.5f, 0}}));

// A follower at (3, 0, -10) and a target placed per case.
template <typename Follower>
Vec3 FollowOnce(Vec3 target, std::function<void(Follower&, Object&)> set) {
  // Each call has a runtime of its own, so a follower that remembers how far it has gone carries
  // nothing into the next case.
  TestRuntime t;
  Object* follower = nullptr;
  t.AddScene("Field", [&](Scene& s) {
    Object& goal = s.CreateObject("Target");
    goal.localPosition = target;
    follower = &s.CreateObject("Follower");
    follower->localPosition = {3, 0, -10};
    set(follower->AddComponent<Follower>(), goal);
  });
  t.Boot("Field");
  t.Step();
  return follower->position();
}

// x is 1 + 3 and y is 2 + 4, while z stays at -10: neither the target's depth nor the offset's is
// used.
TEST(Cameras, ControllerFollowsAtTheOffsetKeepingItsOwnDepth) {
  const Vec3 at = FollowOnce<CameraController>({1, 2, 5}, [](CameraController& c, Object& goal) {
    c.target = goal;
    c.offset = {3, 4, 7};
  });
  EXPECT_EQ(at, (Vec3{4, 6, -10}));
}

// Targets above, level with and below the camera: only the lower one moves it, and the target's x
// of 7 is never taken over.
TEST(Cameras, FollowGoesDownOnlyAndNeverSideways) {
  auto follow = [](Vec3 target) {
    return FollowOnce<CameraFollow>(target, [](CameraFollow& c, Object& goal) { c.target = goal; });
  };
  EXPECT_EQ(follow({7, 2, 1}), (Vec3{3, 0, -10}));
  EXPECT_EQ(follow({7, 0, 1}), (Vec3{3, 0, -10}));
  EXPECT_EQ(follow({7, -2, 1}), (Vec3{3, -2, -10}));
}

TEST(Cameras, FollowPlayerGoesUpOnlyAndNeverSideways) {
  auto follow = [](Vec3 target) {
    return FollowOnce<FollowPlayer>(target, [](FollowPlayer& c, Object& goal) { c.player = goal; });
  };
  EXPECT_EQ(follow({7, 0, 1}), (Vec3{3, 0, -10}));
  EXPECT_EQ(follow({7, -2, 1}), (Vec3{3, 0, -10}));
  EXPECT_EQ(follow({7, 2.5f, 1}), (Vec3{3, 2.5f, -10}));
}

// Needs two frames in one runtime, which FollowOnce does not give. The drop to -6 pulls the camera
// down, and the target's climb back to -1 must leave it there.
TEST(Cameras, FollowKeepsTheLowestPointReached) {
  TestRuntime t;
  Object* goal = nullptr;
  Object* cam = nullptr;
  t.AddScene("Field", [&](Scene& s) {
    goal = &s.CreateObject("Target");
    cam = &s.CreateObject("Camera");
    cam->AddComponent<CameraFollow>().target = *goal;
  });
  t.Boot("Field");
  goal->localPosition = {0, -6, 0};
  t.Step();
  goal->localPosition = {0, -1, 0};
  t.Step();
  EXPECT_EQ(cam->position().y, -6.0f);
}

}  // namespace
}  // namespace slant::stage
