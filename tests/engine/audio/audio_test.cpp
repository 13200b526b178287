// Sound clips, the audio system on SDL's audio device and the sound source component. The
// device is SDL's silent "dummy" driver, so these run anywhere without sound hardware.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

AudioSystem::Config Dummy() {
  AudioSystem::Config c;
  c.driver = "dummy";
  return c;
}

TEST(SoundClip, SynthesisedClipHasTheRightLength) {
  struct Case {
    float duration;
    int rate;
    std::size_t samples;
  };
  const Case cases[] = {{0.15f, 44100, 6615}, {1.0f, 22050, 22050}, {0.001f, 8000, 8}, {0, 44100, 0}, {-1, 44100, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SynthesiseClip(SoundClip::Tone(440, c.duration), c.rate).size(), c.samples) << c.duration;
  EXPECT_TRUE(SynthesiseClip(SoundClip::Tone(0, 1), 44100).empty());
}

TEST(SoundClip, EveryWaveformStaysWithinItsVolumeAndFadesAtTheEnds) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth, Waveform::Noise}) {
    const auto loud = SynthesiseClip(SoundClip::Tone(330, 0.2f, w, 1.0f), 44100);
    const auto quiet = SynthesiseClip(SoundClip::Tone(330, 0.2f, w, 0.25f), 44100);
    const auto peak = [](const std::vector<std::int16_t>& s) {
      int p = 0;
      for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
      return p;
    };
    EXPECT_GT(peak(loud), 20000) << static_cast<int>(w);
    EXPECT_LE(peak(loud), 26214) << static_cast<int>(w);  // 0.8 of full scale: headroom for mixing
    EXPECT_NEAR(peak(quiet), peak(loud) / 4, 400) << static_cast<int>(w);
    EXPECT_EQ(loud.front(), 0);
    EXPECT_EQ(loud.back(), 0);
  }
  const auto silent = SynthesiseClip(SoundClip::Tone(440, 0.1f, Waveform::Square, 0), 44100);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t v) { return v == 0; }));
}

TEST(SoundClip, WavEncodingIsAPlainPcmFile) {
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767};
  const auto wav = EncodeWav(samples, 22050);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  const auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24; };
  EXPECT_EQ(u32(4), 44 + 8 - 8);
  EXPECT_EQ(u32(24), 22050);
  EXPECT_EQ(u32(40), 8);
  EXPECT_EQ(wav[44 + 6], 0xFF);  // 32767, little-endian
  EXPECT_EQ(wav[44 + 7], 0x7F);
}

TEST(AudioSystem, ClipLoadedForTheDeviceKeepsItsLength) {
  LogCapture log;
  AudioSystem audio(Dummy());
  ASSERT_TRUE(audio.EnsureDevice());
  EXPECT_EQ(audio.driverName(), "dummy");
  for (float seconds : {0.05f, 0.25f, 1.0f})
    EXPECT_NEAR(audio.ClipLength(SoundClip::Tone(660, seconds, Waveform::Triangle)), seconds, 0.001f) << seconds;
}

// The loudest sample of the next stretch of the device's mix.
int MixPeak(AudioSystem& audio) {
  std::vector<std::int16_t> out(2048, 1);
  audio.MixInto(out.data(), out.size());
  int peak = 0;
  for (std::int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST(AudioSystem, MuteStopsEverySoundUntilLifted) {
  AudioSystem audio(Dummy());
  const SoundClip beep = SoundClip::Tone(880, 2.0f);
  EXPECT_FALSE(audio.masterMute());
  ASSERT_TRUE(audio.Play(beep));
  EXPECT_EQ(audio.playingCount(), 1);
  EXPECT_GT(MixPeak(audio), 20000);

  audio.SetMasterMute(true);
  EXPECT_TRUE(audio.masterMute());
  EXPECT_EQ(MixPeak(audio), 0);    // the sound already playing falls silent
  EXPECT_FALSE(audio.Play(beep));  // and no new one starts
  EXPECT_EQ(audio.playingCount(), 1);

  audio.SetMasterMute(false);
  EXPECT_GT(MixPeak(audio), 20000);
  EXPECT_TRUE(audio.Play(beep));
  EXPECT_EQ(audio.playingCount(), 2);
  audio.StopAll();
  EXPECT_EQ(audio.playingCount(), 0);
}

TEST(AudioSystem, MuteSetBeforeTheDeviceOpensHoldsOnceItDoes) {
  AudioSystem audio(Dummy());
  audio.SetMasterMute(true);
  EXPECT_FALSE(audio.Play(SoundClip::Tone(440, 0.5f)));
  ASSERT_TRUE(audio.EnsureDevice());
  EXPECT_FALSE(audio.Play(SoundClip::Tone(440, 0.5f)));
  EXPECT_EQ(audio.playingCount(), 0);
  audio.SetMasterMute(false);
  ASSERT_TRUE(audio.Play(SoundClip::Tone(440, 0.5f)));
  EXPECT_GT(MixPeak(audio), 20000);
}

TEST(AudioSystem, WithoutADevicePlayDoesNothingAndSaysSoOnce) {
  LogCapture log;
  AudioSystem::Config none;
  none.driver = "no-such-driver";
  AudioSystem audio(none);
  EXPECT_FALSE(audio.Play(SoundClip::Tone(440, 0.1f)));
  EXPECT_FALSE(audio.Play(SoundClip::Wav("sounds/none")));
  EXPECT_FALSE(audio.deviceOpen());
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_EQ(audio.ClipLength(SoundClip::Tone(440, 0.1f)), 0.0f);
  audio.SetMasterMute(true);
  audio.StopAll();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("no audio device"), std::string::npos) << log.lines[0].text;
}

class WavFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = Resources::Root();
    dir_ = std::filesystem::temp_directory_path() / ("slant-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sounds");
    Resources::SetRoot(dir_);
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::filesystem::path oldRoot_, dir_;
};

TEST_F(WavFiles, ClipFromTheResourceFolderPlays) {
  Write("sounds/pop.wav", EncodeWav(SynthesiseClip(SoundClip::Tone(500, 1.0f), 22050), 22050));
  AudioSystem audio(Dummy());
  EXPECT_NEAR(audio.ClipLength(SoundClip::Wav("sounds/pop")), 1.0f, 0.002f);  // ".wav" added
  EXPECT_TRUE(audio.Play(SoundClip::Wav("sounds/pop.wav", 0.5f)));
  // Converted to the device's rate and channels, at half its volume: the tone peaks near
  // 0.8 of full scale, so about 0.4 of it is heard.
  EXPECT_NEAR(MixPeak(audio), 0.4 * 32767, 1500);
}

TEST_F(WavFiles, EightBitStereoFileIsConvertedForTheDevice) {
  // 1 s of a square wave at full scale on the left and silence on the right, 8-bit
  // unsigned at 11025 per second.
  const std::uint32_t frames = 11025;
  std::vector<std::uint8_t> wav;
  const auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
  const auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) wav.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  const auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  tag("RIFF");
  u32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(11025);
  u32(11025 * 2);
  u16(2);
  u16(8);
  tag("data");
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    wav.push_back((i / 20) % 2 ? 0x10 : 0xF0);
    wav.push_back(0x80);
  }
  Write("sounds/square.wav", wav);
  AudioSystem audio(Dummy());
  EXPECT_NEAR(audio.ClipLength(SoundClip::Wav("sounds/square")), 1.0f, 0.002f);
  EXPECT_TRUE(audio.Play(SoundClip::Wav("sounds/square")));
  EXPECT_GT(MixPeak(audio), 12000);  // 0.875 of full scale, halved should the device be mono
}

TEST_F(WavFiles, MissingOrBrokenFileIsLoggedOnceAndNotPlayed) {
  LogCapture log;
  Write("sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  // A header that promises a sound, then 5 MiB: too large for a sound effect, not read.
  std::vector<std::uint8_t> huge = EncodeWav(std::vector<std::int16_t>(5 * 1024 * 1024 / 2), 44100);
  Write("sounds/huge.wav", huge);
  std::filesystem::create_directories(dir_ / "sounds/folder.wav");
  AudioSystem audio(Dummy());
  for (int i = 0; i < 3; ++i)
    for (const char* name : {"sounds/missing", "sounds/broken", "sounds/huge", "sounds/folder"})
      EXPECT_FALSE(audio.Play(SoundClip::Wav(name))) << name;
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 4u);
  EXPECT_TRUE(log.HasErrorContaining("missing.wav"));
  EXPECT_TRUE(log.HasErrorContaining("broken.wav"));
  EXPECT_TRUE(log.HasErrorContaining("huge.wav (larger than 4 MiB)"));
  EXPECT_TRUE(log.HasErrorContaining("folder.wav"));
}

class Player : public Component {
  SLANT_COMPONENT(Player)
 public:
  Ref<SoundSource> sound{"sound"};
  void Update() override { sound->Play(); }
};

TEST(SoundSource, PlaysThroughTheRuntimesAudioSystem) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  AudioSystem& audio = runtime.AddSystem<AudioSystem>(Dummy());
  runtime.RegisterScene("scene", [](Scene& s) {
    Object& o = s.CreateObject("speaker");
    SoundSource& quiet = o.AddComponent<SoundSource>();
    quiet.clip = SoundClip::Tone(300, 1.0f);
    SoundSource& greeting = o.AddComponent<SoundSource>();
    greeting.clip = SoundClip::Tone(600, 1.0f);
    greeting.playOnAwake = true;
    o.AddComponent<Player>().sound = quiet;
  });
  runtime.BootScene(0);
  EXPECT_EQ(audio.playingCount(), 1);  // the one that plays on awake
  runtime.Frame(1.0f / 60.0f);
  EXPECT_EQ(audio.playingCount(), 2);
  audio.SetMasterMute(true);
  runtime.Frame(1.0f / 60.0f);
  EXPECT_EQ(audio.playingCount(), 2);
}

// A scene's first frame opens the device and lays out its sources' clips ahead, on a thread
// of the system's own, so the first play finds everything ready; a mute set while that runs
// holds on the device it opens, and a scene loaded later gets its new clips the same way.
TEST(AudioSystem, AScenesFirstFrameMakesItsSoundsReadyAhead) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  AudioSystem& audio = runtime.AddSystem<AudioSystem>(Dummy());
  for (const float pitch : {300.0f, 500.0f})
    runtime.RegisterScene("scene" + std::to_string(static_cast<int>(pitch)), [pitch](Scene& s) {
      s.CreateObject("speaker").AddComponent<SoundSource>().clip = SoundClip::Tone(pitch, 0.5f);
    });
  runtime.BootScene(0);
  audio.SetMasterMute(true);  // the device opens muted
  runtime.Frame(1.0f / 60.0f);
  audio.SetMasterMute(false);  // lifted while it opens, or just after
  EXPECT_TRUE(audio.deviceOpen()) << "opened without a play";
  EXPECT_NEAR(audio.ClipLength(SoundClip::Tone(300, 0.5f)), 0.5f, 0.01f);
  ASSERT_TRUE(audio.Play(SoundClip::Tone(300, 0.5f)));
  EXPECT_GT(MixPeak(audio), 20000);
  audio.StopAll();
  runtime.LoadScene(1);
  runtime.Frame(1.0f / 60.0f);
  runtime.Frame(1.0f / 60.0f);
  ASSERT_TRUE(audio.Play(SoundClip::Tone(500, 0.5f)));
  EXPECT_GT(MixPeak(audio), 20000);
}

// A star picked up twice inside its sound: the sound starts again from the top, it does not
// pile up; another source still plays beside it.
TEST(SoundSource, PlayingAgainRestartsTheSoundAndOtherSourcesOverlap) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  AudioSystem& audio = runtime.AddSystem<AudioSystem>(Dummy());
  SoundSource *chime = nullptr, *other = nullptr;
  runtime.RegisterScene("scene", [&](Scene& s) {
    chime = &s.CreateObject("chime").AddComponent<SoundSource>();
    chime->clip = SoundClip::Tone(700, 2.0f);
    other = &s.CreateObject("other").AddComponent<SoundSource>();
    other->clip = SoundClip::Tone(700, 2.0f);
  });
  runtime.BootScene(0);
  EXPECT_FALSE(chime->isPlaying());
  chime->Play();
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_EQ(audio.playingCount(), 1);
  for (int i = 0; i < 3; ++i) chime->Play();
  EXPECT_EQ(audio.playingCount(), 1);
  EXPECT_TRUE(chime->isPlaying());
  other->Play();
  EXPECT_EQ(audio.playingCount(), 2);
  audio.StopAll();
  EXPECT_FALSE(chime->isPlaying());
}

TEST(AudioSystem, ARestartStopsOnlyThePlayItWasGiven) {
  AudioSystem audio(Dummy());
  const SoundClip beep = SoundClip::Tone(500, 2.0f);
  const AudioSystem::PlayHandle a = audio.Restart(beep, {});
  const AudioSystem::PlayHandle b = audio.Restart(beep, {});
  ASSERT_GE(a.channel, 0);
  ASSERT_GE(b.channel, 0);
  EXPECT_NE(a.channel, b.channel);
  const AudioSystem::PlayHandle a2 = audio.Restart(beep, a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(a2));
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_EQ(audio.playingCount(), 2);
  // A handle whose play ended stops nothing, though a later play took its channel.
  audio.StopAll();
  const AudioSystem::PlayHandle c = audio.Restart(beep, {});
  EXPECT_EQ(c.channel, a.channel);  // the lowest free channel again
  audio.Restart(beep, a2);
  EXPECT_TRUE(audio.IsPlaying(c));
  EXPECT_EQ(audio.playingCount(), 2);
}

TEST(SoundSource, WithoutAnAudioSystemPlayIsSilent) {
  FakePlatform platform;
  PrefStore prefs;
  Runtime runtime(platform, prefs);
  LogCapture log;
  runtime.RegisterScene("scene", [](Scene& s) {
    SoundSource& src = s.CreateObject("speaker").AddComponent<SoundSource>();
    src.playOnAwake = true;
    src.Play();
  });
  runtime.BootScene(0);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace slant

namespace slant {
namespace {

// At the end of the process the device is let go, not closed: what plays stops at once,
// nothing plays after it, and the system can still be destroyed and asked as usual.
TEST(AudioSystem, ADeviceLetGoAtTheProcessEndFallsSilentAndPlaysNothingMore) {
  LogCapture log;
  auto audio = std::make_unique<AudioSystem>(Dummy());
  ASSERT_TRUE(audio->Play(SoundClip::Tone(440, 2.0f)));
  ASSERT_TRUE(audio->deviceOpen());
  audio->AbandonForProcessEnd();
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_EQ(audio->playingCount(), 0);
  EXPECT_FALSE(audio->Play(SoundClip::Tone(440, 0.5f)));
  EXPECT_FALSE(audio->EnsureDevice()) << "a device was opened again";
  audio->AbandonForProcessEnd();  // twice is harmless
  audio.reset();
}

}  // namespace
}  // namespace slant
