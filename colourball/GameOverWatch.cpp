#include "colourball/GameOverWatch.h"

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace slant::colourball {

void GameOverWatch::Start() {
  Time::timeScale = 1.0f;
  gameoverPannel->SetActive(false);
  // The ball writes this label at every game over and nothing else does.
  player->GameOverScoreText->text.clear();
}

void GameOverWatch::Update() {
  if (app::BackKeyReleased(runtime())) MainScnen();
}

void GameOverWatch::LateUpdate() {
  if (gameOver_ || player->GameOverScoreText->text.empty()) return;
  gameOver_ = true;
  gameoverPannel->SetActive(true);
  Time::timeScale = 0.0f;
}

void GameOverWatch::ReStartButton() { LoadScene(runtime().activeSceneIndex()); }

void GameOverWatch::MainScnen() { LoadScene(app::kMainScene); }

}  // namespace slant::colourball
