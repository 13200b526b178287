// The mix the audio device plays, rendered into a buffer: what a listener would hear,
// checked sample by sample.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace slant {
namespace {

// Each call moves the plays on by count samples, so a second Render continues where the first one
// stopped.
std::vector<std::int16_t> Render(Mixer& mixer, std::size_t count) {
  std::vector<std::int16_t> out(count, 1234);  // not silence: every sample must be written
  mixer.Mix(out.data(), out.size());
  return out;
}

int Peak(const std::vector<std::int16_t>& s) {
  int p = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

TEST(Mixer, OnePlayIsHeardSampleForSampleThenSilence) {
  // 0.1 s at 44100 per second is 4410 samples.
  const std::vector<std::int16_t> tone = SynthesiseClip(SoundClip::Tone(441, 0.1f, Waveform::Sine, 0.5f), 44100);
  Mixer mixer;
  ASSERT_EQ(mixer.Start(tone.data(), tone.size(), 1), 0);
  // Split over several device buffers of an odd size, the samples come out unchanged.
  std::vector<std::int16_t> heard;
  // Seven buffers of 777 give 5439 samples, the first total to reach 4910. The tone ends 525
  // samples into the sixth buffer, so the change to silence falls inside a buffer and not on its
  // edge.
  while (heard.size() < tone.size() + 500) {
    const auto part = Render(mixer, 777);
    heard.insert(heard.end(), part.begin(), part.end());
  }
  EXPECT_TRUE(std::equal(tone.begin(), tone.end(), heard.begin()));
  // Half volume times the 0.8 headroom of a synthesised clip: about 13107.
  EXPECT_NEAR(Peak(heard), 0.5 * 0.8 * 32767, 50);
  EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(tone.size()), heard.end(),
                          [](std::int16_t v) { return v == 0; }));
  EXPECT_FALSE(mixer.Playing(0, 1)) << "a play that reached its end frees its channel";
  EXPECT_EQ(mixer.playingCount(), 0);
  EXPECT_EQ(Peak(Render(mixer, 256)), 0);
}

TEST(Mixer, OverlappingPlaysAreSummedAndClamped) {
  struct Case {
    std::int16_t a, b, heard;
  };
  // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits, so the sum must be held at
  // 32767. The last case reaches both limits but sums to -1 and needs no clamping.
  const Case cases[] = {
      {1000, 2000, 3000}, {-1000, 500, -500}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1},
  };
  for (const Case& c : cases) {
    // The lengths differ so that one render covers three stretches: both plays up to sample 299,
    // the first alone from 300 to 599, then silence.
    const std::vector<std::int16_t> a(600, c.a), b(300, c.b);
    Mixer mixer;
    ASSERT_EQ(mixer.Start(a.data(), a.size(), 1), 0);
    ASSERT_EQ(mixer.Start(b.data(), b.size(), 2), 1);
    const auto out = Render(mixer, 1000);
    EXPECT_EQ(out[0], c.heard) << c.a << " + " << c.b;
    EXPECT_EQ(out[299], c.heard) << c.a << " + " << c.b;
    EXPECT_EQ(out[300], c.a) << "the shorter play has ended";
    EXPECT_EQ(out[599], c.a);
    EXPECT_EQ(out[600], 0);
  }
}

TEST(Mixer, MutedMixIsSilentWhileThePlaysGoOn) {
  const std::vector<std::int16_t> loud(1000, 20000);
  Mixer mixer;
  mixer.Start(loud.data(), loud.size(), 1);
  mixer.Start(loud.data(), loud.size(), 2);
  // Two plays of 20000 sum to 40000, clamped to 32767.
  EXPECT_EQ(Render(mixer, 100)[0], 32767);
  mixer.SetMuted(true);
  EXPECT_EQ(Peak(Render(mixer, 400)), 0);
  EXPECT_EQ(mixer.playingCount(), 2) << "muted plays still sound, silently";
  mixer.SetMuted(false);
  // 100 samples were heard and 400 passed muted, so 500 of the 1000 remain: index 499 is the last
  // one sounding.
  const auto out = Render(mixer, 1000);
  EXPECT_EQ(out[0], 32767) << "unmuted, the plays go on from where they are";
  EXPECT_EQ(out[499], 32767);
  EXPECT_EQ(out[500], 0) << "they ended while muted time ran on";
}

TEST(Mixer, ARestartedPlayStartsFromItsFirstSample) {
  std::vector<std::int16_t> ramp(500);
  // Each value is its position plus one, so a heard sample tells where the play stands, and none
  // of them can be mistaken for silence.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i + 1);
  Mixer mixer;
  ASSERT_EQ(mixer.Start(ramp.data(), ramp.size(), 1), 0);
  EXPECT_EQ(Render(mixer, 200)[199], 200);
  // Stopped and started again, as AudioSystem::Restart does.
  ASSERT_TRUE(mixer.Playing(0, 1));
  mixer.Stop(0);
  EXPECT_FALSE(mixer.Playing(0, 1));
  // The stop freed channel 0, so the new play gets the same channel under number 2. Playing
  // matches both channel and number, which is how an old handle is told from the play that
  // replaced it.
  ASSERT_EQ(mixer.Start(ramp.data(), ramp.size(), 2), 0);
  EXPECT_FALSE(mixer.Playing(0, 1)) << "the old play's handle does not name the new one";
  EXPECT_TRUE(mixer.Playing(0, 2));
  const auto out = Render(mixer, 600);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[499], 500);
  EXPECT_EQ(out[500], 0);
}

TEST(Mixer, PlaysTakeTheLowestFreeChannelUntilAllArePlaying) {
  const std::vector<std::int16_t> s(10, 1);
  Mixer mixer;
  // All these plays share the number 1: the mixer does not ask for distinct numbers, that is left
  // to the caller.
  for (int c = 0; c < Mixer::kChannels; ++c) EXPECT_EQ(mixer.Start(s.data(), s.size(), 1), c);
  EXPECT_EQ(mixer.Start(s.data(), s.size(), 1), -1);
  mixer.Stop(3);
  mixer.Stop(-1);  // no such channel: nothing happens
  mixer.Stop(Mixer::kChannels);
  // Only the stop of channel 3 counted; the two out of range changed nothing.
  EXPECT_EQ(mixer.playingCount(), Mixer::kChannels - 1);
  EXPECT_EQ(mixer.Start(s.data(), s.size(), 1), 3);
  EXPECT_EQ(mixer.Start(nullptr, 5, 1), -1);
  mixer.StopAll();
  EXPECT_EQ(mixer.playingCount(), 0);
  // Every channel is free after StopAll, so the refusal comes from the zero length.
  EXPECT_EQ(mixer.Start(s.data(), 0, 1), -1) << "nothing to play";
  EXPECT_FALSE(mixer.Playing(-1, 0));
  // kChannels is one past the last channel, so both ends of the range are checked.
  EXPECT_FALSE(mixer.Playing(Mixer::kChannels, 0));
}

}  // namespace
}  // namespace slant
