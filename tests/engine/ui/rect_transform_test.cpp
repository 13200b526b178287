// Placing elements on the 1080 x 1920 canvas: anchors, nesting, moving by centre.
#include <gtest/gtest.h>

#include <vector>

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

// A canvas laid out right to left mirrors every element across its parent: anchors and
// offsets are read from the other side, at every depth, while sizes and y stay.
TEST_F(UIFixture, ARightToLeftCanvasMirrorsEveryElementAcrossItsParent) {
  struct Case {
    Anchor anchor;
    Vec2 offset;
    Rect leftToRight, rightToLeft;  // inside a 400 x 300 card whose own offset is (100, 0)
  };
  const Case cases[] = {
      {Anchor::TopLeft, {10, 20}, {450, 830, 50, 40}, {580, 830, 50, 40}},
      {Anchor::TopRight, {-10, 20}, {780, 830, 50, 40}, {250, 830, 50, 40}},
      {Anchor::MiddleLeft, {30, 0}, {470, 940, 50, 40}, {560, 940, 50, 40}},
      {Anchor::BottomRight, {-5, -5}, {785, 1065, 50, 40}, {245, 1065, 50, 40}},
      {Anchor::TopCentre, {60, 0}, {675, 810, 50, 40}, {355, 810, 50, 40}},
      {Anchor::Centre, {0, 0}, {615, 940, 50, 40}, {415, 940, 50, 40}},
  };
  RectTransform *canvas = nullptr, *card = nullptr;
  std::vector<RectTransform*> elements;
  Boot([&](Scene& s) {
    Object& root = s.CreateObject("canvas");
    canvas = &Place(root, {0, 0}, {1080, 1920});
    Object& cardObject = s.CreateObject("card", &root);
    card = &Place(cardObject, {100, 0}, {400, 300});
    for (const Case& c : cases)
      elements.push_back(&Place(s.CreateObject("element", &cardObject), c.offset, {50, 40}, c.anchor));
  });
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(elements[i]->mirrored());
    EXPECT_EQ(elements[i]->CanvasRect(), cases[i].leftToRight);
  }
  canvas->layoutDirection = LayoutDirection::RightToLeft;
  EXPECT_EQ(card->CanvasRect(), (Rect{240, 810, 400, 300}));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_TRUE(elements[i]->mirrored());
    EXPECT_EQ(elements[i]->CanvasRect(), c.rightToLeft);
    // The mirror image of the left-to-right rectangle across the canvas's middle.
    EXPECT_FLOAT_EQ(c.rightToLeft.x, 1080 - (c.leftToRight.x + c.leftToRight.w));
  }
}

// An element that keeps left to right keeps its place and its children's, inside a canvas
// that runs right to left; an element further down may turn right to left again.
TEST_F(UIFixture, AnElementCanKeepLeftToRightInsideAMirroredCanvas) {
  RectTransform *canvas = nullptr, *kept = nullptr, *inKept = nullptr, *again = nullptr;
  Boot([&](Scene& s) {
    Object& root = s.CreateObject("canvas");
    canvas = &Place(root, {0, 0}, {1080, 1920});
    Object& k = s.CreateObject("kept", &root);
    kept = &Place(k, {40, -60}, {220, 220}, Anchor::BottomLeft);
    inKept = &Place(s.CreateObject("in kept", &k), {10, 0}, {20, 20}, Anchor::MiddleLeft);
    again = &Place(s.CreateObject("again", &k), {10, 0}, {20, 20}, Anchor::MiddleLeft);
  });
  canvas->layoutDirection = LayoutDirection::RightToLeft;
  kept->layoutDirection = LayoutDirection::LeftToRight;
  again->layoutDirection = LayoutDirection::RightToLeft;
  EXPECT_EQ(kept->CanvasRect(), (Rect{40, 1640, 220, 220}));
  EXPECT_FALSE(inKept->mirrored());
  EXPECT_EQ(inKept->CanvasRect(), (Rect{50, 1740, 20, 20}));
  EXPECT_EQ(again->CanvasRect(), (Rect{230, 1740, 20, 20}));
}

// Moving a mirrored element by its centre lands it where asked, and the move is kept in
// the offset as the mirrored layout reads it.
TEST_F(UIFixture, SetCanvasCentreLandsAMirroredElementWhereAsked) {
  RectTransform *canvas = nullptr, *knob = nullptr;
  Boot([&](Scene& s) {
    Object& root = s.CreateObject("canvas");
    canvas = &Place(root, {0, 0}, {1080, 1920});
    knob = &Place(s.CreateObject("knob", &root), {50, 0}, {80, 80}, Anchor::MiddleLeft);
  });
  canvas->layoutDirection = LayoutDirection::RightToLeft;
  EXPECT_EQ(knob->CanvasRect(), (Rect{950, 920, 80, 80}));
  knob->SetCanvasCentre({700, 960});
  EXPECT_FLOAT_EQ(knob->CanvasCentre().x, 700);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 340);
}

TEST(LaidOutAlign, OnlyTheSidesSwapWhenMirrored) {
  EXPECT_EQ(LaidOutAlign(HAlign::Left, true), HAlign::Right);
  EXPECT_EQ(LaidOutAlign(HAlign::Right, true), HAlign::Left);
  for (HAlign a : {HAlign::Centre, HAlign::Start, HAlign::End}) EXPECT_EQ(LaidOutAlign(a, true), a);
  for (HAlign a : {HAlign::Left, HAlign::Centre, HAlign::Right, HAlign::Start, HAlign::End})
    EXPECT_EQ(LaidOutAlign(a, false), a);
  EXPECT_EQ(LaidOutRotation(45, true), -45);
  EXPECT_EQ(LaidOutRotation(45, false), 45);
}

}  // namespace
}  // namespace slant::uitest
