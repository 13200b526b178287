/*
 * Recycles ground bands by whole stack heights, which keeps their spacing.
 */
#include "stage/SlopeBackdrop.h"

namespace slant::stage {

void SlopeBackdrop::LateUpdate() {
  const float viewTop = view->position().y + viewHalfHeight;
  const float loop = bandHeight * static_cast<float>(bands.size());
  for (auto& band : bands) {
    Object& b = band.Require();
    // Tests the band's lower edge; four bands of 4 drop by 16.
    if (b.position().y - 0.5f * bandHeight > viewTop) b.localPosition.y -= loop;
  }
}

}  // namespace slant::stage
