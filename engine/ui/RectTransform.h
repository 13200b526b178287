#pragma once
// RectTransform: where a UI element sits on the canvas and how big it is.
//
// The canvas is 1080 x 1920 reference pixels, origin at the top-left corner, y pointing
// down; the renderer letterboxes it onto the window. An element is placed relative to
// its parent element (the nearest ancestor object with a RectTransform) or, for a
// top-level element, relative to the whole canvas:
//
//   anchor Centre (the default): the element's centre sits at the parent's centre plus
//   anchoredPosition.
//   Any other anchor names a point of the parent's rectangle (an edge midpoint or a
//   corner); the element's own matching point sits there, plus anchoredPosition. So
//   TopCentre with anchoredPosition (0, 20) hangs a bar 20 px below the top edge, and
//   BottomRight with (-30, -30) puts a button 30 px in from the bottom-right corner.
//
// In an element laid out right to left (LayoutDirection.h) the anchor and the offset's x
// are read from the other side of the parent: the whole layout mirrors.
//
// The object's world transform (position, rotation, scale) plays no part in the canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutDirection.h"

namespace slant {

// Canvas size in reference pixels.
struct UICanvas {
  static constexpr float kWidth = 1080.0f;
  static constexpr float kHeight = 1920.0f;
  static constexpr Rect Bounds() { return {0.0f, 0.0f, kWidth, kHeight}; }
};

// Screen positions: pixels of the 1080 x 1920 screen measured from its bottom-left
// corner, x to the right, y up, depth 0. The canvas covers the screen exactly, so a
// canvas point and a screen position name the same pixel, with y counted from the other
// edge.
constexpr Vec3 CanvasToScreen(Vec2 canvasPoint) { return {canvasPoint.x, UICanvas::kHeight - canvasPoint.y, 0.0f}; }
constexpr Vec2 ScreenToCanvas(Vec3 screenPosition) { return {screenPosition.x, UICanvas::kHeight - screenPosition.y}; }

enum class Anchor {
  Centre,
  TopLeft,
  TopCentre,
  TopRight,
  MiddleLeft,
  MiddleRight,
  BottomLeft,
  BottomCentre,
  BottomRight,
};

class RectTransform : public Component {
  SLANT_COMPONENT(RectTransform)
  SLANT_KIND(RectTransform, ComponentKind::UIRect)
 public:
  // The point of the parent's rectangle the element hangs from (see above).
  Anchor anchor = Anchor::Centre;
  // Offset from the anchor point, in canvas pixels, y down.
  Vec2 anchoredPosition{};
  // Width and height in canvas pixels.
  Vec2 sizeDelta{100.0f, 100.0f};
  // The way rows run in this element and the ones in it (LayoutDirection.h).
  LayoutDirection layoutDirection = LayoutDirection::Inherit;

  // This element's own direction, or the nearest element's above that sets one; left to
  // right when none does.
  LayoutDirection ResolvedDirection() const;
  // True when the element is laid out right to left.
  bool mirrored() const { return ResolvedDirection() == LayoutDirection::RightToLeft; }

  // The element's rectangle in canvas pixels.
  Rect CanvasRect() const;
  // The centre of CanvasRect().
  Vec2 CanvasCentre() const;
  // Moves the element so that its centre lands on `canvasPoint` (the anchor stays).
  void SetCanvasCentre(Vec2 canvasPoint);
  // The element's position on the screen-space UI layer: its centre as a screen position
  // (above), and the move that puts its centre there.
  Vec3 screenPosition() const { return CanvasToScreen(CanvasCentre()); }
  void SetScreenPosition(Vec3 screen) { SetCanvasCentre(ScreenToCanvas(screen)); }
  // The rectangle's height in pixels.
  float height() const { return sizeDelta.y; }
  // The rectangle this element is placed in: the parent element's, or the canvas.
  Rect ParentCanvasRect() const;
  // The nearest ancestor object's RectTransform, or nullptr for a top-level element.
  RectTransform* ParentElement() const;
};

// The fraction (0, 0.5 or 1 per axis) of a rectangle that `anchor` names: TopLeft is
// (0, 0), Centre (0.5, 0.5), BottomRight (1, 1).
Vec2 AnchorFraction(Anchor anchor);

}  // namespace slant
