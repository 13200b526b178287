// Screen positions: pixels from the bottom-left corner, y up. A touch area's events give
// them, and a screen-space element is placed by them and reports its own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PointerArea.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

class Finger : public Component {
  SLANT_COMPONENT(Finger)
 public:
  std::vector<Vec3> seen;
  void At(const PointerEvent& e) { seen.push_back(ScreenPosition(e)); }
};

TEST_F(UIFixture, TouchAreaEventsCarryScreenPositionsFromTheBottomLeft) {
  Finger* finger = nullptr;
  Boot([&](Scene& s) {
    Object& touch = s.CreateObject("touchArea");
    Place(touch, {0, 0}, {1080, 1920});
    finger = &touch.AddComponent<Finger>();
    auto& area = touch.AddComponent<PointerArea>();
    area.Bind(PointerArea::Phase::Down, *finger, "At", &Finger::At);
    area.Bind(PointerArea::Phase::Drag, *finger, "At", &Finger::At);
    area.Bind(PointerArea::Phase::Up, *finger, "At", &Finger::At);
  });
  Down({100, 1900});  // near the bottom-left corner
  Step();
  Drag({1000, 20});  // near the top-right corner
  Step();
  Up({540, 960});
  Step();
  EXPECT_EQ(finger->seen, (std::vector<Vec3>{{100, 20, 0}, {1000, 1900, 0}, {540, 960, 0}}));
}

TEST_F(UIFixture, ElementsArePlacedAndReadInScreenPositions) {
  RectTransform *base = nullptr, *knob = nullptr;
  Boot([&](Scene& s) {
    Object& b = s.CreateObject("base");
    base = &Place(b, {0, 600}, {300, 200}, Anchor::Centre);
    knob = &Place(s.CreateObject("knob", &b), {0, 0}, {80, 80});
  });
  EXPECT_EQ(base->screenPosition(), Vec3(540, 360, 0));
  EXPECT_EQ(base->height(), 200.0f);
  base->SetScreenPosition({100, 1800, 0});
  EXPECT_EQ(base->CanvasCentre(), Vec2(100, 120));
  EXPECT_EQ(knob->screenPosition(), Vec3(100, 1800, 0));  // a child travels with its parent
  knob->SetScreenPosition({130, 1800, 0});
  EXPECT_EQ(knob->screenPosition(), Vec3(130, 1800, 0));
  EXPECT_EQ(base->screenPosition(), Vec3(100, 1800, 0));
}

}  // namespace
}  // namespace slant::uitest
