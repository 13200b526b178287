#pragma once
// The bounce game's referee: shows the height the ball has reached, ends the game when the
// ball falls out of the bottom of the view (the panel shows the height, time freezes),
// and starts it again or goes back to the menu. On Android the back key leaves for the
// menu, from play or from the card. Sets the time scale to 1 as the scene starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::colourball {

class BounceRun : public Component {
  SLANT_COMPONENT(BounceRun)
 public:
  static inline Ref<BounceRun> instance{"instance"};

  Ref<Object> ball{"ball"};
  // The main camera, following the ball upward.
  Ref<Object> view{"view"};
  // Half the view's height, world units; the ball is out below view y - this - margin.
  float viewHalfHeight = 8.0f;
  float margin = 0.8f;
  Ref<Text> heightText{"heightText"};
  Ref<Object> gameoverPannel{"gameoverPannel"};
  Ref<Text> GameOverHeightText{"GameOverHeightText"};

  void Awake() override;
  void Start() override;
  void Update() override;

  // Play again: the running scene, fresh.
  void ReStartButton();
  // Back to the main menu (the card's second button, and the back key on Android).
  void MainScnen();

  bool gameOver() const { return gameOver_; }
  // Whole units climbed from the start, the best of this game.
  int height() const { return height_; }

 private:
  void ShowHeight();
  bool gameOver_ = false;
  int height_ = 0;
  float startY_ = 0.0f;
};

}  // namespace slant::colourball
