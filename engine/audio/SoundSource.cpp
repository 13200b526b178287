/*
 * Passes a component's clip to the runtime's audio system and keeps the returned handle, by which
 * the next play stops this one.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace slant {

void SoundSource::Awake() {
  if (playOnAwake) Play();
}

void SoundSource::Play() {
  ++plays_;
  if (AudioSystem* audio = AudioSystem::Of(runtime())) playing_ = audio->Restart(clip, playing_);
}

bool SoundSource::isPlaying() const {
  const AudioSystem* audio = AudioSystem::Of(runtime());
  return audio && audio->IsPlaying(playing_);
}

}  // namespace slant
