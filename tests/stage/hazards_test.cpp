// The hazard stream and pickups: the dead zone's recycling and its random draws, rising
// objects, swaying bars, and pickups that vanish at the runner's touch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestRuntime.h"
#include "stage/BarControll.h"
#include "stage/CoinLoop.h"
#include "stage/DeadZone.h"
#include "stage/ScrollingObject.h"
#include "stage/cointScript.h"

namespace slant::stage {
namespace {

// Exercises hazards and pickups in small hand-built scenes, where positions, speeds and frame
// lengths are chosen so the outcome can be worked out by hand. Zone builds a trigger with numbered
// templates and spawn points; its first tests send a moving body into it, while ZoneDraws calls
// the trigger handler directly to get many draws without physics. Template names carry their
// index, so a copy can be matched with the index the zone reports. Rising, Bar and the pickup
// tests set up their own scenes and control time through Step, Time::time or Time::timeScale.
constexpr double kPi = std::numbers::pi;

// Copies of template i are named "T<i>" and built turned by 30 degrees, so a copy made
// "with no rotation" shows it.
Template Numbered(int i) {
  // The index is captured by value because the builder runs later, when the dead zone makes a
  // copy.
  return Template{"T" + std::to_string(i), [i](Scene& s) -> Object& {
                    Object& o = s.CreateObject("T" + std::to_string(i));
                    o.localRotation = 30.0f;
                    return o;
                  }};
}

// rfind with start 0 matches only at the beginning of the name. Searching for "T" would therefore
// also count a root called "Toucher", so other roots in the Zone scenes need names that begin
// differently.
int CountNamed(const Runtime& rt, const std::string& prefix) {
  int n = 0;
  for (Object* o : rt.roots())
    if (!o->destroyPending() && o->name().rfind(prefix, 0) == 0) ++n;
  return n;
}

class Zone : public ::testing::Test {
 protected:
  // A dead zone at the origin with `templates` numbered templates and `points` spawn
  // points at (10 i, -50), plus whatever `extra` adds.
  void Boot(int templates, int points, std::function<void(Scene&)> extra = {}) {
    // The arguments are copied into the builder, which the runtime keeps under the scene's name,
    // so it does not depend on Boot's own parameters.
    t.AddScene("Field", [=, this](Scene& s) {
      Object& z = s.CreateObject("DeadZone");
      z.tag = "DeadZone";
      auto& box = z.AddComponent<BoxCollider2D>();
      box.size = {20.0f, 1.0f};
      box.isTrigger = true;
      zone = &z.AddComponent<DeadZone>();
      for (int i = 0; i < templates; ++i) zone->EnemyObj.push_back(Numbered(i));
      for (int i = 0; i < points; ++i) {
        Object& p = s.CreateObject("Spawn " + std::to_string(i));
        p.localPosition = {10.0f * static_cast<float>(i), -50.0f, 0};
        zone->EnemyPos.push_back(p);
      }
      if (extra) extra(s);
    });
    t.Boot("Field");
  }
  // An object below the zone that rises into it, with `tag`.
  static Object& Riser(Scene& s, const std::string& tag) {
    Object& o = s.CreateObject("Riser");
    o.tag = tag;
    o.localPosition = {0, -3.0f, 0};
    // A kinematic body is left alone by gravity, so ScrollingObject alone sets the pace.
    o.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::Kinematic;
    o.AddComponent<BoxCollider2D>().size = {1.0f, 1.0f};
    // The riser's top edge starts at -2.5 and the zone's lower edge is at -0.5, a gap of 2 units.
    // At speed 10 they meet after about 0.2 s, well inside the 0.5 s that the recycling test runs.
    o.AddComponent<ScrollingObject>().speed = 10.0f;
    return o;
  }

  TestRuntime t;
  DeadZone* zone = nullptr;
};

TEST_F(Zone, AnEnemyReachingItGoesAndOneCopyRisesAtASpawnPointUnturned) {
  // A Ref turns empty once its object is destroyed, so it can be tested after the removal, where a
  // plain pointer would dangle.
  Ref<Object> riser;
  Boot(10, 9, [&](Scene& s) { riser = Riser(s, "Enemy"); });
  t.RunFor(0.5f);
  EXPECT_FALSE(riser);
  ASSERT_EQ(CountNamed(t.runtime, "T"), 1);
  Object* copy = nullptr;
  for (Object* o : t.runtime.roots())
    if (o->name().rfind("T", 0) == 0) copy = o;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "T" + std::to_string(zone->EnemyCount));
  // The drawn index can be read off the copy's place: index 4 means x = 40. The name check above
  // does the same for the template.
  EXPECT_EQ(copy->position(), (Vec3{10.0f * static_cast<float>(zone->EnemyPosCount), -50.0f, 0}));
  EXPECT_EQ(copy->rotation(), 0.0f);
}

class ZonePasses : public Zone, public ::testing::WithParamInterface<std::string> {};

TEST_P(ZonePasses, AnyOtherTagGoesThroughUntouched) {
  Ref<Object> riser;
  Boot(10, 9, [&](Scene& s) { riser = Riser(s, GetParam()); });
  t.RunFor(1.0f);
  ASSERT_TRUE(riser);
  // After one second the riser has gone from -3 to about 7, beyond the zone's upper edge at 0.5,
  // so it really crossed and did not merely stop short.
  EXPECT_GT(riser->position().y, 5.0f);
  EXPECT_EQ(CountNamed(t.runtime, "T"), 0);
  // Draws start at 1, so a 0 here means that no draw was made at all.
  EXPECT_EQ(zone->EnemyCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, ZonePasses, ::testing::Values("", "Player", "enemy", "DeadZone"));

// The notice itself, many times over, against one hazard that stays marked for removal.
class ZoneDraws : public Zone {
 protected:
  // No frame may run between calls: the removal would then be carried out and the hazard pointer
  // would dangle.
  void Recycle() { zone->OnTriggerEnter2D(*hazard); }
  void BootWithHazard(int templates, int points) {
    Boot(templates, points, [this](Scene& s) {
      Object& h = s.CreateObject("Hazard");
      h.tag = "Enemy";
      hazard = &h.AddComponent<BoxCollider2D>();
    });
  }
  Collider2D* hazard = nullptr;
};

TEST_F(ZoneDraws, IndicesCoverOneToNineAndOneToEightEvenlyAndNeverZero) {
  BootWithHazard(1, 1);  // lists too short for any copy: only the draws matter
  // The arrays have room for index 0 and one past the highest draw, so a draw serves as its own
  // index. The range checks come before the counting, which keeps a bad draw from writing outside
  // them.
  std::array<int, 11> templates{};
  std::array<int, 10> points{};
  constexpr int kDraws = 18000;
  for (int i = 0; i < kDraws; ++i) {
    Recycle();
    ASSERT_GE(zone->EnemyCount, 1);
    ASSERT_LE(zone->EnemyCount, 9);
    ASSERT_GE(zone->EnemyPosCount, 1);
    ASSERT_LE(zone->EnemyPosCount, 8);
    ++templates[static_cast<std::size_t>(zone->EnemyCount)];
    ++points[static_cast<std::size_t>(zone->EnemyPosCount)];
  }
  // With 18000 draws each template is expected 2000 times and each spawn point 2250 times. The
  // margins are between four and five standard deviations, so an even generator has room while a
  // skewed one fails.
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(templates[static_cast<std::size_t>(i)], kDraws / 9, 200) << "template " << i;
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(points[static_cast<std::size_t>(i)], kDraws / 8, 220) << "spawn point " << i;
  EXPECT_EQ(CountNamed(t.runtime, "T"), 0);
}

TEST_F(ZoneDraws, TheSpawnPointIsDrawnBeforeTheTemplate) {
  BootWithHazard(10, 9);
  Random::InitState(77);
  // The upper bound is exclusive: Range(1, 9) gives 1 to 8 and Range(1, 10) gives 1 to 9.
  // Replaying both from the same seed fixes their order, so a swapped or added draw in the zone
  // would break seeded runs and this test.
  const int first = Random::Range(1, 9);
  const int second = Random::Range(1, 10);
  Random::InitState(77);
  Recycle();
  EXPECT_EQ(zone->EnemyPosCount, first);
  EXPECT_EQ(zone->EnemyCount, second);
}

TEST_F(ZoneDraws, FullListsCopyEveryTime) {
  BootWithHazard(10, 9);
  for (int i = 0; i < 200; ++i) Recycle();
  EXPECT_EQ(CountNamed(t.runtime, "T"), 200);
}

TEST_F(ZoneDraws, ShortListsCopyOnlyForDrawsThatFit) {
  // Five templates fill indices 0 to 4, so of the draws 1 to 9 only 1 to 4 fit. That is 4 in 9, or
  // about 178 copies in 400, comfortably between the limits at the end.
  BootWithHazard(5, 9);
  int made = 0;
  for (int i = 0; i < 400; ++i) {
    const int before = CountNamed(t.runtime, "T");
    Recycle();
    const bool copied = CountNamed(t.runtime, "T") == before + 1;
    made += copied;
    ASSERT_EQ(copied, zone->EnemyCount < 5) << "draw " << zone->EnemyCount;
  }
  EXPECT_GT(made, 100);  // both outcomes were seen
  EXPECT_LT(made, 300);
}

TEST_F(ZoneDraws, UnassignedEntriesMakeNoCopyAndSayWhich) {
  BootWithHazard(10, 9);
  // The entries are emptied but the list keeps its length, so the drawn index passes the length
  // check and reaches an unassigned template.
  for (auto& tpl : zone->EnemyObj) tpl = Template{};
  t.runtime.Guarded(*zone, "OnTriggerEnter2D", [&] { Recycle(); });
  EXPECT_EQ(CountNamed(t.runtime, "T"), 0);
  EXPECT_TRUE(t.log.HasErrorContaining("EnemyObj[" + std::to_string(zone->EnemyCount) + "]"));
  // The arriving hazard is removed even when no replacement can be made.
  EXPECT_TRUE(hazard->gameObject().destroyPending());

  // Templates 1 to 9 are restored, so the second error can come only from the spawn points. Entry
  // 0 stays empty because it is never drawn.
  for (int i = 1; i < 10; ++i) zone->EnemyObj[static_cast<std::size_t>(i)] = Numbered(i);
  for (auto& point : zone->EnemyPos) point = Ref<Object>();
  t.runtime.Guarded(*zone, "OnTriggerEnter2D", [&] { Recycle(); });
  EXPECT_EQ(CountNamed(t.runtime, "T"), 0);
  EXPECT_TRUE(t.log.HasErrorContaining("EnemyPos[" + std::to_string(zone->EnemyPosCount) + "]"));
}

struct RiseCase {
  float rotation;
  float timeScale;
  Vec3 after;  // position after one second
};

// GoogleTest finds this overload by name and uses it to label a failing case readably instead of
// dumping its bytes.
void PrintTo(const RiseCase& c, std::ostream* os) { *os << "turned " << c.rotation << ", time scale " << c.timeScale; }

class Rising : public ::testing::TestWithParam<RiseCase> {};

TEST_P(Rising, MovesAlongItsOwnUpAtItsSpeedWhileTimeRuns) {
  TestRuntime t;
  Object* o = nullptr;
  t.AddScene("Field", [&](Scene& s) {
    o = &s.CreateObject("Riser");
    o->localRotation = GetParam().rotation;
    o->AddComponent<ScrollingObject>();  // speed 10 by default
  });
  t.Boot("Field");
  Time::timeScale = GetParam().timeScale;
  // Ten frames of 0.1 s at speed 10 make 10 units. Turned by 90 degrees, the object's own up
  // points along negative x, which gives (-10, 0).
  t.Step(10, 0.1f);
  EXPECT_NEAR(o->position().x, GetParam().after.x, 1e-4);
  EXPECT_NEAR(o->position().y, GetParam().after.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, Rising,
                         ::testing::Values(RiseCase{0, 1, {0, 10, 0}}, RiseCase{90, 1, {-10, 0, 0}},
                                           RiseCase{0, 0, {0, 0, 0}}));

class Bar : public ::testing::Test {
 protected:
  void Boot(float speed) {
    t.AddScene("Field", [&, speed](Scene& s) {
      // The bar hangs under a carrier so that a later test can move its parent; the twin is a root
      // with another starting place.
      carrier = &s.CreateObject("Carrier");
      bar = &s.CreateObject("Bar", carrier);
      bar->localPosition = {3, 1, 2};
      bar->AddComponent<BarControll>().speed = speed;
      twin = &s.CreateObject("Twin");
      twin->localPosition = {-4, 7, 0};
      twin->AddComponent<BarControll>().speed = speed;
    });
    t.Boot("Field");
  }
  // Puts the running time at `seconds` and runs a frame that adds nothing to it.
  void At(double seconds) {
    Time::time = seconds;
    t.Step(1, 0.0f);
  }
  TestRuntime t;
  Object* carrier = nullptr;
  Object* bar = nullptr;
  Object* twin = nullptr;
};

TEST_F(Bar, SwaysFiveEitherSideOfWhereItStartedWithTheRunningTime) {
  Boot(1.0f);
  // The sway is start + 5 sin(time × speed). From x = 3 a quarter turn gives 8, three quarters
  // give -2 and a half turn returns to 3.
  At(kPi / 2);
  EXPECT_NEAR(bar->position().x, 8.0f, 1e-4);
  At(3 * kPi / 2);
  EXPECT_NEAR(bar->position().x, -2.0f, 1e-4);
  At(kPi);
  EXPECT_NEAR(bar->position().x, 3.0f, 1e-4);
  float low = 1e9f, high = -1e9f;
  // 800 frames of 0.01 s cover 8 s, more than the period of about 6.28 s, so both ends of the
  // swing are visited.
  for (int i = 0; i < 800; ++i) {
    t.Step(1, 0.01f);
    low = std::min(low, bar->position().x);
    high = std::max(high, bar->position().x);
    ASSERT_EQ(bar->position().y, 1.0f);
    ASSERT_EQ(bar->position().z, 2.0f);
    // Bars of one speed swing in step, wherever they started.
    ASSERT_NEAR(bar->position().x - 3.0f, twin->position().x + 4.0f, 1e-4);
  }
  EXPECT_NEAR(low, -2.0f, 0.01f);
  EXPECT_NEAR(high, 8.0f, 0.01f);
}

TEST_F(Bar, TheRateScalesThePeriod) {
  Boot(2.0f);
  // Speed 2 reaches the quarter turn in half the time: 2 × π/4 = π/2, so x is again 3 + 5.
  At(kPi / 4);
  EXPECT_NEAR(bar->position().x, 8.0f, 1e-4);
}

TEST_F(Bar, HoldsItsHeightWhateverMovesItsParentAndStandsWhileTimeIsFrozen) {
  Boot(1.0f);
  t.Step(1, 0.1f);
  // If the bar merely followed its parent it would end at height 26 and depth 11. Expecting 1 and
  // 2 means that it restores its world position even in frames where time stands still.
  carrier->localPosition = {0, 25, 9};
  Time::timeScale = 0.0f;
  const float x = bar->position().x;
  t.Step(30, 0.1f);
  EXPECT_EQ(bar->position(), (Vec3{x, 1, 2}));
}

// A pickup at the origin and a body carrying `tag` that slides through it; true when the
// pickup is still there a second later.
template <typename Pickup>
bool PickupStaysAfterTouchBy(const std::string& tag) {
  TestRuntime t;
  Ref<Object> pickup;
  t.AddScene("Field", [&](Scene& s) {
    Object& p = s.CreateObject("Pickup");
    auto& c = p.AddComponent<CircleCollider2D>();
    c.isTrigger = true;
    c.radius = 0.3f;
    p.AddComponent<Pickup>();
    pickup = p;
    Object& toucher = s.CreateObject("Toucher");
    toucher.tag = tag;
    toucher.localPosition = {0, -2, 0};
    toucher.AddComponent<Rigidbody2D>().gravityScale = 0.0f;
    toucher.AddComponent<CircleCollider2D>().radius = 0.3f;
    // The two radii add up to 0.6, so a body rising from -2 at speed 4 touches the pickup after
    // about 0.35 s and is clear of it again before the second is over.
    toucher.AddComponent<ScrollingObject>().speed = 4.0f;
  });
  t.Boot("Field");
  t.RunFor(1.0f);
  return static_cast<bool>(pickup);
}

template <typename Pickup>
class Pickups : public ::testing::Test {};

using PickupKinds = ::testing::Types<CoinLoop, cointScript>;
// The same test is built once for CoinLoop and once for cointScript, so both must keep the same
// touch rule.
TYPED_TEST_SUITE(Pickups, PickupKinds);

TYPED_TEST(Pickups, VanishAtThePlayersTouchOnly) {
  EXPECT_FALSE(PickupStaysAfterTouchBy<TypeParam>("Player"));
  // "player" differs from the accepted tag only in case, so a comparison that ignored case would
  // fail here.
  for (const char* tag : {"Enemy", "", "player"}) EXPECT_TRUE(PickupStaysAfterTouchBy<TypeParam>(tag)) << tag;
}

}  // namespace
}  // namespace slant::stage
