// Buttons bound to handlers by name: pressing by name, finding and listing buttons, and
// what a click does when its target is gone or rebinds the button.
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace slant::uitest {
namespace {

// In canvas pixels. With the default centre anchor, a button this size at {0, 0} covers x 440 to
// 640 and y 910 to 1010 of the 1080 x 1920 canvas.
constexpr Vec2 kSize{200, 100};

TEST_F(UIFixture, PressButtonClicksTheButtonBoundToTheHandler) {
  Boot([&](Scene& s) {
    MakeButton(s, "first", {0, -300}, kSize, *handlers, "A", &Handlers::A);
    MakeButton(s, "second", {0, 300}, kSize, *handlers, "B", &Handlers::B);
  });
  EXPECT_TRUE(PressButton(rt, "B"));
  EXPECT_EQ(handlers->a, 0);
  // One press runs just the handler of the button whose bound name matches; "A" stays at 0.
  EXPECT_EQ(handlers->b, 1);
  EXPECT_FALSE(PressButton(rt, "Missing"));
  EXPECT_FALSE(PressButton(rt, ""));
  EXPECT_FALSE(PressButton(rt, "b"));  // names compare exactly
  EXPECT_EQ(handlers->b, 1);
}

// All four buttons share the name "A" and are created in draw order, so each step below hides or
// locks one more and shows which button is reached next.
TEST_F(UIFixture, PressButtonTakesTheFirstPressableOneInDrawOrder) {
  Button *hidden = nullptr, *locked = nullptr, *open = nullptr, *later = nullptr;
  Boot([&](Scene& s) {
    hidden = &MakeButton(s, "hidden", {0, -600}, kSize, *handlers, "A", &Handlers::A);
    hidden->gameObject().SetActive(false);
    locked = &MakeButton(s, "locked", {0, -300}, kSize, *handlers, "A", &Handlers::A);
    locked->interactable = false;
    open = &MakeButton(s, "open", {0, 0}, kSize, *handlers, "A", &Handlers::A);
    later = &MakeButton(s, "later", {0, 300}, kSize, *handlers, "A", &Handlers::B);
  });
  // FindButton skips hidden buttons but not locked ones.
  EXPECT_EQ(FindButton(rt, "A"), locked);
  EXPECT_EQ(FindButton(rt, "Missing"), nullptr);

  // PressButton passes over the locked button that FindButton has just returned, so a button that
  // was found is not necessarily one that can be pressed.
  EXPECT_TRUE(PressButton(rt, "A"));
  EXPECT_EQ(handlers->a, 1);  // "open", not "later" (bound to B's method under the name A)
  EXPECT_EQ(handlers->b, 0);

  // With "open" locked too, the search goes on to "later", and the press shows up in b instead of
  // a.
  open->interactable = false;
  EXPECT_TRUE(PressButton(rt, "A"));
  EXPECT_EQ(handlers->b, 1);

  // The two buttons still active are both locked: nothing can be pressed, yet "locked" is still
  // found.
  later->gameObject().SetActive(false);
  EXPECT_FALSE(PressButton(rt, "A"));
  EXPECT_EQ(FindButton(rt, "A"), locked);
  locked->gameObject().SetActive(false);
  open->gameObject().SetActive(false);
  EXPECT_EQ(FindButton(rt, "A"), nullptr);
}

TEST_F(UIFixture, DestroyedTargetMakesTheClickANoOp) {
  Button* button = nullptr;
  Handlers* victim = nullptr;
  Boot([&](Scene& s) {
    // The handlers sit on an object of their own, so destroying it leaves the button alive with a
    // binding whose target is gone.
    victim = &s.CreateObject("victim").AddComponent<Handlers>();
    button = &MakeButton(s, "start", {0, 0}, kSize, *victim, "A", &Handlers::A);
  });
  EXPECT_EQ(button->target(), victim);
  rt.Destroy(victim->gameObject());
  // The target is checked only after a frame has run. From here on the test asks the button and no
  // longer uses victim.
  Step();
  EXPECT_EQ(button->target(), nullptr);
  EXPECT_FALSE(button->Click());
  EXPECT_FALSE(PressButton(rt, "A"));
  Tap(kCentre);
  // The name outlives the target, so PressButton returned false above because of the dead target,
  // not because the name was unknown.
  EXPECT_EQ(button->handlerName(), "A");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(UIFixture, UnboundButtonDoesNothing) {
  Button* button = nullptr;
  Boot([&](Scene& s) { button = &Panel(s, "plain", {0, 0}, kSize).AddComponent<Button>(); });
  EXPECT_EQ(button->handlerName(), "");
  EXPECT_FALSE(button->Click());
  Tap(kCentre);
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// A handler that binds its own button to another handler while it runs.
class Switcher : public Component {
  SLANT_COMPONENT(Switcher)
 public:
  Ref<Button> button{"button"};
  int on = 0, off = 0;
  void TurnOn() {
    ++on;
    // This replaces the binding whose call is still running, so a click has to survive its own
    // handler being swapped out halfway.
    button->Bind(*this, "TurnOff", &Switcher::TurnOff);
  }
  void TurnOff() {
    ++off;
    button->Bind(*this, "TurnOn", &Switcher::TurnOn);
  }
};

TEST_F(UIFixture, HandlerMayRebindItsOwnButton) {
  Switcher* sw = nullptr;
  Boot([&](Scene& s) {
    Button& b = Panel(s, "switch", {0, 0}, kSize).AddComponent<Button>();
    sw = &s.CreateObject("switcher").AddComponent<Switcher>();
    // Both handlers go through this reference, so it must be set before the first tap.
    sw->button = b;
    b.Bind(*sw, "TurnOn", &Switcher::TurnOn);
  });
  // The first tap gives on = 1 and leaves "TurnOff" bound, the second gives off = 1 and binds
  // "TurnOn" again, and the press by name gives on = 2.
  Tap(kCentre);
  EXPECT_EQ(FindButton(rt, "TurnOff"), sw->button.get());
  Tap(kCentre);
  EXPECT_TRUE(PressButton(rt, "TurnOn"));
  EXPECT_EQ(sw->on, 2);
  EXPECT_EQ(sw->off, 1);
}

TEST_F(UIFixture, ListButtonsGivesTheActiveButtonsAndWhetherATapReachesThem) {
  Button *top = nullptr, *covered = nullptr, *offCanvas = nullptr;
  Boot([&](Scene& s) {
    top = &MakeButton(s, "top", {0, 20}, {300, 120}, *handlers, "A", &Handlers::A);
    // The offset {0, 20} now counts from the middle of the top edge: x is (1080 - 300) / 2 = 390
    // and y is 20, the rectangle expected below.
    top->gameObject().GetComponent<RectTransform>()->anchor = Anchor::TopCentre;
    covered = &MakeButton(s, "covered", {0, 0}, kSize, *handlers, "B", &Handlers::B);
    MakeButton(s, "hidden", {0, 400}, kSize, *handlers, "B", &Handlers::B).gameObject().SetActive(false);
    // Covers x 240 to 840 and y 660 to 1260, so it lies over all of "covered" but clear of "top",
    // which ends at y 140.
    Panel(s, "popup", {0, 0}, {600, 600});
    // A button with no place on the canvas can still be pressed by name.
    offCanvas = &s.CreateObject("shortcut").AddComponent<Button>();
    offCanvas->Bind(*handlers, "A", &Handlers::A);
  });
  std::vector<ButtonInfo> list;
  ListButtons(rt, list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].button, top);
  EXPECT_EQ(list[0].rect, (Rect{390, 20, 300, 120}));
  EXPECT_TRUE(list[0].tappable);
  EXPECT_EQ(list[1].button, covered);
  EXPECT_EQ(list[1].rect, (Rect{440, 910, 200, 100}));
  // Being covered clears only the tappable flag; the button stays in the list because it is
  // active.
  EXPECT_FALSE(list[1].tappable);
  EXPECT_EQ(list[2].button, offCanvas);
  EXPECT_FALSE(list[2].tappable);

  // Reused: the list is replaced, not appended to.
  top->gameObject().SetActive(false);
  ListButtons(rt, list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(ListButtons(rt).size(), 2u);
}

TEST_F(UIFixture, TintDimsLockedButtonsAndDarkensHeldOnes) {
  Button* button = nullptr;
  Boot([&](Scene& s) { button = &MakeButton(s, "start", {0, 0}, kSize, *handlers, "A", &Handlers::A); });
  const Color base{200, 100, 40, 255};
  EXPECT_EQ(button->Tint(base), base);
  Down(kCentre);
  Step();
  // Held, each colour channel falls to three quarters (200 to 150, 100 to 75, 40 to 30) and alpha
  // stays.
  EXPECT_EQ(button->Tint(base), (Color{150, 75, 30, 255}));
  Up(kCentre);
  Step();
  button->interactable = false;
  // Locked, the colour stays and alpha drops from 255 to 128.
  EXPECT_EQ(button->Tint(base), (Color{200, 100, 40, 128}));
  // A locked button is not shown as held when pressed.
  Down(kCentre);
  Step();
  EXPECT_FALSE(button->pressed());
}

TEST_F(UIFixture, ElementsWithoutAPlaceAreReported) {
  Boot([&](Scene& s) {
    // Neither object is given a place, and both errors are expected as soon as Boot returns, each
    // naming the component type and its object.
    s.CreateObject("loose image").AddComponent<Image>();
    s.CreateObject("loose label").AddComponent<Text>("hi");
  });
  EXPECT_TRUE(log.HasErrorContaining("Image on \"loose image\" has no RectTransform"));
  EXPECT_TRUE(log.HasErrorContaining("Text on \"loose label\" has no RectTransform"));
}

}  // namespace
}  // namespace slant::uitest
