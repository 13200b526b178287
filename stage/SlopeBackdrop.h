#pragma once
// The play scene's ground: world-fixed bands that the following camera slides past, so the
// slope visibly streams up the screen. A band that has left the view at the top moves
// below the lowest one. (BackGround and its kin scroll against a camera fixed at the
// origin; the play camera travels down without end.)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace slant::stage {

class SlopeBackdrop : public Component {
  SLANT_COMPONENT(SlopeBackdrop)
 public:
  // The camera whose view the bands fill.
  Ref<Object> view{"view"};
  // Half the view's height, world units.
  float viewHalfHeight = 8.0f;
  // The bands, stacked one bandHeight apart.
  std::vector<Ref<Object>> bands;
  float bandHeight = 4.0f;

  void LateUpdate() override;
};

}  // namespace slant::stage
