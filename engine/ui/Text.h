#pragma once
// Text: a label drawn inside its RectTransform's box. The game replaces `text` freely;
// the renderer keeps the rendered texture until the string (or its style) changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace slant {

// The renderer's alignments: HAlign Left, Centre, Right, and Start and End, which follow
// the direction each paragraph reads in; VAlign Top, Middle, Bottom.
using HorizontalAlign = HAlign;
using VerticalAlign = VAlign;

struct FittedText;
class Text;
FittedText FitText(Renderer& renderer, const Text& text, Rect box, float scale, bool remember);

class Text : public Component {
  SLANT_COMPONENT(Text)
  SLANT_KIND(Text, ComponentKind::UIText)
 public:
  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  std::string text;
  // Font size in canvas pixels (the line height the font is asked for).
  float fontSize = 48.0f;
  // A text too long for its box at `fontSize` is drawn smaller, down to this size
  // (canvas pixels), and wraps at the line break opportunities when `wrap` is set; at
  // this size a word still wider than the box is split between two characters. A floor
  // at or above `fontSize` keeps the size fixed.
  float minFontSize = 24.0f;
  Color color{255, 255, 255, 255};
  HorizontalAlign horizontal = HorizontalAlign::Centre;
  VerticalAlign vertical = VerticalAlign::Middle;
  // Wraps lines at the box's width; otherwise one line per line break in `text`.
  bool wrap = true;
  // Room (canvas pixels) the text keeps clear inside its box on every side, so wrapped
  // lines and the marks above and below them stay off the box's edges: the text is
  // fitted into the smaller box when it fits there at a size down to its floor, else into
  // the whole box. 0: the whole box.
  float padding = 0.0f;
  bool bold = false;
  // When set, the label catches pointer presses on its box. Off by default, so labels
  // never block what lies beneath (a label on a button passes the press to the button
  // either way: presses go to the nearest Button or pointer area at or above the hit).
  bool raycastTarget = false;

  // Reports a label that has no RectTransform (it cannot be placed, so it is not drawn).
  void Start() override;

 private:
  friend FittedText FitText(Renderer& renderer, const Text& text, Rect box, float scale, bool remember);
  // The last size chosen to fit, and what it was chosen for, so a steady label is not
  // measured again every frame.
  struct FitMemo {
    // Room for the texts a label shows, made with it (its first fitting may come in play,
    // when it first shows, and a changing label's texts grow).
    FitMemo() { text.reserve(kTextRoom); }
    static constexpr std::size_t kTextRoom = 96;
    bool valid = false;
    std::string text;
    float fontSize = 0, minFontSize = 0, scale = 0, padding = 0;
    Rect box;
    bool wrap = false, bold = false;
    const Renderer* renderer = nullptr;
    float pixelSize = 0;
    bool breakWords = false, fits = true;
    bool padded = false;  // drawn in the box less its padding
  };
  mutable FitMemo fit_;
};

}  // namespace slant
