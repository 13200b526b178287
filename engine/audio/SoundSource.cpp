#include "engine/audio/SoundSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace slant {

void SoundSource::Awake() {
  if (playOnAwake) Play();
}

void SoundSource::Play() {
  if (AudioSystem* audio = AudioSystem::Of(runtime())) audio->Play(clip);
}

}  // namespace slant
