#pragma once
// The main menu's component: shows the last and the best score, drives the sound switch,
// shows and hides the help and exit-confirmation panels, answers the Android back key,
// opens the three web pages, quits on request and starts a game.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace slant::app {

class MainManager : public Component {
  SLANT_COMPONENT(MainManager)
 public:
  Ref<Text> bestScoreText{"bestScoreText"};
  Ref<Text> ScoreText{"ScoreText"};
  // The sound switch: 1 on, 0 off. The scene's value is the default when nothing is stored.
  std::int32_t SoundCheck = 0;
  Ref<Object> EscapeExitPannel{"EscapeExitPannel"};
  Ref<Object> InpomationPannel{"InpomationPannel"};
  // Shown while the switch is 0 (its control turns sound on).
  Ref<Object> SoundOnObj{"SoundOnObj"};
  // Shown while the switch is 1 (its control turns sound off).
  Ref<Object> SoundOffObj{"SoundOffObj"};

  // Applies the screen set-up.
  void Awake() override;
  // Shows the scores and sets up the sound switch.
  void Start() override;
  // The back chain: each Android back-key release toggles the exit-confirmation panel.
  void Update() override;

  // Handlers bound to the menu's controls.
  void GameStart();
  void ScreenOptimization();
  void FacebookWebSite();
  void SoundOnButton();
  void SoundOffButton();
  void Privacybutton();
  void Servicebutton();
  void HelpButton();
  void HelpExitButton();
  void ExitButton();
  void EscapebuttonYes();
  void EscapebuttonNo();
};

// One line about the menu for the end of a run, as the player sees it, for example
// "last score 12, best 57, sound on"; empty when the menu is not running.
std::string DescribeMenu(Runtime& runtime);

}  // namespace slant::app
