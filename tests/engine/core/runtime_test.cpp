// The runtime's contract: lifecycle order, deferred loads, references, survival across
// loads, time scale, guarded calls, destruction and templates.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

// Points at the running fixture's event list, so components and scene builders can record without
// knowing the fixture. Outside a test it is null and Note drops the entry.
std::vector<std::string>* gEvents = nullptr;
void Note(std::string e) {
  if (gEvents) gEvents->push_back(std::move(e));
}

class Recorder : public Component {
  SLANT_COMPONENT(Recorder)
 public:
  std::string id = "r";
  void Awake() override { Note(id + ".Awake"); }
  void Start() override { Note(id + ".Start"); }
  void Update() override { Note(id + ".Update"); }
  void LateUpdate() override { Note(id + ".LateUpdate"); }
};

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time is static and outlives each Runtime. One test here ends with timeScale at 0, which
    // would otherwise carry over into the next.
    Time::Reset();
    gEvents = &events;
  }
  // Runs before the members are destroyed. The events vector is declared after rt and so goes
  // first; a Note made while rt is torn down must not reach it.
  void TearDown() override { gEvents = nullptr; }
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};
  std::vector<std::string> events;
  LogCapture log;
};

TEST_F(Fixture, LifecycleRunsAwakeAfterBuildThenStartOnceBeforeUpdates) {
  rt.RegisterScene("A", [](Scene& s) {
    auto& a = s.CreateObject("a").AddComponent<Recorder>();
    a.id = "a";  // set after AddComponent: Awake must already see it
    auto& b = s.CreateObject("b").AddComponent<Recorder>();
    b.id = "b";
    // The builder's last act: "built" at the head of the list shows that no Awake ran while the
    // scene was still being put together.
    Note("built");
  });
  ASSERT_TRUE(rt.BootScene(0));
  rt.Frame(1 / 60.f);
  rt.Frame(1 / 60.f);
  // The Awakes come from BootScene. The two frames then give one round of Start and two rounds of
  // ticks, with every Update of a frame done before its first LateUpdate.
  const std::vector<std::string> want = {"built",    "a.Awake",      "b.Awake",      "a.Start",      "b.Start",
                                         "a.Update", "b.Update",     "a.LateUpdate", "b.LateUpdate", "a.Update",
                                         "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(events, want);
}

TEST_F(Fixture, InactiveObjectAwakesWhenFirstShownAndDisabledComponentDoesNotTick) {
  Ref<Object> hidden;
  Recorder* disabled = nullptr;
  rt.RegisterScene("A", [&](Scene& s) {
    auto& h = s.CreateObject("h");
    h.AddComponent<Recorder>().id = "h";
    h.SetActive(false);
    hidden = h;
    auto& d = s.CreateObject("d").AddComponent<Recorder>();
    d.id = "d";
    d.enabled = false;
    disabled = &d;
  });
  rt.BootScene(0);
  rt.Frame(0.01f);
  // The inactive object holds back even h's Awake, while d sits on an active object and awakes;
  // enabled = false only keeps d from starting and ticking.
  EXPECT_EQ(events, (std::vector<std::string>{"d.Awake"}));
  events.clear();
  hidden->SetActive(true);
  // SetActive wakes h on the spot, before any frame runs. Its Start still waits for the next
  // frame, where it comes ahead of the first Update.
  EXPECT_EQ(events, (std::vector<std::string>{"h.Awake"}));
  rt.Frame(0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"h.Awake", "h.Start", "h.Update", "h.LateUpdate"}));
  (void)disabled;
}

// Requests a load, then records which scene its own operation and later components see.
class Loader : public Component {
  SLANT_COMPONENT(Loader)
 public:
  void Update() override {
    if (done) return;
    done = true;
    LoadScene("B");
    // Read straight after the request, in the same Update, so it shows that the scene name and
    // Find still answer for A.
    Note(std::string("after request: ") + runtime().activeSceneName() + " " +
         (runtime().Find("a") ? "a-alive" : "a-gone"));
  }
  bool done = false;
};

TEST_F(Fixture, SceneLoadIsDeferredToTheEndOfTheFrame) {
  rt.RegisterScene("A", [](Scene& s) {
    s.CreateObject("a").AddComponent<Loader>();
    // Made after the Loader, so its Update comes later in the same frame and shows that the
    // request does not cut the frame short.
    s.CreateObject("late").AddComponent<Recorder>().id = "late";
  });
  rt.RegisterScene("B", [](Scene& s) {
    Note("build B");
    s.CreateObject("b").AddComponent<Recorder>().id = "b";
  });
  rt.BootScene(0);
  rt.Frame(0.01f);
  // The rest of the requesting operation and of the frame ran in A; B was built at the end.
  const std::vector<std::string> want = {
      "late.Awake", "late.Start", "after request: A a-alive", "late.Update", "late.LateUpdate", "build B", "b.Awake"};
  EXPECT_EQ(events, want);
  EXPECT_EQ(rt.activeSceneName(), "B");
  EXPECT_EQ(rt.Find("a"), nullptr);
  events.clear();
  // b was built and awoken at the very end of the last frame, after the ticks, so its Start falls
  // to this one.
  rt.Frame(0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(Fixture, UnknownSceneIsLoggedAndNothingHappens) {
  rt.RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
  rt.BootScene(0);
  rt.LoadScene("Nowhere");
  // Only index 0 is registered. An unknown index, like an unknown name, is refused without an
  // exception and leaves A running.
  rt.LoadScene(7);
  rt.Frame(0.01f);
  EXPECT_EQ(rt.activeSceneName(), "A");
  EXPECT_TRUE(log.HasErrorContaining("Nowhere"));
}

TEST_F(Fixture, RefDiesWithItsObjectAtTheEndOfTheFrameAndNamesTheFieldWhenUsed) {
  rt.RegisterScene("A", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(); });
  rt.BootScene(0);
  // The label is what MissingReference quotes later; assigning an object to the reference leaves
  // the label in place.
  Ref<Object> field{"agree1"};
  field = *rt.Find("a");
  Ref<Recorder> comp = rt.Find("a")->GetComponent<Recorder>();
  ASSERT_TRUE(field);
  rt.Destroy(*field);
  EXPECT_TRUE(field) << "destroy takes effect at the end of the frame";
  rt.Frame(0.01f);
  EXPECT_FALSE(field);
  EXPECT_FALSE(comp);
  EXPECT_EQ(field.get(), nullptr);
  try {
    field->SetActive(true);
    FAIL() << "using a dead reference must throw";
  } catch (const MissingReference& e) {
    EXPECT_NE(std::string(e.what()).find("agree1"), std::string::npos);
  }
  // A new object in the freed slot is not reached by the old handle.
  rt.CreateObject("new");
  EXPECT_FALSE(field);
}

TEST_F(Fixture, DestroyTakesChildrenAndDelayedDestroyWaitsForScaledTime) {
  Ref<Object> parent, child, timed;
  rt.RegisterScene("A", [&](Scene& s) {
    parent = s.CreateObject("p");
    child = s.CreateObject("c", parent.get());
    timed = s.CreateObject("t");
  });
  rt.BootScene(0);
  rt.Destroy(*parent);
  rt.Destroy(*timed, 0.5f);
  rt.Frame(0.1f);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_TRUE(timed);
  // Ten frames of 0.1 s would run past the 0.5 s delay if it were counted in unscaled time.
  Time::timeScale = 0;
  for (int i = 0; i < 10; ++i) rt.Frame(0.1f);
  EXPECT_TRUE(timed) << "frozen time does not count toward the delay";
  Time::timeScale = 1;
  for (int i = 0; i < 3; ++i) rt.Frame(0.1f);
  EXPECT_TRUE(timed) << "0.4 s of the 0.5 s delay have passed";
  // Brings the scaled total to 0.51 s. Going a little past 0.5 keeps rounding in the summed frame
  // times from deciding the result.
  rt.Frame(0.11f);
  EXPECT_FALSE(timed);
}

// A star taken twice inside its half second asks twice; it goes when the first delay ends,
// and the second request finds nothing left to destroy.
TEST_F(Fixture, ASecondDelayedDestroyInsideTheDelayIsHarmless) {
  Ref<Object> star;
  rt.RegisterScene("A", [&](Scene& s) { star = s.CreateObject("star"); });
  rt.BootScene(0);
  rt.Destroy(*star, 0.5f);
  for (int i = 0; i < 2; ++i) rt.Frame(0.1f);
  // Asked at 0.2 s, so this request falls due at 0.7 s. It must not push back the first one, which
  // is due at 0.5 s.
  rt.Destroy(*star, 0.5f);
  for (int i = 0; i < 2; ++i) rt.Frame(0.1f);
  EXPECT_TRUE(star);
  rt.Frame(0.11f);
  EXPECT_FALSE(star) << "gone 0.5 s after the first request";
  const std::size_t objects = rt.objectCount();
  // Another second of frames goes well past 0.7 s, so the second request has expired by the time
  // the object count and the log are checked.
  for (int i = 0; i < 10; ++i) rt.Frame(0.1f);
  EXPECT_EQ(rt.objectCount(), objects);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(Fixture, DontDestroyOnLoadSurvivesLoadsAndKeepsStarting) {
  Ref<Object> keeper;
  rt.RegisterScene("A", [&](Scene& s) {
    keeper = s.CreateObject("keeper");
    s.CreateObject("child", keeper.get());
    s.runtime().DontDestroyOnLoad(*keeper);
    s.CreateObject("plain");
  });
  rt.RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
  rt.BootScene(0);
  rt.LoadScene("B");
  rt.Frame(0.01f);
  // Loading A again runs its builder again, and that captures keeper by reference, so keeper then
  // refers to the new copy. The count of two roots below is what shows the first one still there.
  rt.LoadScene(0);
  rt.Frame(0.01f);
  // The first keeper survived both loads; the reloaded scene built a second one.
  EXPECT_TRUE(keeper);
  EXPECT_EQ(keeper->children().size(), 1u);
  EXPECT_EQ(rt.Find("b"), nullptr);
  int keepers = 0;
  for (Object* r : rt.roots()) keepers += r->name() == "keeper";
  EXPECT_EQ(keepers, 2);
}

// Counts Updates and sums the scaled time each one sees, so a frozen clock shows as ticks growing
// while sumDelta stands still.
class Ticker : public Component {
  SLANT_COMPONENT(Ticker)
 public:
  int ticks = 0;
  float sumDelta = 0;
  void Update() override {
    ++ticks;
    sumDelta += Time::deltaTime;
  }
};

TEST_F(Fixture, TimeScaleStopsFrameTimeAndRunningTimeButNotTicks) {
  Ticker* t = nullptr;
  rt.RegisterScene("A", [&](Scene& s) { t = &s.CreateObject("t").AddComponent<Ticker>(); });
  rt.BootScene(0);
  rt.Frame(0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f);
  EXPECT_DOUBLE_EQ(Time::time, 0.5);
  Time::timeScale = 0;
  rt.Frame(0.5f);
  rt.Frame(0.5f);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.5f);
  EXPECT_DOUBLE_EQ(Time::time, 0.5);
  // One frame at scale 1 and two at scale 0 make three ticks, but only the first adds its 0.5 s to
  // the sum.
  EXPECT_EQ(t->ticks, 3);
  EXPECT_FLOAT_EQ(t->sumDelta, 0.5f);
  // The scale is global: a scene load keeps it.
  rt.RegisterScene("B", [](Scene&) {});
  rt.LoadScene("B");
  // A's objects go at the end of this frame, so the plain pointer t must not be used after it.
  rt.Frame(0.5f);
  EXPECT_EQ(Time::timeScale, 0.0f);
}

class Thrower : public Component {
  SLANT_COMPONENT(Thrower)
 public:
  // Given a label but never an object, so each Update throws at the arrow and the label ends up in
  // the logged message.
  Ref<Object> missing{"StopObj"};
  void Update() override { missing->SetActive(true); }
};

TEST_F(Fixture, AFailingOperationIsLoggedWithComponentAndOperationAndTheFrameGoesOn) {
  Ticker* after = nullptr;
  rt.RegisterScene("A", [&](Scene& s) {
    s.CreateObject("bad").AddComponent<Thrower>();
    // Made after the Thrower, so its Update comes later in the frame and runs only if the
    // exception was caught around the one failing call.
    after = &s.CreateObject("good").AddComponent<Ticker>();
  });
  rt.BootScene(0);
  rt.Frame(0.01f);
  rt.Frame(0.01f);
  EXPECT_EQ(after->ticks, 2);
  // Two frames, two errors: a component that fails is not switched off but called again in the
  // next frame.
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 2u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[0], "Thrower.Update on \"bad\" failed: missing reference StopObj (Object)");
}

TEST_F(Fixture, InstantiateBuildsATemplateAtAPositionWithNoRotationAndAwakesIt) {
  rt.RegisterScene("A", [](Scene& s) { s.CreateObject("root"); });
  rt.BootScene(0);
  Template hazard{"hazard", [](Scene& s) -> Object& {
                    auto& o = s.CreateObject("hazard");
                    o.localEulerAngles = {10, 20, 45};  // tilted in 3D too
                    o.tag = "Enemy";
                    o.AddComponent<Recorder>().id = "h";
                    return o;
                  }};
  // The position given here and a zero rotation replace the root's own pose, so the tilt of 10,
  // 20, 45 set by the builder is gone afterwards.
  Object* made = rt.Instantiate(hazard, {3, -4, 0});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->position(), Vec3(3, -4, 0));
  EXPECT_EQ(made->rotation(), 0.0f);
  EXPECT_EQ(made->localEulerAngles, Vec3(0, 0, 0));
  // The entry reads "h.Awake" and not "r.Awake" because instantiating counts as a build: waking
  // waits until the builder has returned, with the id set.
  EXPECT_EQ(events, (std::vector<std::string>{"h.Awake"}));
  EXPECT_EQ(rt.Instantiate(Template{}, {0, 0, 0}), nullptr);
  EXPECT_EQ(rt.FindObjectOfType<Recorder>(), made->GetComponent<Recorder>());
}

// Calls Reserve from inside a frame, while the runtime is walking its components. The field t must
// be set before the first frame, since Start uses it unchecked.
class ReserveOnStart : public Component {
  SLANT_COMPONENT(ReserveOnStart)
 public:
  const Template* t = nullptr;
  void Start() override { runtime().Reserve(*t, 2); }
};

// Reserving copies of a template leaves no trace in the game: nothing wakes or starts,
// the lists and the random draws are as they were, the frame in progress walks on, and a
// template that fails half way is taken apart as well. The copies' storage is reused.
TEST_F(Fixture, ReserveBuildsCopiesUnseenAndTakesThemApart) {
  Object* anchorObject = nullptr;
  rt.RegisterScene("A", [&](Scene& s) {
    anchorObject = &s.CreateObject("anchor");
    s.CreateObject("first").AddComponent<Recorder>().id = "first";
  });
  rt.BootScene(0);
  // Counts runs of the template's builder, not random numbers.
  int draws = 0;
  bool fail = false;
  Template hazard{"hazard", [&](Scene& s) -> Object& {
                    auto& o = s.CreateObject("hazard");
                    // Drawing from Random here means that each reserved copy would shift the
                    // game's sequence if Reserve did not put the generator back.
                    o.AddComponent<Recorder>().id = "h" + std::to_string(Random::Range(0, 1000));
                    s.CreateObject("hazard part", &o).AddComponent<Recorder>().id = "part";
                    // A part hung on an object of the scene, as a template may.
                    s.CreateObject("hung", anchorObject).AddComponent<Recorder>().id = "hung";
                    ++draws;
                    // Throws when all three objects of the copy already exist and none has been
                    // returned, so the cleanup cannot rely on the builder's result.
                    if (fail) throw std::runtime_error("half built");
                    return o;
                  }};
  // Seeding, peeking at the first number and seeding again makes that number the next one due. It
  // must still be next after the builder has run four times, three whole and one failing.
  Random::InitState(5);
  const int expected = Random::Range(0, 1000);
  Random::InitState(5);
  const std::size_t objects = rt.objectCount(), components = rt.components().size(), roots = rt.roots().size();
  rt.Reserve(hazard, 3);
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(rt.objectCount(), objects);
  EXPECT_EQ(rt.components().size(), components);
  EXPECT_EQ(rt.roots().size(), roots);
  EXPECT_TRUE(anchorObject->children().empty());
  fail = true;
  // The exception still reaches the caller, and by then the half-built copy has been removed, as
  // the counts below show.
  EXPECT_THROW(rt.Reserve(hazard, 1), std::runtime_error);
  EXPECT_EQ(rt.objectCount(), objects);
  EXPECT_EQ(rt.components().size(), components);
  EXPECT_TRUE(anchorObject->children().empty());
  rt.Reserve(Template{}, 2);  // unassigned: nothing
  EXPECT_EQ(Random::Range(0, 1000), expected) << "the draws of the copies are undone";
  rt.Frame(0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"first.Awake", "first.Start", "first.Update", "first.LateUpdate"}));

  // Reserving from a Start, while the frame walks the components, keeps the walk whole.
  events.clear();
  // The template captures fail by reference, so this makes it build whole again for both the
  // reserver and the Instantiate below.
  fail = false;
  auto& reserver = rt.CreateObject("reserver").AddComponent<ReserveOnStart>();
  reserver.t = &hazard;
  // Follows the reserver in creation order, so its Start is reached only if the walk carries on
  // properly after the copies were added and removed in the middle of it.
  rt.CreateObject("after").AddComponent<Recorder>().id = "after";
  rt.Frame(0.01f);
  // ("r.Awake": made outside a build, it wakes as it is added, before its id is set.)
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "after.Start", "first.Update", "after.Update",
                                              "first.LateUpdate", "after.LateUpdate"}));
  // The two extra objects are the reserver and "after"; the two copies reserved during the frame
  // have left none.
  EXPECT_EQ(rt.objectCount(), objects + 2);
  Object* made = rt.Instantiate(hazard, {1, 2, 0});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->children().size(), 1u);
  // The instantiated copy keeps its hung part on the anchor. Exactly one child means that none of
  // the reserved copies left theirs behind.
  EXPECT_EQ(anchorObject->children().size(), 1u);
}

TEST(Transform, WorldPositionFollowsParentsAndTranslateUsesOwnAxes) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt(platform, prefs);
  Object& parent = rt.CreateObject("parent");
  Object& child = rt.CreateObject("child", &parent);
  parent.localPosition = {10, 0, 0};
  parent.localRotation = 90;
  child.localPosition = {1, 0, 0};
  // The parent's quarter turn carries the local (1, 0) to (0, 1), and its position adds 10 on x,
  // giving (10, 1).
  EXPECT_NEAR(child.position().x, 10, 1e-5);
  EXPECT_NEAR(child.position().y, 1, 1e-5);
  // SetPosition takes a world position. Here the child ends up at local (0, 10), which the parent
  // turns into (-10, 0), cancelling its own offset of 10.
  child.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.position().x, 0, 1e-5);
  EXPECT_NEAR(child.position().y, 0, 1e-5);

  Object& riser = rt.CreateObject("riser");
  riser.Translate({0, 10, 0});
  EXPECT_EQ(riser.position(), Vec3(0, 10, 0));
  riser.localRotation = 90;  // rotated a quarter turn, "up" points left
  // The step (0, 10) turns into (-10, 0) in the world and adds to the (0, 10) already reached,
  // giving (-10, 10).
  riser.Translate({0, 10, 0});
  EXPECT_NEAR(riser.position().x, -10, 1e-4);
  EXPECT_NEAR(riser.position().y, 10, 1e-4);

  parent.SetActive(false);
  // activeSelf is the child's own switch, while activeInHierarchy also takes in its ancestors, so
  // hiding the parent changes only the second.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
}

}  // namespace
}  // namespace slant

namespace slant {
namespace {

// A system that adds another system the first time it runs, as the banner layer does.
struct Spawner : RuntimeSystem {
  // A counter owned by the caller, which must stay valid as long as frames run. Zero means the
  // extra systems have not been added yet.
  int* added;
  explicit Spawner(int* counter) : added(counter) {}
  void OnInput(Runtime& rt) override {
    if (*added == 0) {
      ++*added;
      // Sixteen additions to a list that held one system would make a growing array move its
      // storage, so a walk that kept an iterator or reference into such an array would break here.
      for (int i = 0; i < 16; ++i) rt.AddSystem<RuntimeSystem>();
    }
  }
};

TEST(Systems, ASystemMayAddSystemsWhileTheFrameRuns) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt(platform, prefs);
  int added = 0;
  rt.AddSystem<Spawner>(&added);
  rt.RegisterScene("A", [](Scene&) {});
  rt.BootScene(0);
  rt.Frame(0.01f);
  // Walks the enlarged list from the start; the Spawner finds the counter at 1 and adds nothing
  // more.
  rt.Frame(0.01f);
  EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace slant
