#pragma once
// Whether a label's text, laid out as the canvas draws it, lies inside its rectangle.
#include "engine/core/Runtime.h"

namespace slant {

class Text;

// True when `text` has a RectTransform and its text, at the size it is drawn with, is no
// wider and no taller than the label's rectangle. Measured with the running renderer,
// or with the headless estimate when the runtime draws nothing. An empty text fits.
bool TextFitsBox(Runtime& runtime, const Text& text);

}  // namespace slant
