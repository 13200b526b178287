#include "stage/PlayFeedback.h"

#include <algorithm>
#include <cmath>

#include "app/AppFrame.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PrefStore.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage {

void PlayFeedback::Awake() { instance = this; }

void PlayFeedback::Start() {
  // The best before this run, to tell a new one at the end.
  bestStored_ = prefs().HasKey(app::kBestScore);
  bestAtStart_ = prefs().GetInt(app::kBestScore);
  if (newBestBadge) newBestBadge->SetActive(false);
  // Room for the bursts of pickups taken in quick succession.
  runtime().Reserve(burst, 3);
}

void PlayFeedback::LateUpdate() {
  PlayerCtrl* runner = PlayerCtrl::instance.get();
  if (!runner) return;
  if (runner->isGameover && !hit_) OnHit();
  if (!hit_) {
    const int direction = runner->LeftBool ? -1 : runner->RightBool ? 1 : 0;
    // The runner's own first step starts the run; every change after it is a turn.
    if (watching_ && direction != 0 && direction != lastDirection_ && turnSound) turnSound->Play();
    if (direction != 0) watching_ = true;
    lastDirection_ = direction;
    return;
  }

  sinceHit_ += Time::unscaledDeltaTime;
  if (shaking_) {
    if (sinceHit_ < shakeSeconds) {
      // A quick rattle that dies away.
      const float fade = 1.0f - sinceHit_ / shakeSeconds;
      const float a = shakeAmplitude * fade * fade;
      view->SetPosition(
          {viewRest_.x + a * std::sin(sinceHit_ * 71.0f), viewRest_.y + a * std::cos(sinceHit_ * 53.0f), viewRest_.z});
    } else {
      view->SetPosition(viewRest_);
      shaking_ = false;
    }
  }
  if (flash) {
    const float left = flashSeconds > 0 ? std::clamp(1.0f - sinceHit_ / flashSeconds, 0.0f, 1.0f) : 0.0f;
    flash->color.a = static_cast<std::uint8_t>(std::lround(255.0f * flashAlpha * left));
  }
  if (card && !card->activeSelf() && sinceHit_ >= cardDelay) {
    card->SetActive(true);
    if (cardSound) cardSound->Play();
  }
}

void PlayFeedback::OnHit() {
  hit_ = true;
  sinceHit_ = 0.0f;
  if (hitSound) hitSound->Play();
  // The buzz keeps to the sound switch: off means a silent phone too.
  if (prefs().GetInt(app::kSoundCheck, 1) != 0) platform().Vibrate(vibrateMillis);
  if (view) {
    viewRest_ = view->position();
    shaking_ = true;
  }
  if (card) card->SetActive(false);
  if (newBestBadge) {
    const PlayerCtrl* runner = PlayerCtrl::instance.get();
    // A best the player can see: the whole seconds that will be stored strictly above the
    // best stored before the run. A run of 1.8 s after a best of 1 stores 1 again and
    // shows "2" beside a best of "2" on the card, so it is no new best.
    newBestBadge->SetActive(bestStored_ && runner && static_cast<std::int32_t>(runner->score) > bestAtStart_);
  }
}

void PlayFeedback::Pickup(Vec3 where) {
  if (pickupSound) pickupSound->Play();
  if (burst) Instantiate(burst, where);
}

void PickupSpark::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (PlayFeedback* feedback = PlayFeedback::instance.get()) feedback->Pickup(transform().position());
}

void Burst::Start() { Destroy(gameObject(), lifetime); }

void Burst::Update() {
  age_ += Time::deltaTime;
  const float life = lifetime > 0 ? std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f) : 0.0f;
  for (Object* spark : gameObject().children()) {
    const Vec3 at = spark->localPosition;
    const float r = std::sqrt(at.x * at.x + at.y * at.y);
    if (r > 0) {
      const float grow = speed * Time::deltaTime;
      spark->localPosition = {at.x + at.x / r * grow, at.y + at.y / r * grow, at.z};
    }
    if (auto* look = spark->GetComponent<Sprite>()) look->color.a = static_cast<std::uint8_t>(std::lround(255 * life));
  }
}

void StandHint::LateUpdate() {
  const PlayerCtrl* runner = PlayerCtrl::instance.get();
  const GameManager* manager = GameManager::instace.get();
  const bool standing = runner && manager && !runner->isGameover && !runner->LeftBool && !runner->RightBool &&
                        !manager->StopObj->activeSelf();
  clock_ = standing ? clock_ + static_cast<double>(Time::unscaledDeltaTime) : 0.0;
  // From half to full strength and back, starting full.
  const double pulse = 0.75 + 0.25 * std::cos(clock_ * 2.0 * 3.14159265358979 * static_cast<double>(rate));
  for (Ref<Text>* hint : {&leftHint, &rightHint}) {
    Text& t = **hint;
    t.gameObject().SetActive(standing);
    t.color.a = static_cast<std::uint8_t>(std::lround(255.0 * pulse));
  }
}

}  // namespace slant::stage
