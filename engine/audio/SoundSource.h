#pragma once
// SoundSource: a sound that components play. Play() goes through the runtime's
// AudioSystem; without one, or without an audio device, it does nothing.
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"

namespace slant {

class SoundSource : public Component {
  SLANT_COMPONENT(SoundSource)
 public:
  SoundClip clip;
  // Plays once when the component is created.
  bool playOnAwake = false;

  void Awake() override;
  // Starts the clip (a new play each call; plays may overlap).
  void Play();
};

}  // namespace slant
