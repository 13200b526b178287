#pragma once
// The steered runner: always moves diagonally downward, to the left or to the right;
// the two turn controls switch the direction, and only the other direction's control is
// on show. It counts the seconds of play as its score, settles the play scene's time
// scale every frame, and hands over to the stage manager when it hits a hazard.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::stage {

class PlayerCtrl : public Component {
  SLANT_COMPONENT(PlayerCtrl)
 public:
  // The runner created last; set when it is created.
  static inline Ref<PlayerCtrl> instance{"instance"};

  // Moving left / right: the tick takes a step in that direction every frame. At most
  // one is set.
  bool LeftBool = false;
  bool RightBool = false;
  bool mousebuttonBool = false;  // no operation uses it
  // Speed factor: a step moves 0.1 × MoveSpeed units per second on each axis. Set to 21
  // when the runner is created, whatever the scene set.
  float MoveSpeed = 21.0f;
  Ref<Object> LeftButton{"LeftButton"};
  Ref<Object> RightButton{"RightButton"};
  Ref<Object> PlayerRightObj{"PlayerRightObj"};
  Ref<Object> PlayerLeftObj{"PlayerLeftObj"};
  // Set when the runner is hit; never cleared within the scene.
  bool isGameover = false;
  // Seconds of play: the sum of frame times, added to the scene's value.
  float score = 0.0f;
  float bestscore = 0.0f;  // no operation uses it
  // Shows `score` with one decimal.
  Ref<Text> socreText{"socreText"};
  Ref<Text> bestscoreText{"bestscoreText"};  // no operation uses it

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(Collision2D& collision) override;

  // One step to the left / right (the turn controls, the start step and the tick).
  void OnMouseButtonLeft();
  void OnMouseButtonRight();
  // Stops the runner, marks the game over and calls the stage manager's EndGame.
  void GameOver();
};

}  // namespace slant::stage
