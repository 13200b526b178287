#pragma once
// A star pickup: when an object tagged "Player" touches it, its picture goes out, a sound
// plays and the star removes itself half a second later. Its collider stays while the
// removal is pending, so a second touch runs the pickup again.
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::colourball {

class StarCtrl : public Component {
  SLANT_COMPONENT(StarCtrl)
 public:
  Ref<SoundSource> StarSound{"StarSound"};
  // The object that draws the star; its sprite drawing is switched off, the object stays.
  Ref<Object> starSprite{"starSprite"};

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace slant::colourball
