#pragma once
// Sways its object from side to side around the world position it had before its first
// frame: x = x0 + delta × sin(t × speed), with t the app's running time, height and
// depth held fixed whatever moves its parent. Bars with the same speed swing in step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slant::stage {

class BarControll : public Component {
  SLANT_COMPONENT(BarControll)
 public:
  void Start() override;
  void Update() override;

  // What the sway is built from, for tools that predict where a bar will be.
  Vec3 startPosition() const { return pos; }
  float amplitude() const { return delta; }

 private:
  // The world position before the first frame.
  Vec3 pos{};
  // Sway amplitude, world units.
  float delta = 5.0f;

 public:
  // Sway rate, radians per second of running time.
  float speed = 1.0f;
};

}  // namespace slant::stage
