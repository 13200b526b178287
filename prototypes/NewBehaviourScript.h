#pragma once
// NewBehaviourScript: does nothing before its first frame and nothing every frame.
#include "engine/core/Component.h"

namespace slant::prototypes {

class NewBehaviourScript : public Component {
  SLANT_COMPONENT(NewBehaviourScript)
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace slant::prototypes
