// Pointer routing: presses go to the topmost element that takes input, drags and the
// release follow the press, and a button clicks only when released over itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/PointerArea.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

// The button used throughout: 200 x 100 in the middle of the canvas.
constexpr Vec2 kButtonSize{200, 100};
// Near the top left corner, well clear of the button, which covers x 440 to 640 and y 910 to 1010.
constexpr Vec2 kOutside{100, 100};

TEST_F(UIFixture, TapOnAButtonRunsItsHandlerOnce) {
  Boot([&](Scene& s) { MakeButton(s, "start", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A); });
  Tap(kCentre);
  EXPECT_EQ(handlers->a, 1);

  // Down in one frame, up in a later one.
  Down(kCentre);
  Step();
  // The press alone adds nothing; the count goes to 2 only once the release has been handled.
  EXPECT_EQ(handlers->a, 1);
  Up(kCentre);
  Step();
  EXPECT_EQ(handlers->a, 2);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

struct RefusedCase {
  const char* name;
  // Changes one thing about a button that would otherwise click, so a refusal can only come from
  // that change.
  std::function<void(Button&)> spoil;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. It makes failures show the case's name instead of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedTapTest : public UIFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTapTest, DoesNothing) {
  Button* button = nullptr;
  Boot([&](Scene& s) {
    // The parent exists so that the "ParentHidden" case has something to hide; the button itself
    // stays active there.
    Object& group = Panel(s, "group", {0, 0}, {600, 600});
    // Keeps the group's own image out of the hit test, so the outcome depends on the button alone.
    group.GetComponent<Image>()->raycastTarget = false;
    button = &MakeButton(s, "start", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A, &group);
  });
  // Runs after Boot, so the button starts out working and is changed in a running scene.
  GetParam().spoil(*button);
  Tap(kCentre);
  EXPECT_EQ(handlers->a, 0);
  // Pressing by name is refused under the same four conditions as a tap.
  EXPECT_FALSE(PressButton(rt, "A"));
  EXPECT_EQ(handlers->a, 0);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only characters that GoogleTest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(Buttons, RefusedTapTest,
                         ::testing::Values(RefusedCase{"NotInteractable", [](Button& b) { b.interactable = false; }},
                                           RefusedCase{"Hidden", [](Button& b) { b.gameObject().SetActive(false); }},
                                           RefusedCase{"ParentHidden",
                                                       [](Button& b) { b.gameObject().parent()->SetActive(false); }},
                                           RefusedCase{"Disabled", [](Button& b) { b.enabled = false; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// What lies over the button decides whether a tap on it reaches it.
struct CoverCase {
  const char* name;
  // Called while the scene is being built, after the button beneath exists, so whatever it creates
  // is drawn later and lies on top. The Object is that button's, for covers that are to be its
  // children.
  std::function<void(Scene&, Handlers&, Object& button)> cover;
  int a;  // clicks of the button beneath (handler A)
  int b;  // clicks of a covering button (handler B)
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoverTest : public UIFixture, public ::testing::WithParamInterface<CoverCase> {};

// The two counts tell three outcomes apart: 1, 0 means the tap reached the button beneath, 0, 1
// that a covering button took it, and 0, 0 that something stopped it without a click.
TEST_P(CoverTest, TopmostElementWins) {
  Boot([&](Scene& s) {
    Button& under = MakeButton(s, "under", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A);
    GetParam().cover(s, *handlers, under.gameObject());
  });
  Tap(kCentre);
  EXPECT_EQ(handlers->a, GetParam().a);
  EXPECT_EQ(handlers->b, GetParam().b);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoverTest,
    ::testing::Values(CoverCase{"PanelCreatedLaterBlocks",
                                [](Scene& s, Handlers&, Object&) {
                                  // A root panel with no handler on it or above it still stops the
                                  // tap: the press does not fall through to what is drawn beneath.
                                  Panel(s, "panel", {0, 0}, {800, 800});
                                },
                                0, 0},
                      CoverCase{"PanelThatIgnoresThePointerLetsThrough",
                                [](Scene& s, Handlers&, Object&) {
                                  Panel(s, "panel", {0, 0}, {800, 800}).GetComponent<Image>()->raycastTarget = false;
                                },
                                1, 0},
                      CoverCase{"HiddenPanelLetsThrough",
                                [](Scene& s, Handlers&, Object&) {
                                  Panel(s, "panel", {0, 0}, {800, 800}).SetActive(false);
                                },
                                1, 0},
                      CoverCase{"PanelBesideTheTapLetsThrough",
                                [](Scene& s, Handlers&, Object&) {
                                  // Covers y 1260 to 1460, while the tap lands at y 960.
                                  Panel(s, "panel", {0, 400}, {800, 200});
                                },
                                1, 0},
                      CoverCase{"LaterSiblingButtonTakesTheTap",
                                [](Scene& s, Handlers& h, Object&) {
                                  // Shifted by 50, it covers x 490 to 690, so the tap at x 540 is
                                  // inside both buttons and the one drawn later gets it.
                                  MakeButton(s, "over", {50, 0}, kButtonSize, h, "B", &Handlers::B);
                                },
                                0, 1},
                      CoverCase{"NonInteractableButtonOverItStillBlocks",
                                [](Scene& s, Handlers& h, Object&) {
                                  // Locking a button stops its click but does not take it out of
                                  // the hit test, so the tap ends here and does not reach A.
                                  MakeButton(s, "over", {0, 0}, kButtonSize, h, "B", &Handlers::B).interactable = false;
                                },
                                0, 0},
                      CoverCase{"LaterRootCoversAnEarlierRootsChildren",
                                [](Scene& s, Handlers& h, Object& button) {
                                  MakeButton(s, "inner", {0, 0}, {50, 50}, h, "B", &Handlers::B, &button);
                                  // A later root lies over the whole tree of an earlier one, so
                                  // the inner button is blocked together with its parent.
                                  Panel(s, "panel", {0, 0}, {800, 800});
                                },
                                0, 0},
                      CoverCase{"LabelOnTheButtonPassesThePressOn",
                                [](Scene& s, Handlers&, Object& button) {
                                  Object& label = s.CreateObject("label", &button);
                                  Place(label, {0, 0}, {180, 80});
                                  // The label is made to catch the press itself. Having no
                                  // handler, it hands the press up to its parent, the button,
                                  // which clicks.
                                  label.AddComponent<Text>("Start").raycastTarget = true;
                                },
                                1, 0},
                      CoverCase{"IconOnTheButtonPassesThePressOn",
                                [](Scene& s, Handlers&, Object& button) {
                                  // Being a child of the button is what matters here: the same
                                  // kind of panel made as a root blocks the tap in the first case.
                                  Panel(s, "icon", {0, 0}, {40, 40}, &button);
                                },
                                1, 0},
                      CoverCase{"LaterChildCoversAnEarlierOne",
                                [](Scene& s, Handlers& h, Object& button) {
                                  // Created before the cover, so it lies under it. The tap is
                                  // inside both, but the press climbs from the cover to the parent
                                  // and never goes sideways to this sibling, so B stays at 0.
                                  MakeButton(s, "inner", {0, 0}, {50, 50}, h, "B", &Handlers::B, &button);
                                  // A bare panel on the button: the press it catches goes to the button.
                                  Panel(s, "cover", {0, 0}, {150, 80}, &button);
                                },
                                1, 0},
                      CoverCase{"ChildButtonOverItsParentTakesTheTap",
                                [](Scene& s, Handlers& h, Object& button) {
                                  // The press stops at the first button it meets on the way up, so
                                  // the parent does not click as well.
                                  MakeButton(s, "inner", {0, 0}, {50, 50}, h, "B", &Handlers::B, &button);
                                },
                                0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFixture, ReleaseAwayFromTheButtonDoesNotClick) {
  Button* button = nullptr;
  Boot([&](Scene& s) { button = &MakeButton(s, "start", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A); });

  Down(kCentre);
  // Press and release are both queued before the one Step, so they are handled in order within a
  // single frame.
  Up(kOutside);
  Step();
  EXPECT_EQ(handlers->a, 0);

  // A press that began elsewhere does not click where it ends either.
  Down(kOutside);
  Up(kCentre);
  Step();
  EXPECT_EQ(handlers->a, 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(UIFixture, DraggingOffAndBackKeepsThePressAndShowsIt) {
  Button* button = nullptr;
  Boot([&](Scene& s) { button = &MakeButton(s, "start", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A); });

  Down(kCentre);
  Step();
  EXPECT_TRUE(button->pressed());
  Drag(kOutside);
  Step();
  // pressed() tells whether the held pointer is over the button now. It turns false here although
  // the press itself goes on, as the click at the end shows.
  EXPECT_FALSE(button->pressed());
  // The button reaches 100 to the side and 50 down from its centre, so this point is 10 pixels
  // inside both edges: coming back anywhere on the button counts, not just where the press began.
  Drag(kCentre + Vec2{90, 40});
  Step();
  EXPECT_TRUE(button->pressed());
  Up(kCentre + Vec2{90, 40});
  Step();
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(handlers->a, 1);
}

TEST_F(UIFixture, PanelShownDuringThePressStopsTheClick) {
  Object* panel = nullptr;
  Boot([&](Scene& s) {
    MakeButton(s, "start", {0, 0}, kButtonSize, *handlers, "A", &Handlers::A);
    // As large as the canvas and created after the button, so once shown it lies over it
    // everywhere.
    panel = &Panel(s, "panel", {0, 0}, {1080, 1920});
    panel->SetActive(false);
  });
  Down(kCentre);
  Step();
  // The release is tested against what is topmost at that moment. The pointer is still within the
  // button's rectangle, but the panel is now in front, so there is no click.
  panel->SetActive(true);
  Up(kCentre);
  Step();
  EXPECT_EQ(handlers->a, 0);
}

TEST_F(UIFixture, HandlerThatThrowsIsLoggedAndTheNextOneRuns) {
  Boot([&](Scene& s) {
    MakeButton(s, "bad", {-300, 0}, kButtonSize, *handlers, "Fail", &Handlers::Fail);
    MakeButton(s, "good", {300, 0}, kButtonSize, *handlers, "A", &Handlers::A);
  });
  // Both taps are queued for the same frame, so the exception from the first handler must not cost
  // the second tap its turn.
  Down(kCentre + Vec2{-300, 0});
  Up(kCentre + Vec2{-300, 0});
  Down(kCentre + Vec2{300, 0});
  Up(kCentre + Vec2{300, 0});
  Step();
  EXPECT_EQ(handlers->failed, 1);
  EXPECT_EQ(handlers->a, 1);
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[0], "Handlers.Fail on \"handlers\" failed: handler broke");
}

TEST_F(UIFixture, DragAndReleaseFollowThePressWhereverThePointerGoes) {
  PointerLog *area = nullptr, *other = nullptr;
  Boot([&](Scene& s) {
    Object& a = s.CreateObject("area");
    Place(a, {-300, 0}, {300, 300});
    // The area has no image; a component that handles pointer events is enough for its object to
    // be hit.
    area = &a.AddComponent<PointerLog>();
    Object& o = s.CreateObject("other");
    Place(o, {0, 600}, {300, 300});
    other = &o.AddComponent<PointerLog>();
    MakeButton(s, "start", {300, 0}, kButtonSize, *handlers, "A", &Handlers::A);
  });
  const Vec2 onArea = kCentre + Vec2{-300, 10};
  const Vec2 onButton = kCentre + Vec2{300, 0};
  const Vec2 onOther = kCentre + Vec2{0, 600};
  Down(onArea);
  Drag(onOther);
  Step();
  // The position is handed on as it is, not clamped to the canvas: the expected list holds {-50,
  // 3000}.
  Drag({-50, 3000});  // off the canvas
  Drag(onButton);
  // Released over the button, but the press belongs to the area, so the area gets the 'U' and the
  // button does not click.
  Up(onButton);
  Step();
  using C = PointerLog::Call;
  EXPECT_EQ(area->calls,
            (std::vector<C>{{'D', onArea}, {'G', onOther}, {'G', {-50, 3000}}, {'G', onButton}, {'U', onButton}}));
  EXPECT_TRUE(other->calls.empty());
  EXPECT_EQ(handlers->a, 0);

  // Without a press, drags and releases go nowhere.
  Down(kOutside);
  // The press at kOutside hit nothing, and moving onto the area afterwards does not hand it the
  // press. The count below therefore stays at the five calls of the first gesture.
  Drag(onArea);
  Up(onArea);
  Drag(onArea);
  Step();
  EXPECT_EQ(area->calls.size(), 5u);
}

TEST_F(UIFixture, PressOfAnObjectHiddenMeanwhileEndsSilently) {
  PointerLog* area = nullptr;
  Boot([&](Scene& s) {
    Object& a = s.CreateObject("area");
    Place(a, {0, 0}, {300, 300});
    area = &a.AddComponent<PointerLog>();
  });
  Down(kCentre);
  Step();
  // Hidden between press and release: the queued drag and release are dropped rather than
  // delivered or logged as errors.
  area->gameObject().SetActive(false);
  Drag(kCentre);
  Up(kCentre);
  Step();
  // Showing the object again does not revive the old press, so this second drag and release go
  // nowhere either and the 'D' remains the only call.
  area->gameObject().SetActive(true);
  Drag(kCentre);
  Up(kCentre);
  Step();
  EXPECT_EQ(area->calls, (std::vector<PointerLog::Call>{{'D', kCentre}}));
  EXPECT_EQ(ui->pressedObject(), nullptr);
}

class Thrower : public Component, public PointerHandler {
  SLANT_COMPONENT(Thrower)
 public:
  int ups = 0;
  // Throws on every press, to see whether the object still holds the press afterwards.
  void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("down broke"); }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
};

TEST_F(UIFixture, PointerHandlerCallsAreGuarded) {
  Thrower* thrower = nullptr;
  Boot([&](Scene& s) {
    Object& a = s.CreateObject("stick");
    Place(a, {0, 0}, {300, 300});
    thrower = &a.AddComponent<Thrower>();
  });
  Down(kCentre);
  Up(kCentre);
  Step();
  // The failed press handler does not cancel the press: the release still reaches the same object.
  EXPECT_EQ(thrower->ups, 1);
  EXPECT_TRUE(log.HasErrorContaining("Thrower.OnPointerDown on \"stick\" failed: down broke"));
}

// A joystick-like component whose handlers a scene binds to a touch area by name.
class Stick : public Component {
  SLANT_COMPONENT(Stick)
 public:
  std::vector<std::string> seen;
  void PointDown() { seen.push_back("PointDown"); }
  // Takes the event, while the other two handlers take nothing; Bind accepts both forms. The
  // position is cut to a whole number, which gives texts such as "Drag 600".
  void Drag(const PointerEvent& e) {
    if (e.position.x < 0) throw std::runtime_error("dragged off the left edge");
    seen.push_back("Drag " + std::to_string(static_cast<int>(e.position.x)));
  }
  void Drop() { seen.push_back("Drop"); }
};

TEST_F(UIFixture, PointerAreaRunsTheHandlersBoundToIt) {
  Stick* stick = nullptr;
  PointerArea* area = nullptr;
  Boot([&](Scene& s) {
    // The handlers live on an object without a place on the canvas. Only the touch area has to be
    // hit; it passes its events on to them.
    Object& host = s.CreateObject("joystick");
    stick = &host.AddComponent<Stick>();
    Object& touch = s.CreateObject("touchArea");
    Place(touch, {0, 0}, {1080, 1920});
    area = &touch.AddComponent<PointerArea>();
    area->Bind(PointerArea::Phase::Down, *stick, "PointDown", &Stick::PointDown);
    area->Bind(PointerArea::Phase::Drag, *stick, "Drag", &Stick::Drag);
    area->Bind(PointerArea::Phase::Up, *stick, "Drop", &Stick::Drop);
  });
  EXPECT_EQ(area->handlerName(PointerArea::Phase::Drag), "Drag");
  Down({500, 500});
  Drag({600, 500});
  // Negative x makes the handler throw before it records anything, so this drag is missing from
  // the list while the next drag and the release still arrive.
  Drag({-10, 500});
  Drag({700, 500});
  Up({700, 500});
  Step();
  EXPECT_EQ(stick->seen, (std::vector<std::string>{"PointDown", "Drag 600", "Drag 700", "Drop"}));
  // The error names the component and object that own the handler, not the touch area the event
  // came through.
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Stick.Drag on \"joystick\" failed: dragged off the left edge"}));

  // Once the joystick is gone the area's presses do nothing.
  rt.Destroy(stick->gameObject());
  Step();
  Down({500, 500});
  Up({500, 500});
  Step();
  // Still the one error from the drag above: a press on the area whose target is gone adds none.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace slant::uitest
