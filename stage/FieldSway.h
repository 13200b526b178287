#pragma once
// Sways its object from side to side across the play field, holding the height and depth
// it had before its first frame: x = centre + amplitude × sin(t × speed + phase), with t
// the app's running time, so it stands still while time is frozen. Each bar gets its own
// phase (and the scene may vary its speed), so no two bars sweep in step and stack into
// a moving wall. Unlike a BarControll, whose sweep is fixed at 5 units either side of
// where it was placed, the scene sizes the sweep so the whole bar stays between the
// walls wherever it was spawned.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant::stage {

class FieldSway : public Component {
  SLANT_COMPONENT(FieldSway)
 public:
  // The middle of the sweep, world x.
  float centre = 0.0f;
  // How far either side of the centre the object's position swings, world units (0 or more).
  float amplitude = 2.0f;
  // Sway rate, radians per second of running time.
  float speed = 1.0f;
  // Where in its swing the bar is at running time 0, radians.
  float phase = 0.0f;

  void Start() override;
  void Update() override;

  // The world height and depth the object keeps.
  Vec3 heldPosition() const { return held_; }
  // Where the sway puts the object's x at running time `t`.
  float XAt(double t) const;

 private:
  Vec3 held_{};
};

}  // namespace slant::stage
