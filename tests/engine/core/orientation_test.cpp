// Object orientation in three dimensions: angles about x, y and z, the axes they give, and
// the 2D turn about z that the flat scenes use.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"

namespace slant {
namespace {

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
  EXPECT_NEAR(got.z, want.z, 1e-4) << "z";
}

class Orientation : public ::testing::Test {
 protected:
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};
};

struct AxesCase {
  const char* name;
  Vec3 angles;
  Vec3 forward, right, up;
};

class Axes : public Orientation, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(Axes, FollowTheAngles) {
  Object& o = rt.CreateObject("o");
  o.SetEulerAngles(GetParam().angles);
  ExpectNear(o.forward(), GetParam().forward);
  ExpectNear(o.right(), GetParam().right);
  ExpectNear(o.up(), GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(Turns, Axes,
                         ::testing::Values(AxesCase{"none", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           AxesCase{"y90", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                           AxesCase{"yMinus90", {0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                           AxesCase{"y180", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                           AxesCase{"z90", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                                           AxesCase{"x90", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                           // z is applied before x and y: the object first turns in its plane,
                                           // then tips forward, then swings round.
                                           AxesCase{"z90ThenY90", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Orientation, WalkingForwardAfterAQuarterTurnAboutYGoesAlongX) {
  Object& walker = rt.CreateObject("walker");
  walker.localPosition = {1, 0, 2};
  walker.SetEulerAngles({0, 90, 0});
  walker.Translate({0, 0, 5});
  ExpectNear(walker.position(), {6, 0, 2});
  ExpectNear(walker.eulerAngles(), {0, 90, 0});
  EXPECT_EQ(walker.rotation(), 0.0f);  // no turn about z
}

TEST_F(Orientation, TurnsAboutZAddUpAsIn2D) {
  Object& parent = rt.CreateObject("parent");
  Object& child = rt.CreateObject("child", &parent);
  parent.localRotation = 30;
  child.localRotation = 15;
  EXPECT_EQ(child.rotation(), 45.0f);
  EXPECT_EQ(child.localEulerAngles, Vec3(0, 0, 15));
  EXPECT_EQ(child.eulerAngles(), Vec3(0, 0, 45));
  child.SetRotation(100);
  EXPECT_EQ(child.localRotation, 70.0f);
  child.SetEulerAngles({0, 0, 50});
  EXPECT_EQ(child.localRotation, 20.0f);
  ExpectNear(child.right(), {0.6427876f, 0.7660444f, 0});  // 50 degrees counter-clockwise
}

TEST_F(Orientation, AChildOfATurnedParentTurnsAndSitsWithIt) {
  Object& parent = rt.CreateObject("parent");
  Object& child = rt.CreateObject("child", &parent);
  parent.localPosition = {10, 0, 0};
  parent.SetEulerAngles({0, 90, 0});
  child.localPosition = {0, 0, 2};  // two units ahead of the parent
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.eulerAngles(), {0, 90, 0});

  child.SetEulerAngles({0, 0, 0});  // the world orientation, whatever the parent's
  ExpectNear(child.localEulerAngles, {0, -90, 0});
  ExpectNear(child.forward(), {0, 0, 1});
  child.SetPosition({10, 0, -3});
  ExpectNear(child.localPosition, {3, 0, 0});
  ExpectNear(child.position(), {10, 0, -3});
}

TEST_F(Orientation, SettingTheTurnAboutZKeepsTheTilt) {
  Object& o = rt.CreateObject("o");
  o.SetEulerAngles({0, 90, 0});
  o.SetRotation(30);
  ExpectNear(o.eulerAngles(), {0, 90, 30});
}

// The pose the frame's walks read (position, turn about z and scale at once) is the one the
// three separate calls give, bit for bit, for a root, a child, a grandchild, and chains
// turned about x or y anywhere.
struct PoseLink {
  Vec3 position, angles, scale;
};
struct PoseCase {
  const char* name;
  std::vector<PoseLink> chain;  // root first; the pose is asked of the last
};

class WorldPose : public Orientation, public ::testing::WithParamInterface<PoseCase> {};

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
void ExpectSameBits(Vec3 got, Vec3 want, const char* what) {
  EXPECT_EQ(Bits(got.x), Bits(want.x)) << what << ".x " << got.x << " vs " << want.x;
  EXPECT_EQ(Bits(got.y), Bits(want.y)) << what << ".y " << got.y << " vs " << want.y;
  EXPECT_EQ(Bits(got.z), Bits(want.z)) << what << ".z " << got.z << " vs " << want.z;
}

TEST_P(WorldPose, IsWhatPositionRotationAndLossyScaleGive) {
  Object* o = nullptr;
  for (const PoseLink& link : GetParam().chain) {
    o = &rt.CreateObject("link", o);
    o->localPosition = link.position;
    o->localEulerAngles = link.angles;
    o->localScale = link.scale;
  }
  const Object::Pose pose = o->WorldPose();
  ExpectSameBits(pose.position, o->position(), "position");
  EXPECT_EQ(Bits(pose.rotation), Bits(o->rotation())) << pose.rotation << " vs " << o->rotation();
  ExpectSameBits(pose.scale, o->lossyScale(), "scale");
}

INSTANTIATE_TEST_SUITE_P(
    Chains, WorldPose,
    ::testing::Values(
        PoseCase{"root", {{{1.25f, -3.5f, 0.75f}, {0, 0, 33.3f}, {1.5f, -2, 0.5f}}}},
        PoseCase{"tiltedRoot", {{{1, 2, 3}, {10, 20, 30}, {1, 1, 1}}}},
        PoseCase{
            "childOfTurnedScaledRoot",
            {{{0.3f, 7.1f, -1}, {0, 0, 37.3f}, {1.7f, -0.6f, 2}}, {{0.4f, 0.05f, 0.2f}, {0, 0, -12.5f}, {0.9f, 3, 1}}}},
        PoseCase{"childOfPlainRoot", {{{5, 6, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 0.05f, 0}, {0, 0, 0}, {1, 1, 1}}}},
        PoseCase{"childOfRootScaledToNothing",
                 {{{2, 2, 2}, {0, 0, 90}, {0, 0, 0}}, {{1, 1, 1}, {0, 0, 45}, {2, 2, 2}}}},
        PoseCase{"childOfNegativeZeroTurn", {{{1, 1, 0}, {0, 0, -0.0f}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}}},
        PoseCase{"tiltedChild", {{{1, 0, 0}, {0, 0, 30}, {2, 2, 2}}, {{0, 1, 0}, {0, 45, 10}, {1, 1, 1}}}},
        PoseCase{"childOfTiltedRoot", {{{1, 0, 0}, {25, 0, 30}, {2, 2, 2}}, {{0, 1, 0}, {0, 0, 10}, {1, 1, 1}}}},
        PoseCase{"grandchild",
                 {{{1, 2, 0}, {0, 0, 15}, {2, 1, 1}},
                  {{0.5f, 0, 0}, {0, 0, 20}, {1, 3, 1}},
                  {{0, 0.25f, 0}, {0, 0, -5}, {0.5f, 0.5f, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EulerAngles, SurviveTheTripThroughAMatrix) {
  for (Vec3 a : {Vec3{10, 20, 30}, Vec3{-45, 170, -120}, Vec3{89, -30, 60}, Vec3{0, -179, 0}}) {
    ExpectNear(MatrixToEuler(EulerToMatrix(a)), a);
  }
  // Tipped straight up, y and z share an axis: the angles differ, the turn is the same.
  const Mat3 m = EulerToMatrix({90, 30, 20});
  const Mat3 back = EulerToMatrix(MatrixToEuler(m));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(back.m[i][j], m.m[i][j], 1e-5) << i << j;
}

}  // namespace
}  // namespace slant
