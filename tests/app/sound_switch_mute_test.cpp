// The sound switch really silences the game: the master mute follows the stored switch,
// in the scene where it is pressed and in every scene after.
#include <gtest/gtest.h>

#include "app/AppFrame.h"
#include "app/SoundSwitchMute.h"
#include "engine/audio/Audio.h"
#include "engine/testing/TestRuntime.h"

namespace slant::app {
namespace {

TEST(SoundSwitchMute, MuteFollowsTheStoredSwitch) {
  TestRuntime t;
  AudioSystem::Config silent;
  silent.driver = "dummy";
  auto& audio = t.runtime.AddSystem<AudioSystem>(silent);
  t.AddScene("A", [](Scene& s) { s.CreateObject("mute").AddComponent<SoundSwitchMute>(); });
  t.AddScene("B", [](Scene& s) { s.CreateObject("mute").AddComponent<SoundSwitchMute>(); });
  t.Boot("A");
  t.Step();
  EXPECT_FALSE(audio.masterMute()) << "nothing stored: sound is on";
  t.prefs.SetInt(kSoundCheck, 0);
  t.Step();
  EXPECT_TRUE(audio.masterMute());
  t.runtime.LoadScene("B");
  t.Step(2);
  EXPECT_TRUE(audio.masterMute()) << "the switch holds in the next scene";
  t.prefs.SetInt(kSoundCheck, 1);
  t.Step();
  EXPECT_FALSE(audio.masterMute());
  t.prefs.SetInt(kSoundCheck, 7);
  t.Step();
  EXPECT_FALSE(audio.masterMute()) << "only 0 silences";
}

}  // namespace
}  // namespace slant::app
