#pragma once
// The play scene's stage manager: sets the scene up, runs the back chain every frame,
// owns the panels (pause, game over, help with three pages, the menu and restart
// confirmations), ends a game when the runner is hit and switches the sound setting.
// The runner reaches it through `instace`; it reads the runner's score and clears the
// runner's direction flags on pause.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::stage {

class GameManager : public Component {
  SLANT_COMPONENT(GameManager)
 public:
  // The stage manager created last; set when it is created, never cleared.
  static inline Ref<GameManager> instace{"instace"};

  Ref<Object> gameoverPannel{"gameoverPannel"};
  std::int32_t score = 0;  // no operation uses it
  // The new best, fraction cut off, whenever EndGame stores one.
  std::int32_t bestscore = 0;
  // The finished game's score in seconds, copied from the runner at game over.
  float GameOverSocre = 0.0f;
  Ref<Text> GameOverScoreText{"GameOverScoreText"};
  // The best score shown at game over.
  float GameOverBestScore = 0.0f;
  Ref<Text> GameOverBestScoreText{"GameOverBestScoreText"};
  // The pause panel; the runner reads whether it is shown every frame.
  Ref<Object> StopObj{"StopObj"};
  Ref<Object> Player{"Player"};  // no operation uses it
  // Shown while the sound switch is off (the control that turns it on), and the reverse.
  Ref<Object> SoundOnObj{"SoundOnObj"};
  Ref<Object> SoundOffObj{"SoundOffObj"};
  // 1 on, 0 off; the scene's value is the default when nothing is stored.
  std::int32_t SoundCheck = 0;
  Ref<Object> HelpObj{"HelpObj"};
  Ref<Object> HelpImg1{"HelpImg1"};
  Ref<Object> HelpImg2{"HelpImg2"};
  Ref<Object> HelpImg3{"HelpImg3"};
  Ref<Object> MainMenuObj{"MainMenuObj"};
  Ref<Object> MainRestartObj{"MainRestartObj"};

  void Awake() override;
  void Start() override;
  void Update() override;

  // Runs every frame: one step of the back chain per back-key release.
  void StageBackBtn();
  // Called by the runner at a hit: shows the result and stores "score" and "bestscore".
  void EndGame();

  // Control handlers.
  void StopPannel();
  void SopPannelExit();
  void MainRestartBtn();
  void MainRestartBtnExit();
  void GameReStart();
  void ReStartButton();
  void MainMenuBtn();
  void MainMenuBtnExit();
  void MainScnen();
  void HelpButton();
  void HelpButtonExit();
  void RightHelpBtn();
  void LeftHelpBtn();
  void SoundOnButton();
  void SoundOffButton();
  void CardButtonClick();
  void EnemyRandomAdd();
  void ScreenOptimization();

 private:
  void LogSound(std::int32_t value) const;
  // Shows help page `page` (1 to 3) and hides the other two.
  void ShowHelpPage(int page);
};

}  // namespace slant::stage
