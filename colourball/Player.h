#pragma once
// The colour ball: jumps straight up, wears one of four colours and may pass only through
// obstacle parts of its own colour. A colour changer scores a point, places the next
// obstacle above the ball and gives it a new random colour; anything else of another colour
// ends the game, which records the score and the best in the preference store. The ball
// has no ended state: after a game over it still jumps and scores.
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace slant::colourball {

class Player : public Component {
  SLANT_COMPONENT(Player)
 public:
  // Upward speed a jump gives the ball, units per second.
  float jumpForce = 10.0f;
  Ref<Rigidbody2D> rb{"rb"};
  Ref<Sprite> sr{"sr"};
  // The circle collider on the ball's own object, looked up before the first frame.
  Ref<CircleCollider2D> Collider2dObj{"Collider2dObj"};
  // "Cyan", "Yellow", "Magenta" or "Pink".
  std::string currentColor;
  Color colorCyan;
  Color colorYellow;
  Color colorMagenta;
  Color colorPink;
  // The zone the ball starts in; its tag becomes the first colour.
  Ref<Object> GameStartZone{"GameStartZone"};
  // Hidden when play starts.
  Ref<Object> StartPointObj{"StartPointObj"};
  int score = 0;
  Ref<Text> scoreText{"scoreText"};
  // The score copied at the last game over.
  int GameOverSocre = 0;
  Ref<Text> GameOverScoreText{"GameOverScoreText"};
  // The best score shown at the last game over.
  int GameOverBestScore = 0;
  Ref<Text> GameOverBestScoreText{"GameOverBestScoreText"};
  // Set to the new best whenever one is stored.
  int bestscore = 0;
  // The ball that started last. The ball's own operations never read it; the stars'
  // TagLikeBall and the autoplay bot find the ball through it.
  static inline Ref<Player> instance{"instance"};
  // Where the next obstacle is placed.
  Ref<Object> PlayerUpPos{"PlayerUpPos"};
  // The ten obstacle templates, chosen by number.
  Template Colors1, Colors2, Colors3, Colors4, Colors5, Colors6, Colors7, Colors8, Colors9, Colors10;
  // The obstacle number drawn last, 1 to 10.
  int ColorNumber = 0;
  Ref<SoundSource> ColorChangerSound{"ColorChangerSound"};

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // Draws a colour from the four, each equally likely, and wears it.
  void SetRandomColor();
  // Sets the ball moving straight up at jumpForce (a control in the scene calls it).
  void PlayerJump();
  // Makes the ball's collider a trigger for good and hides StartPointObj (a control calls it).
  void GameStartZones();
  // Records the score and, when it is a new best, the best; fills both game-over labels.
  void GameOver();

  // The template of obstacle number `n` (1 to 10).
  const Template& ColorsTemplate(int n) const;
};

}  // namespace slant::colourball
