#pragma once
// CardButtonScr: does nothing before its first frame.
#include "engine/core/Component.h"

namespace slant::prototypes {

class CardButtonScr : public Component {
  SLANT_COMPONENT(CardButtonScr)
 public:
  void Start() override {}
};

}  // namespace slant::prototypes
