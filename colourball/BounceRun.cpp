/*
 * Follows the ball's height each frame, keeps the best whole number of units climbed, and freezes
 * the game once the ball drops out below the view. Both buttons leave by loading a scene.
 */
#include "colourball/BounceRun.h"

#include <cmath>
#include <string>

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace slant::colourball {

void BounceRun::Awake() { instance = this; }

void BounceRun::Start() {
  // Needed after a restart, because the end of a game leaves the time scale at 0.
  Time::timeScale = 1.0f;
  gameoverPannel->SetActive(false);
  startY_ = ball->position().y;
  ShowHeight();
}

void BounceRun::Update() {
  // Checked before the game-over return, so back also works from the card.
  if (app::BackKeyReleased(runtime())) {
    MainScnen();
    return;
  }
  if (gameOver_) return;
  const float y = ball->position().y;
  const float climbed = std::floor(y - startY_);
  // Start 1.5 and y 4.2 give floor(2.7) = 2. The upper bound keeps the cast within int.
  if (climbed > static_cast<float>(height_) && climbed < 2.0e9f) {
    height_ = static_cast<int>(climbed);
    ShowHeight();
  }
  if (y < view->position().y - viewHalfHeight - margin) {
    gameOver_ = true;
    GameOverHeightText->text = std::to_string(height_);
    gameoverPannel->SetActive(true);
    Time::timeScale = 0.0f;
  }
}

void BounceRun::ShowHeight() { heightText->text = std::to_string(height_) + " m"; }

void BounceRun::ReStartButton() { LoadScene(runtime().activeSceneIndex()); }

void BounceRun::MainScnen() { LoadScene(app::kMainScene); }

}  // namespace slant::colourball
