#pragma once
// Image: a filled shape that fills its RectTransform's box on the canvas (panels,
// button faces, knobs, icons). The game needs no image files: every look is a shape.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace slant {

// The renderer's shapes, each fitted to the element's box: Rect (the whole box),
// RoundedRect (corners rounded by cornerRadius), Circle (the ellipse inscribed in the
// box), Ring (that ellipse's outline, ringThickness wide), Star (outer points touching
// the box), Triangle (pointing up).
using ImageShape = ShapeKind;

class Image : public Component {
  SLANT_COMPONENT(Image)
  SLANT_KIND(Image, ComponentKind::UIImage)
 public:
  ImageShape shape = ImageShape::Rect;
  Color color{255, 255, 255, 255};
  // RoundedRect: corner radius in canvas pixels.
  float cornerRadius = 24.0f;
  // Ring: width of the outline in canvas pixels.
  float ringThickness = 12.0f;
  // Star: number of points (at least 3) and inner radius over outer radius (0 to 1).
  int starPoints = 5;
  float starInnerRatio = 0.5f;
  // Turns the shape about its centre, degrees counter-clockwise on screen (hit testing keeps
  // the unturned box).
  float rotation = 0.0f;
  // When set, the image takes pointer input: it catches a press on its box, so a panel
  // blocks the buttons beneath it.
  bool raycastTarget = true;

  // Reports an image that has no RectTransform (it cannot be placed, so it is not drawn).
  void Start() override;
};

}  // namespace slant
