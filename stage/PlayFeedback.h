#pragma once
// What the player feels of a run: a click on every turn, a chime and a small burst where a
// coin or a star is taken, and on a hit a thud, a short shake of the view and a flash,
// with the game-over card coming up once the shake is over, a "New best!" badge on it when
// the run beat the best stored before it, and a short buzz on a phone. Everything it
// plays goes through the sound sources, so the sound switch silences it; the buzz, too,
// waits for the switch to be on.
//
// It watches the runner of the play scene (PlayerCtrl's instance) after every frame, so
// a turn from any control, a bot's press included, is heard. The shake and the card's
// delay run on real time: the game is frozen by then.
#include <cstdint>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slant::stage {

class PlayFeedback : public Component {
  SLANT_COMPONENT(PlayFeedback)
 public:
  // The feedback created last (the play scene has one); pickups reach it here.
  static inline Ref<PlayFeedback> instance{"instance"};

  Ref<SoundSource> turnSound{"turnSound"};
  Ref<SoundSource> pickupSound{"pickupSound"};
  Ref<SoundSource> hitSound{"hitSound"};
  // Played when the game-over card comes up.
  Ref<SoundSource> cardSound{"cardSound"};
  // Copied where a pickup is taken (a Burst); may stay unassigned.
  Template burst;
  // The object the camera sits on, shaken on a hit.
  Ref<Object> view{"view"};
  float shakeSeconds = 0.35f;    // real seconds
  float shakeAmplitude = 0.22f;  // world units
  // A full-screen image that flashes on a hit, from flashAlpha to clear.
  Ref<Image> flash{"flash"};
  float flashSeconds = 0.3f;
  float flashAlpha = 0.55f;
  // The game-over card (inside the panel the stage manager shows), held back until the
  // shake is over, and the badge on it.
  Ref<Object> card{"card"};
  float cardDelay = 0.4f;  // real seconds after the hit
  Ref<Object> newBestBadge{"newBestBadge"};
  // The buzz on a hit, milliseconds.
  int vibrateMillis = 80;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // A coin or a star was taken at `where` (world position).
  void Pickup(Vec3 where);

  // Hit feedback started, and the real seconds since.
  bool hit() const { return hit_; }
  float sinceHit() const { return sinceHit_; }

 private:
  void OnHit();

  int lastDirection_ = 0;  // -1 left, +1 right, 0 standing
  bool watching_ = false;  // seen the runner's first step
  bool hit_ = false;
  float sinceHit_ = 0.0f;
  bool shaking_ = false;
  Vec3 viewRest_{};
  bool bestStored_ = false;
  std::int32_t bestAtStart_ = 0;
};

// On a coin or a star: when the runner touches it, tells the play scene's feedback.
class PickupSpark : public Component {
  SLANT_COMPONENT(PickupSpark)
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
};

// A burst of sparks: its children fly straight out from its centre (each along the way
// it was placed from the centre) at `speed`, fading, and the burst goes after `lifetime`
// seconds of play.
class Burst : public Component {
  SLANT_COMPONENT(Burst)
 public:
  float speed = 3.0f;      // world units per second
  float lifetime = 0.45f;  // seconds

  void Start() override;
  void Update() override;

 private:
  float age_ = 0.0f;
};

// While the runner stands (after a pause, until a turn control starts it again), the hint
// on each turn control is shown and pulses; otherwise it is hidden. A hint inside a
// hidden control stays unseen, so only the control on show carries one.
class StandHint : public Component {
  SLANT_COMPONENT(StandHint)
 public:
  Ref<Text> leftHint{"leftHint"};
  Ref<Text> rightHint{"rightHint"};
  // Pulses per second.
  float rate = 1.4f;

  void LateUpdate() override;

 private:
  double clock_ = 0.0;  // real seconds while shown
};

}  // namespace slant::stage
