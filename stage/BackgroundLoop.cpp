#include "stage/BackgroundLoop.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace slant::stage {

void BackgroundLoop::Awake() {
  auto* box = gameObject().GetComponent<BoxCollider2D>();
  if (!box) throw MissingReference("BoxCollider2D", BoxCollider2D::kKindName);
  width = box->size.y;
}

void BackgroundLoop::Update() {
  if (transform().position().y >= width) Reposition();
}

// Back down along the axis it rises, two heights: behind its partner, so the pair
// never shows a gap.
void BackgroundLoop::Reposition() {
  const Vec3 p = transform().position();
  transform().SetPosition({p.x, p.y - 2.0f * width, 0.0f});
}

}  // namespace slant::stage
