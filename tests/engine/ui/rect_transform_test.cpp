// Placing elements on the 1080 x 1920 canvas: anchors, nesting, moving by centre.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

struct AnchorCase {
  Anchor anchor;
  Rect expected;
};

class AnchorTest : public UIFixture, public ::testing::WithParamInterface<AnchorCase> {};

// A 200 x 100 top-level element, offset (10, 20) from each anchor point of the canvas.
TEST_P(AnchorTest, TopLevelElementHangsFromTheCanvas) {
  RectTransform* rt = nullptr;
  Boot([&](Scene& s) { rt = &Place(s.CreateObject("e"), {10, 20}, {200, 100}, GetParam().anchor); });
  EXPECT_EQ(rt->CanvasRect(), GetParam().expected);
  EXPECT_EQ(rt->ParentElement(), nullptr);
  EXPECT_EQ(rt->ParentCanvasRect(), (Rect{0, 0, 1080, 1920}));
}

INSTANTIATE_TEST_SUITE_P(EveryAnchor, AnchorTest,
                         ::testing::Values(AnchorCase{Anchor::Centre, {450, 930, 200, 100}},
                                           AnchorCase{Anchor::TopLeft, {10, 20, 200, 100}},
                                           AnchorCase{Anchor::TopCentre, {450, 20, 200, 100}},
                                           AnchorCase{Anchor::TopRight, {890, 20, 200, 100}},
                                           AnchorCase{Anchor::MiddleLeft, {10, 930, 200, 100}},
                                           AnchorCase{Anchor::MiddleRight, {890, 930, 200, 100}},
                                           AnchorCase{Anchor::BottomLeft, {10, 1840, 200, 100}},
                                           AnchorCase{Anchor::BottomCentre, {450, 1840, 200, 100}},
                                           AnchorCase{Anchor::BottomRight, {890, 1840, 200, 100}}));

TEST_F(UIFixture, NestedElementsFollowTheNearestElementAbove) {
  RectTransform *parent = nullptr, *child = nullptr, *grandchild = nullptr;
  Boot([&](Scene& s) {
    Object& p = s.CreateObject("parent");
    parent = &Place(p, {100, 0}, {400, 400});
    // An object without a RectTransform in between does not count as an element.
    Object& group = s.CreateObject("group", &p);
    group.localPosition = {5000, 5000, 0};  // the world transform plays no part
    Object& c = s.CreateObject("child", &group);
    child = &Place(c, {10, 10}, {50, 50}, Anchor::TopLeft);
    grandchild = &Place(s.CreateObject("grandchild", &c), {0, 0}, {10, 10}, Anchor::BottomRight);
  });
  EXPECT_EQ(parent->CanvasRect(), (Rect{440, 760, 400, 400}));
  EXPECT_EQ(child->ParentElement(), parent);
  EXPECT_EQ(child->CanvasRect(), (Rect{450, 770, 50, 50}));
  EXPECT_EQ(grandchild->CanvasRect(), (Rect{490, 810, 10, 10}));

  parent->anchoredPosition = {-100, -200};
  EXPECT_EQ(child->CanvasRect(), (Rect{250, 570, 50, 50}));
  EXPECT_EQ(grandchild->CanvasRect(), (Rect{290, 610, 10, 10}));
}

TEST_F(UIFixture, SetCanvasCentreMovesTheElementKeepingItsAnchor) {
  RectTransform* knob = nullptr;
  Boot([&](Scene& s) {
    Object& base = s.CreateObject("base");
    Place(base, {0, 300}, {300, 300});
    knob = &Place(s.CreateObject("knob", &base), {-7, -9}, {80, 80}, Anchor::BottomRight);
  });
  knob->SetCanvasCentre({123, 1500});
  EXPECT_EQ(knob->anchor, Anchor::BottomRight);
  EXPECT_FLOAT_EQ(knob->CanvasCentre().x, 123);
  EXPECT_FLOAT_EQ(knob->CanvasCentre().y, 1500);
  EXPECT_EQ(knob->CanvasRect(), (Rect{83, 1460, 80, 80}));
}

}  // namespace
}  // namespace slant::uitest
