/*
 * Drives the ball by trigger contacts. A colour changer scores, spawns the next obstacle and
 * recolours the ball; another object's tag is compared with the current colour, and a mismatch
 * records a game over. Start has to run before GameStartZones, because it looks up the collider
 * that GameStartZones turns into a trigger.
 */
#include "colourball/Player.h"

#include <stdexcept>
#include <string>

#include "app/AppFrame.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PrefStore.h"

namespace slant::colourball {

namespace {

struct ColourRow {
  const char* name;
  Color Player::*tint;
};
// The draw index, the colour's name (also its tag), the tint field.
constexpr ColourRow kColours[] = {{"Cyan", &Player::colorCyan},
                                  {"Yellow", &Player::colorYellow},
                                  {"Magenta", &Player::colorMagenta},
                                  {"Pink", &Player::colorPink}};

}  // namespace

const Template& Player::ColorsTemplate(int n) const {
  const Template* all[] = {&Colors1, &Colors2, &Colors3, &Colors4, &Colors5,
                           &Colors6, &Colors7, &Colors8, &Colors9, &Colors10};
  if (n < 1 || n > 10) throw std::out_of_range("there is no obstacle template Colors" + std::to_string(n));
  return *all[n - 1];
}

void Player::Start() {
  instance = this;
  // Room for every obstacle ahead, so placing one in play reuses the storage of those gone.
  for (int n = 1; n <= 10; ++n) runtime().Reserve(ColorsTemplate(n), 3);
  SetRandomColor();
  Collider2dObj = gameObject().GetComponent<CircleCollider2D>();
  // The zone keeps this tag when the ball later changes colour.
  GameStartZone->tag = currentColor;
}

void Player::SetRandomColor() {
  // The upper end of the integer range is left out, so the draw is 0 to 3, one per row.
  const ColourRow& row = kColours[Random::Range(0, 4)];
  currentColor = row.name;
  sr->color = this->*row.tint;
}

// Replaces the velocity instead of adding to it, so quick presses do not build up speed.
void Player::PlayerJump() { rb->SetVelocity({0.0f, jumpForce}); }

void Player::GameStartZones() {
  Collider2dObj->isTrigger = true;
  StartPointObj->SetActive(false);
}

void Player::OnTriggerEnter2D(Collider2D& other) {
  Object& otherObject = other.gameObject();
  const std::string& tag = otherObject.tag;
  if (tag == "ColorChanger") {
    ColorNumber = Random::Range(1, 11);
    const Template& next = ColorsTemplate(ColorNumber);
    // Checked before the score, colour or changer is touched, so an unassigned template leaves all
    // three as they were.
    if (!next) throw std::runtime_error("obstacle template Colors" + std::to_string(ColorNumber) + " is unassigned");
    Instantiate(next, PlayerUpPos->position());
    score += 1;
    scoreText->text = std::to_string(score);
    SetRandomColor();
    Destroy(otherObject);
    ColorChangerSound->Play();
    return;
  }
  // The match is exact, so an object with an empty or unrelated tag ends the game too.
  if (tag != currentColor) GameOver();
}

void Player::GameOver() {
  GameOverSocre = score;
  // GameOverWatch takes non-empty text here as its signal; a score of 0 still gives "0", so it
  // works without points.
  GameOverScoreText->text = std::to_string(GameOverSocre);
  prefs().SetInt(app::kScore, score);
  GameOverBestScore = prefs().GetInt(app::kBestScore, 0);
  // Equalling the best stores nothing: with 7 stored, a score of 7 leaves it and 8 replaces it.
  if (GameOverSocre > GameOverBestScore) {
    GameOverBestScore = GameOverSocre;
    bestscore = GameOverSocre;
    prefs().SetInt(app::kBestScore, GameOverSocre);
  }
  GameOverBestScoreText->text = std::to_string(GameOverBestScore);
}

}  // namespace slant::colourball
