#include "app/SoundSwitchMute.h"

#include "app/AppFrame.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PrefStore.h"

namespace slant::app {

void SoundSwitchMute::Apply() {
  // Absent reads as on: the switch's components start with sound on unless stored off.
  const bool muted = prefs().GetInt(kSoundCheck, 1) == 0;
  if (AudioSystem* audio = AudioSystem::Of(runtime()); audio && audio->masterMute() != muted)
    audio->SetMasterMute(muted);
}

}  // namespace slant::app
