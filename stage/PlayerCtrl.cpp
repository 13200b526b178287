/*
 * Update repeats the step of whichever direction flag is set, adds the frame time to the score and
 * picks the time scale last. The turn handlers both set the flags and move the runner, so a click
 * steps at once. GameOver clears both flags, which ends the steps, and isGameover then holds the
 * scale at 0.
 */
#include "stage/PlayerCtrl.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "stage/GameManager.h"

namespace slant::stage {

void PlayerCtrl::Awake() {
  isGameover = false;
  instance = this;
  LeftBool = false;
  RightBool = false;
  MoveSpeed = 21.0f;
}

// Every game starts moving left.
void PlayerCtrl::Start() { OnMouseButtonLeft(); }

void PlayerCtrl::Update() {
  if (LeftBool) {
    OnMouseButtonLeft();
    Time::timeScale = 1.0f;
  }
  // OnMouseButtonLeft clears RightBool, so one frame never steps both ways.
  if (RightBool) {
    OnMouseButtonRight();
    Time::timeScale = 1.0f;
  }
  score += Time::deltaTime;
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(score));
  // The longest float prints well under 48 characters, so n is the stored length; a failed format
  // shows empty text.
  socreText->text.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (GameManager::instace->StopObj->activeSelf()) {
    Time::timeScale = 0.0f;
    return;
  }
  Time::timeScale = isGameover ? 0.0f : 1.0f;
}

void PlayerCtrl::OnMouseButtonLeft() {
  LeftBool = true;
  RightBool = false;
  // At 21 this is 2.1 units per second on each axis.
  transform().TranslateWorld(Vec3{-0.1f, -0.1f, 0.0f} * MoveSpeed * Time::deltaTime);
  LeftButton->SetActive(false);
  RightButton->SetActive(true);
  PlayerLeftObj->SetActive(true);
  PlayerRightObj->SetActive(false);
}

void PlayerCtrl::OnMouseButtonRight() {
  LeftBool = false;
  RightBool = true;
  transform().TranslateWorld(Vec3{0.1f, -0.1f, 0.0f} * MoveSpeed * Time::deltaTime);
  LeftButton->SetActive(true);
  RightButton->SetActive(false);
  PlayerLeftObj->SetActive(false);
  PlayerRightObj->SetActive(true);
}

void PlayerCtrl::GameOver() {
  LeftBool = false;
  RightBool = false;
  isGameover = true;
  GameManager::instace->EndGame();
}

void PlayerCtrl::OnCollisionEnter2D(Collision2D& collision) {
  if (collision.gameObject().CompareTag("Enemy")) GameOver();
}

}  // namespace slant::stage
