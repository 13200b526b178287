#pragma once
// SoundSource: a sound that components play. Play() goes through the runtime's
// AudioSystem; without one, or without an audio device, it does nothing.
#include "engine/audio/Audio.h"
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
  // Starts the clip from its beginning. A play of this source still sounding stops first,
  // so playing again restarts the sound; different sources overlap.
  void Play();
  // True while this source's last play sounds.
  bool isPlaying() const;
  // How many times Play was called, sounded or not (no device, or muted).
  int plays() const { return plays_; }

 private:
  AudioSystem::PlayHandle playing_;
  int plays_ = 0;
};

}  // namespace slant
