#pragma once
// Text: a label drawn inside its RectTransform's box. The game replaces `text` freely;
// the renderer keeps the rendered texture until the string (or its style) changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace slant {

// The renderer's alignments: HAlign Left, Centre, Right; VAlign Top, Middle, Bottom.
using HorizontalAlign = HAlign;
using VerticalAlign = VAlign;

class Text : public Component {
  SLANT_COMPONENT(Text)
 public:
  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  std::string text;
  // Font size in canvas pixels (the line height the font is asked for).
  float fontSize = 48.0f;
  Color color{255, 255, 255, 255};
  HorizontalAlign horizontal = HorizontalAlign::Centre;
  VerticalAlign vertical = VerticalAlign::Middle;
  // Wraps lines at the box's width; otherwise one line per line break in `text`.
  bool wrap = true;
  bool bold = false;
  // When set, the label catches pointer presses on its box. Off by default, so labels
  // never block what lies beneath (a label on a button passes the press to the button
  // either way: presses go to the nearest Button or pointer area at or above the hit).
  bool raycastTarget = false;

  // Reports a label that has no RectTransform (it cannot be placed, so it is not drawn).
  void Start() override;
};

}  // namespace slant
