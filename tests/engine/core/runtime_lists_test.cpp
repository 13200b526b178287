// The runtime's own lists: ticks go only to the components that have them, in the order of
// every component; Start waits in a list of its own; each kind keeps a list; the roots that
// hold a kind; the hierarchy flag follows SetActive and re-parenting; kind marks find
// engine components and never a look-alike; the lock while destroyed objects are removed;
// a replaced scene load and an unassigned template say so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

std::vector<std::string>* gCalls = nullptr;
void Note(const std::string& e) {
  if (gCalls) gCalls->push_back(e);
}

// Every mix of the two ticks, and a class that inherits its Update from a base.
class Both : public Component {
  SLANT_COMPONENT(Both)
 public:
  std::string id;
  void Update() override { Note(id + ".Update"); }
  void LateUpdate() override { Note(id + ".LateUpdate"); }
};
class UpdateOnly : public Component {
  SLANT_COMPONENT(UpdateOnly)
 public:
  std::string id;
  void Update() override { Note(id + ".Update"); }
};
class LateOnly : public Component {
  SLANT_COMPONENT(LateOnly)
 public:
  std::string id;
  void LateUpdate() override { Note(id + ".LateUpdate"); }
};
class Neither : public Component {
  SLANT_COMPONENT(Neither)
 public:
  void Start() override { Note("neither.Start"); }
};
class Inherited : public UpdateOnly {
  SLANT_COMPONENT(Inherited)
};

// A marked engine kind, and a game class made from it that carries no mark of its own.
class Label : public Component {
  SLANT_COMPONENT(Label)
  SLANT_KIND(Label, ComponentKind::UIText)
};
class FancyLabel : public Label {
  SLANT_COMPONENT(FancyLabel)
};
// Another marked kind, to tell the kinds' lists apart.
class Dot : public Component {
  SLANT_COMPONENT(Dot)
  SLANT_KIND(Dot, ComponentKind::Sprite)
};

// Notes its Start; with `spawn`, its Start adds another one to its object.
class Starter : public Component {
  SLANT_COMPONENT(Starter)
 public:
  std::string id;
  bool spawn = false;
  void Start() override {
    Note(id + ".Start");
    if (spawn) gameObject().AddComponent<Starter>().id = id + "-spawned";
  }
};

class RuntimeLists : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    gCalls = &calls;
  }
  void TearDown() override { gCalls = nullptr; }
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};
  std::vector<std::string> calls;
  LogCapture log;
};

TEST_F(RuntimeLists, TicksGoToTheComponentsThatHaveThemInCreationOrder) {
  rt.RegisterScene("A", [](Scene& s) {
    Object& root = s.CreateObject("root");
    root.AddComponent<Neither>();
    root.AddComponent<LateOnly>().id = "late1";
    Object& child = s.CreateObject("child", &root);
    child.AddComponent<UpdateOnly>().id = "upd1";
    s.CreateObject("other").AddComponent<Both>().id = "both";
    child.AddComponent<Inherited>().id = "inherited";
    root.AddComponent<LateOnly>().id = "late2";
    Object& hidden = s.CreateObject("hidden");
    hidden.AddComponent<Both>().id = "hidden";
    hidden.SetActive(false);
  });
  ASSERT_TRUE(rt.BootScene(0));
  rt.Frame(1 / 60.f);
  const std::vector<std::string> want = {"neither.Start",    "upd1.Update",     "both.Update",     "inherited.Update",
                                         "late1.LateUpdate", "both.LateUpdate", "late2.LateUpdate"};
  EXPECT_EQ(calls, want);

  // A component added later joins the end of the order, from its first full frame.
  calls.clear();
  rt.Find("root")->AddComponent<Both>().id = "late-comer";
  rt.Frame(1 / 60.f);
  const std::vector<std::string> next = {"upd1.Update",       "both.Update",          "inherited.Update",
                                         "late-comer.Update", "late1.LateUpdate",     "both.LateUpdate",
                                         "late2.LateUpdate",  "late-comer.LateUpdate"};
  EXPECT_EQ(calls, next);

  // Destroyed ones leave both lists.
  calls.clear();
  rt.Destroy(*rt.Find("other"));
  rt.Frame(1 / 60.f);
  rt.Frame(1 / 60.f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "both.Update"), 1);
}

TEST_F(RuntimeLists, TheHierarchyFlagFollowsSetActiveAndReparenting) {
  Object& top = rt.CreateObject("top");
  Object& mid = rt.CreateObject("mid", &top);
  Object& leaf = rt.CreateObject("leaf", &mid);
  Object& elsewhere = rt.CreateObject("elsewhere");
  EXPECT_TRUE(leaf.activeInHierarchy());
  top.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(mid.activeInHierarchy());
  leaf.SetParent(&elsewhere);
  EXPECT_TRUE(leaf.activeInHierarchy());
  elsewhere.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  leaf.SetParent(nullptr);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.SetParent(&mid);
  EXPECT_FALSE(leaf.activeInHierarchy());
  top.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(top.activeInHierarchy());
}

TEST_F(RuntimeLists, KindMarksFindEngineComponentsAndNeverALookAlike) {
  Object& o = rt.CreateObject("o");
  Label& plain = o.AddComponent<Label>();
  EXPECT_EQ(o.GetComponent<Label>(), &plain);
  EXPECT_EQ(o.GetComponent<FancyLabel>(), nullptr) << "a plain Label is not a FancyLabel";
  FancyLabel& fancy = o.AddComponent<FancyLabel>();
  EXPECT_TRUE(fancy.Is(ComponentKind::UIText));
  EXPECT_EQ(o.GetComponent<FancyLabel>(), &fancy);
  EXPECT_EQ(rt.FindObjectOfType<FancyLabel>(), &fancy);
  EXPECT_EQ(rt.FindObjectOfType<Label>(), &plain);
}

TEST_F(RuntimeLists, StartWaitsForAComponentsFirstActiveFrameAndKeepsCreationOrder) {
  Object* hiddenObject = nullptr;
  rt.RegisterScene("A", [&](Scene& s) {
    Object& hidden = s.CreateObject("hidden");
    hiddenObject = &hidden;
    hidden.AddComponent<Starter>().id = "hidden";
    hidden.SetActive(false);
    Object& plain = s.CreateObject("plain");
    Starter& off = plain.AddComponent<Starter>();
    off.id = "off";
    off.enabled = false;
    Starter& first = plain.AddComponent<Starter>();
    first.id = "first";
    first.spawn = true;
  });
  ASSERT_TRUE(rt.BootScene(0));
  rt.Frame(1 / 60.f);
  EXPECT_EQ(calls, std::vector<std::string>{"first.Start"}) << "one added by a Start starts the frame after";

  // Shown and enabled in one frame: both start the next, in the order they were made,
  // before the one spawned during the last frame's Start.
  calls.clear();
  hiddenObject->SetActive(true);
  rt.Find("plain")->components()[0]->enabled = true;
  rt.Frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hidden.Start", "off.Start", "first-spawned.Start"}));

  // Started once: nothing starts again, however often it is hidden and shown.
  calls.clear();
  hiddenObject->SetActive(false);
  rt.Frame(1 / 60.f);
  hiddenObject->SetActive(true);
  rt.Frame(1 / 60.f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(RuntimeLists, EachKindKeepsItsComponentsInCreationOrderUntilTheyGo) {
  Object& a = rt.CreateObject("a");
  Object& b = rt.CreateObject("b");
  Label& first = a.AddComponent<Label>();
  Dot& dot = b.AddComponent<Dot>();
  FancyLabel& second = b.AddComponent<FancyLabel>();
  Label& third = a.AddComponent<Label>();
  EXPECT_EQ(rt.ComponentsOfKind(ComponentKind::UIText), (std::vector<Component*>{&first, &second, &third}));
  EXPECT_EQ(rt.ComponentsOfKind(ComponentKind::Sprite), (std::vector<Component*>{&dot}));
  EXPECT_TRUE(rt.ComponentsOfKind(ComponentKind::Camera).empty());
  EXPECT_TRUE(b.Holds(ComponentKind::Sprite));
  EXPECT_FALSE(a.Holds(ComponentKind::Sprite));
  EXPECT_EQ(a.GetComponent<Dot>(), nullptr);
  // Copies reserved unseen leave no trace in the lists.
  rt.Reserve(Template{"dot",
                      [](Scene& s) -> Object& {
                        Object& o = s.CreateObject("dot");
                        o.AddComponent<Dot>();
                        return o;
                      }},
             2);
  EXPECT_EQ(rt.ComponentsOfKind(ComponentKind::Sprite), (std::vector<Component*>{&dot}));

  rt.Destroy(b);
  rt.Frame(1 / 60.f);
  EXPECT_EQ(rt.ComponentsOfKind(ComponentKind::UIText), (std::vector<Component*>{&first, &third}));
  EXPECT_TRUE(rt.ComponentsOfKind(ComponentKind::Sprite).empty());
  EXPECT_EQ(rt.FindObjectOfType<Label>(), &first);
  a.SetActive(false);
  EXPECT_EQ(rt.FindObjectOfType<Label>(), nullptr) << "an inactive object's components are not found";
}

TEST_F(RuntimeLists, RootsHoldingAKindComeInTheOrderOfTheRoots) {
  Object& bare = rt.CreateObject("bare");
  Object& holder = rt.CreateObject("holder");
  Object& deep = rt.CreateObject("deep", &rt.CreateObject("mid", &holder));
  Object& second = rt.CreateObject("second");
  Object& moved = rt.CreateObject("moved", &second);
  // Made after the others, but its root comes first.
  moved.AddComponent<Label>();
  deep.AddComponent<Label>();
  second.AddComponent<Label>();
  bare.AddComponent<Dot>();
  std::vector<Object*> out{&bare};
  rt.RootsHolding(ComponentKind::UIText, out);
  EXPECT_EQ(out, (std::vector<Object*>{&holder, &second}));

  // A child made a root joins the end of the roots, and of the answer.
  moved.SetParent(nullptr);
  holder.SetParent(nullptr);  // a root already: nothing changes
  rt.RootsHolding(ComponentKind::UIText, out);
  EXPECT_EQ(out, (std::vector<Object*>{&holder, &second, &moved}));
  second.SetParent(&bare);
  rt.RootsHolding(ComponentKind::UIText, out);
  EXPECT_EQ(out, (std::vector<Object*>{&bare, &holder, &moved}));

  rt.Destroy(holder);
  rt.Frame(1 / 60.f);
  rt.RootsHolding(ComponentKind::UIText, out);
  EXPECT_EQ(out, (std::vector<Object*>{&bare, &moved}));
}

// A system that, told of a destroyed object, tries to change the runtime's lists.
class Meddler : public RuntimeSystem {
 public:
  void OnObjectDestroyed(Runtime& rt, Object& o) override {
    ++told;
    if (o.name() != "doomed") return;
    if (Object* other = rt.Find("bystander")) rt.Destroy(*other);
    rt.Destroy(o, 1.0f);
    made = &rt.CreateObject("late");
    instantiated = rt.Instantiate(Template{"thing", [](Scene& s) -> Object& { return s.CreateObject("thing"); }}, {});
    rt.LoadScene("B");
  }
  int told = 0;
  Object* made = nullptr;
  Object* instantiated = nullptr;
};

TEST_F(RuntimeLists, CallsThatChangeTheListsAreRefusedWhileTheyAreWalked) {
  rt.RegisterScene("A", [](Scene& s) {
    s.CreateObject("doomed");
    s.CreateObject("bystander");
  });
  rt.RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
  Meddler& m = rt.AddSystem<Meddler>();
  ASSERT_TRUE(rt.BootScene(0));
  rt.Destroy(*rt.Find("doomed"));
  rt.Frame(1 / 60.f);

  EXPECT_TRUE(log.HasErrorContaining("Destroy(\"bystander\") refused: the runtime is removing destroyed objects"));
  EXPECT_TRUE(log.HasErrorContaining("Destroy(\"doomed\", 1.000000) refused"));
  EXPECT_TRUE(log.HasErrorContaining("CreateObject(\"late\") refused"));
  EXPECT_TRUE(log.HasErrorContaining("Instantiate(\"thing\") refused"));
  EXPECT_TRUE(log.HasErrorContaining("LoadScene(\"B\") refused"));
  EXPECT_TRUE(log.HasErrorContaining("not from OnObjectDestroyed"));
  EXPECT_FALSE(log.HasErrorContaining("runtime bug"));
  EXPECT_EQ(m.instantiated, nullptr);
  EXPECT_NE(rt.Find("bystander"), nullptr);
  EXPECT_EQ(rt.activeSceneName(), "A");
  ASSERT_NE(m.made, nullptr);
  EXPECT_TRUE(m.made->destroyPending()) << "an object made while locked goes at the next end of frame";

  rt.Frame(1 / 60.f);
  EXPECT_EQ(rt.Find("late"), nullptr);
  EXPECT_FALSE(rt.locked());
  // Unlocked again: the same calls work.
  rt.Destroy(*rt.Find("bystander"));
  rt.LoadScene("B");
  rt.Frame(1 / 60.f);
  EXPECT_EQ(rt.activeSceneName(), "B");
}

TEST_F(RuntimeLists, AReplacedLoadIsLoggedAndTheLaterOneCounts) {
  rt.RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
  rt.RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
  rt.RegisterScene("C", [](Scene& s) { s.CreateObject("c"); });
  ASSERT_TRUE(rt.BootScene(0));
  rt.LoadScene("B");
  rt.LoadScene(2);
  rt.Frame(1 / 60.f);
  EXPECT_EQ(rt.activeSceneName(), "C");
  EXPECT_EQ(log.Count("LoadScene(\"C\") replaces the load of \"B\" requested earlier this frame; \"C\" is the one "
                      "loaded at the end of the frame"),
            1);
  // The same scene asked for twice replaces nothing.
  rt.LoadScene("A");
  rt.LoadScene("A");
  rt.Frame(1 / 60.f);
  EXPECT_EQ(rt.activeSceneName(), "A");
  EXPECT_EQ(log.Texts().size(), 1u);
}

TEST_F(RuntimeLists, MistakesSayHowToMendThem) {
  rt.RegisterScene("A", [](Scene&) {});
  ASSERT_TRUE(rt.BootScene(0));
  rt.LoadScene("Nowhere");
  rt.LoadScene(7);
  EXPECT_EQ(rt.Instantiate(Template{}, {1, 2, 0}), nullptr);
  EXPECT_TRUE(
      log.HasErrorContaining("cannot load scene \"Nowhere\": it is not in the scene list; register it with "
                             "RegisterScene at start-up"));
  EXPECT_TRUE(log.HasErrorContaining("cannot load scene 7: it is not in the scene list (indices 0 to 0)"));
  EXPECT_TRUE(
      log.HasErrorContaining("Instantiate(a template) made nothing: the template is unassigned; assign the "
                             "template field"));
}

TEST_F(RuntimeLists, ARuntimeBugIsReportedThroughTheLog) {
  SLANT_ASSERT(1 + 1 == 3, "arithmetic broke");
  SLANT_ASSERT(true, "never said");
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  const std::string line = log.Texts(LogLevel::Error)[0];
  EXPECT_EQ(line.rfind("runtime bug: arithmetic broke (1 + 1 == 3 is false, ", 0), 0u) << line;
  EXPECT_NE(line.find("runtime_lists_test.cpp:"), std::string::npos) << line;
}

}  // namespace
}  // namespace slant
