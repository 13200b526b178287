#pragma once
// The colour-match scene's referee: the ball itself never stops, so this watches for its
// game over (the ball fills the game-over score label) and then shows the game-over panel
// and freezes time. Sets the time scale to 1 as the scene starts, since it carries over
// loads.
#include "colourball/Player.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace slant::colourball {

class GameOverWatch : public Component {
  SLANT_COMPONENT(GameOverWatch)
 public:
  Ref<Player> player{"player"};
  // Holds the ball's two game-over labels; hidden until the game is over.
  Ref<Object> gameoverPannel{"gameoverPannel"};

  void Start() override;
  // On Android the back key leaves for the menu, from play or from the card.
  void Update() override;
  void LateUpdate() override;

  // Play again: the running scene, fresh.
  void ReStartButton();
  // Back to the main menu.
  void MainScnen();

  bool gameOver() const { return gameOver_; }

 private:
  bool gameOver_ = false;
};

}  // namespace slant::colourball
