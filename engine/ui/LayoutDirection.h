#pragma once
// LayoutDirection: which way a canvas element's rows run. Set on a canvas's top element, it
// holds for everything placed in it; an element can set its own for itself and its children.
//
// Right to left mirrors the layout across the parent's rectangle, as phones do for Arabic
// and Hebrew: an element's anchor and offset are read from the other side (TopLeft hangs
// from the top-right corner, an offset of +40 goes 40 px to the left), so rows, grids and
// corner buttons run from the right. Texts aligned Left or Right swap sides with their
// element, and an Image's rotation turns the other way, so an arrow made of turned strokes
// points the other way. Start and End alignments follow each paragraph's own direction, as
// before. An element that shows the world as it is (a picture of the field, a control
// that steers left or right) sets LeftToRight and keeps its place and look.
#include "engine/render/Renderer.h"

namespace slant {

enum class LayoutDirection {
  Inherit,  // the direction of the nearest element above; left to right at the top
  LeftToRight,
  RightToLeft,
};

// The side a label's lines go to in an element laid out mirrored or not: Left and Right swap
// when mirrored; Centre, Start and End stay.
constexpr HAlign LaidOutAlign(HAlign a, bool mirrored) {
  if (!mirrored) return a;
  if (a == HAlign::Left) return HAlign::Right;
  if (a == HAlign::Right) return HAlign::Left;
  return a;
}

// An Image's rotation, degrees counter-clockwise on screen, as drawn mirrored or not.
constexpr float LaidOutRotation(float degrees, bool mirrored) { return mirrored ? -degrees : degrees; }

}  // namespace slant
