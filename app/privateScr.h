#pragma once
// The consent screen's component: two tick boxes; once both are ticked the consent is
// stored and saved and the main menu opens. Later starts pass straight on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace slant::app {

class privateScr : public Component {
  SLANT_COMPONENT(privateScr)
 public:
  // Tick marks of the two boxes; shown means ticked.
  Ref<Object> agree1{"agree1"};
  Ref<Object> agree2{"agree2"};

  void Start() override;
  void Update() override;

  // The stored-consent check, run before the first frame.
  void Koreanpeople();
  // The both-boxes check, run every frame.
  void NextScene();
  // Bound to the two box controls: toggle their tick marks.
  void agreeBtn1();
  void agreeBtn2();
  void ScreenOptimization();
};

}  // namespace slant::app
