/*
 * Works out canvas rectangles on demand by recursing through the parent elements up to the canvas.
 * Nothing is cached here, so moving an ancestor shows in the next call, and each call costs a walk
 * up the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

namespace slant {

Vec2 AnchorFraction(Anchor anchor) {
  switch (anchor) {
    case Anchor::Centre:
      return {0.5f, 0.5f};
    case Anchor::TopLeft:
      return {0.0f, 0.0f};
    case Anchor::TopCentre:
      return {0.5f, 0.0f};
    case Anchor::TopRight:
      return {1.0f, 0.0f};
    case Anchor::MiddleLeft:
      return {0.0f, 0.5f};
    case Anchor::MiddleRight:
      return {1.0f, 0.5f};
    case Anchor::BottomLeft:
      return {0.0f, 1.0f};
    case Anchor::BottomCentre:
      return {0.5f, 1.0f};
    case Anchor::BottomRight:
      return {1.0f, 1.0f};
  }
  return {0.5f, 0.5f};
}

RectTransform* RectTransform::ParentElement() const {
  // Objects without a RectTransform are passed over, so a plain grouping object does not break the
  // chain.
  for (Object* o = gameObject().parent(); o; o = o->parent())
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

LayoutDirection RectTransform::ResolvedDirection() const {
  if (layoutDirection != LayoutDirection::Inherit) return layoutDirection;
  for (const RectTransform* rt = ParentElement(); rt; rt = rt->ParentElement())
    if (rt->layoutDirection != LayoutDirection::Inherit) return rt->layoutDirection;
  return LayoutDirection::LeftToRight;
}

Rect RectTransform::ParentCanvasRect() const {
  const RectTransform* parent = ParentElement();
  return parent ? parent->CanvasRect() : UICanvas::Bounds();
}

Rect RectTransform::CanvasRect() const {
  const Rect p = ParentCanvasRect();
  Vec2 f = AnchorFraction(anchor);
  float dx = anchoredPosition.x;
  if (mirrored()) {
    f.x = 1.0f - f.x;
    dx = -dx;
  }
  // The parent's anchor point, and the element's own matching point placed on it.
  const float ax = p.x + f.x * p.w + dx;
  const float ay = p.y + f.y * p.h + anchoredPosition.y;
  // BottomRight, offset (-30, -30), size 200 x 100 on the canvas: the anchor point is (1050, 1890)
  // and the top-left corner (850, 1790). Mirrored, f.x is 0 and dx is 30, so the left edge is at
  // 30.
  return {ax - f.x * sizeDelta.x, ay - f.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

Vec2 RectTransform::CanvasCentre() const {
  const Rect r = CanvasRect();
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void RectTransform::SetCanvasCentre(Vec2 canvasPoint) {
  // Size and anchor stay fixed, so the centre moves one for one with the offset and the difference
  // can be added to it.
  Vec2 move = canvasPoint - CanvasCentre();
  if (mirrored()) move.x = -move.x;  // the offset's x runs the other way
  anchoredPosition = anchoredPosition + move;
}

}  // namespace slant
