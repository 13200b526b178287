/*
 * Acts only while a main camera exists: with it at y 30 and distance 20, objects below 10 go.
 */
#include "colourball/SweepBelowView.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace slant::colourball {

void SweepBelowView::LateUpdate() {
  const Camera* camera = Camera::main(runtime());
  if (camera && gameObject().position().y < camera->transform().position().y - distance) Destroy(gameObject());
}

}  // namespace slant::colourball
