#pragma once
// Fitting a label's text into its rectangle: the size it is drawn at (from its font size
// down to its floor) and whether, drawn so, it lies inside the rectangle.
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace slant {

class Text;

struct FittedText {
  float pixelSize = 0;      // output pixels
  bool breakWords = false;  // words wider than the box are split between characters
  bool fits = true;         // the text at that size lies inside the box
  Rect box;                 // where it is drawn and wrapped: the box, less its padding when it fits so
};

// Chooses how `text` is drawn in `box` (output pixels; `scale` output pixels per canvas
// pixel): the largest whole-pixel size from its font size down to its floor at which the
// text, wrapped at line break opportunities when it wraps, is no wider and no taller than
// the box. When none is, it takes the floor and, when it wraps, splits words too wide for
// the box between characters; `fits` then says whether even that fits. With `remember`,
// the choice is kept on the label and reused until its text, sizes, box or renderer
// change (so a steady frame measures nothing).
FittedText FitText(Renderer& renderer, const Text& text, Rect box, float scale, bool remember);

// How `text` is drawn in `box` (output pixels) when the UI draws it, in an element laid
// out mirrored or not: at the size FitText chooses (remembered on the label), in its box
// less its padding when it fits so; `fits` says whether it does.
TextDraw LabelDraw(Renderer& renderer, const Text& text, Rect box, float scale, bool mirrored, bool& fits);

// True when `text` has a RectTransform and its text, at the size it is drawn with, is no
// wider and no taller than the label's rectangle. Measured with the running renderer,
// or with the headless estimate when the runtime draws nothing. An empty text fits.
bool TextFitsBox(Runtime& runtime, const Text& text);

}  // namespace slant
