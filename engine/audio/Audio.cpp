#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace slant {

namespace {
// A sound file is a short effect (4 MiB is about 24 s of CD-quality stereo); a larger one
// is refused before it is read, since converting it for the device can multiply its size.
constexpr Sint64 kMaxSoundFileBytes = 4 * 1024 * 1024;
}  // namespace

struct AudioSystem::Impl {
  Config config;
  bool tried = false;
  bool open = false;
  // Let go for the process's end: the callback writes silence and touches nothing else.
  bool abandoned = false;
  bool channelWarned = false;
  std::string driver;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};  // what the device really plays: signed 16-bit, spec.channels interleaved
  // Touched by the device's callback: every other use holds the device's lock.
  Mixer mixer;
  struct Loaded {
    SoundClip clip;
    std::vector<std::int16_t> samples;  // in the device's layout; empty: could not be loaded (logged)
  };
  // Each clip's samples stay where they are while the device may read them: held by
  // pointer, freed only after the device is closed.
  std::vector<std::unique_ptr<Loaded>> clips;
  std::uint64_t plays = 0;
  // Tones synthesised ahead (one sample a frame of sound, at `rate` samples a second), so
  // the first play of one only spreads it over the device's channels.
  struct Premade {
    SoundClip clip;
    int rate = 0;
    std::vector<std::int16_t> mono;
  };
  std::vector<Premade> premade;

  // The thread preparing a scene's sounds: while it runs only it touches what is above
  // (the main thread waits for it first), and its log lines wait in `deferred` for the
  // main thread, which writes them once it is done.
  std::thread preparer;
  std::atomic<bool> prepared{false};
  std::vector<SoundClip> toPrepare;
  bool deferLogs = false;
  std::vector<std::pair<LogLevel, std::string>> deferred;

  void Log(LogLevel level, std::string text) {
    if (deferLogs)
      deferred.emplace_back(level, std::move(text));
    else if (level == LogLevel::Error)
      Debug::LogError(text);
    else
      Debug::Log(text);
  }

  // Opens the device once: on the configured driver, else on SDL's choice and then the
  // silent "dummy" one. True when one is open.
  bool TryOpen(bool muted) {
    if (tried) return open;
    tried = true;
    std::string why = Open(config.driver, muted);
    if (!why.empty() && config.driver.empty()) {
      Log(LogLevel::Info, "audio: no audio device (" + why + "); sounds play silently");
      why = Open("dummy", muted);
    }
    if (!why.empty()) {
      Log(LogLevel::Info, "audio: no audio device (" + why + "); sounds are not played");
      return false;
    }
    return true;
  }

  // The preparing thread's work.
  void Prepare(bool muted) {
    if (TryOpen(muted))
      for (const SoundClip& clip : toPrepare) Load(clip);
    toPrepare.clear();
    prepared = true;
  }

  ~Impl() {
    if (open) {
      SDL_CloseAudioDevice(device);  // the callback has run for the last time when this returns
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  static void Callback(void* self, Uint8* stream, int bytes) {
    if (static_cast<Impl*>(self)->abandoned) {
      std::memset(stream, 0, static_cast<std::size_t>(bytes));
      return;
    }
    static_cast<Impl*>(self)->mixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }

  // A lock on the device for the length of a scope; nothing without a device.
  struct Lock {
    explicit Lock(const Impl& m) : device(m.open ? m.device : 0) {
      if (device) SDL_LockAudioDevice(device);
    }
    ~Lock() {
      if (device) SDL_UnlockAudioDevice(device);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    SDL_AudioDeviceID device;
  };

  // Opens the device on `driverName` (empty: SDL's choice). Empty on success, else the reason.
  std::string Open(const std::string& driverName, bool muted) {
    if (!driverName.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName.c_str(), SDL_HINT_OVERRIDE);
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      SDL_AudioSpec want{};
      want.freq = config.sampleRate;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = &Callback;
      want.userdata = this;
      mixer.SetMuted(muted);  // before the callback first runs
      device = SDL_OpenAudioDevice(nullptr, 0, &want, &spec,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
      if (device == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      } else if (spec.format != AUDIO_S16SYS || spec.channels == 0 || spec.freq <= 0) {
        why = "the device gave an unusable format";
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    if (!driverName.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (device != 0) {
      open = true;
      const char* name = SDL_GetCurrentAudioDriver();
      driver = name ? name : "";
      SDL_PauseAudioDevice(device, 0);
    } else if (why.empty()) {
      why = "unknown reason";
    }
    return why;
  }

  // Mono samples at the device's rate, copied to every channel of the device.
  std::vector<std::int16_t> Spread(const std::vector<std::int16_t>& mono) const {
    std::vector<std::int16_t> out(mono.size() * spec.channels);
    for (std::size_t i = 0; i < mono.size(); ++i)
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i * spec.channels), spec.channels, mono[i]);
    return out;
  }

  // The samples of a WAV file in the device's layout, at `volume`; empty (logged) when it
  // cannot be read.
  std::vector<std::int16_t> LoadWav(const std::filesystem::path& path, float volume) {
    const auto fail = [&](const std::string& why) {
      Log(LogLevel::Error, "audio: could not load sound " + path.string() + " (" + why + "); it is not played");
      return std::vector<std::int16_t>();
    };
    SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!file) return fail(SDL_GetError());
    const Sint64 size = SDL_RWsize(file);
    if (size > kMaxSoundFileBytes) {
      SDL_RWclose(file);
      return fail("larger than " + std::to_string(kMaxSoundFileBytes / (1024 * 1024)) + " MiB");
    }
    SDL_AudioSpec from{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(file, 1, &from, &data, &bytes)) return fail(SDL_GetError());
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
      SDL_FreeWAV(data);
      return fail(SDL_GetError());
    }
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(data, data + bytes, work.begin());
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return fail(SDL_GetError());
    const std::size_t frameSamples = spec.channels;
    const std::size_t count = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(std::int16_t);
    std::vector<std::int16_t> samples(count - count % frameSamples);
    std::copy_n(reinterpret_cast<const std::int16_t*>(work.data()), samples.size(), samples.begin());
    if (samples.empty()) return fail("no sound in it");
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v < 1.0f)
      for (std::int16_t& s : samples) s = static_cast<std::int16_t>(std::lround(s * v));
    return samples;
  }

  // The samples of `clip`, loaded on its first use; nullptr when it cannot be played.
  const std::vector<std::int16_t>* Load(const SoundClip& clip) {
    for (const auto& c : clips)
      if (c->clip == clip) return c->samples.empty() ? nullptr : &c->samples;
    auto loaded = std::make_unique<Loaded>();
    loaded->clip = clip;
    if (clip.synthesised()) {
      // A synthesised tone carries its volume in its samples already.
      const auto ready = std::find_if(premade.begin(), premade.end(),
                                      [&](const Premade& p) { return p.clip == clip && p.rate == spec.freq; });
      loaded->samples = Spread(ready != premade.end() ? ready->mono : SynthesiseClip(clip, spec.freq));
      if (loaded->samples.empty())
        Log(LogLevel::Error, "audio: a tone of " + std::to_string(clip.frequency) + " Hz for " +
                                 std::to_string(clip.duration) + " s has no sound; it is not played");
    } else {
      std::filesystem::path path = Resources::Root() / clip.file;
      if (!path.has_extension()) path += ".wav";
      loaded->samples = LoadWav(path, clip.volume);
    }
    clips.push_back(std::move(loaded));
    return clips.back()->samples.empty() ? nullptr : &clips.back()->samples;
  }
};

AudioSystem::AudioSystem() : AudioSystem(Config{}) {}

void AudioSystem::OnRender(Runtime& runtime) {
  constexpr std::size_t kSlice = 128;  // components looked at a frame
  Impl& m = *impl_;
  // A scene's first frame: the device and the scene's clips are prepared on a thread.
  if (!prepareStarted_ || prepareLoads_ != runtime.sceneLoads()) {
    prepareStarted_ = true;
    prepareLoads_ = runtime.sceneLoads();
    FinishPreparing();
    if (m.tried && !m.open) return;  // no device: nothing to prepare
    std::vector<SoundClip> clips;
    for (Component* c : runtime.components())
      if (auto* source = dynamic_cast<SoundSource*>(c)) {
        const SoundClip& clip = source->clip;
        if (std::none_of(m.clips.begin(), m.clips.end(), [&](const auto& l) { return l->clip == clip; }) &&
            std::find(clips.begin(), clips.end(), clip) == clips.end())
          clips.push_back(clip);
      }
    if (m.tried && clips.empty()) return;
    m.toPrepare = std::move(clips);
    m.prepared = false;
    m.deferLogs = true;
    m.preparer = std::thread([&m, muted = muted_] {
      m.Prepare(muted);
      // SDL keeps a thread's error text in storage of that thread, which only its own
      // threads give back as they end.
      SDL_TLSCleanup();
    });
    return;
  }
  if (m.preparer.joinable()) {
    if (!m.prepared) return;
    FinishPreparing();
  }
  // Before the device is tried, at the rate asked of it (it gives that rate, or the tone
  // is made again when it first plays); after, at the device's; without one, never.
  if (m.tried && !m.open) return;
  // Not in a scene's first frames, which its start already fills.
  constexpr long long kRestFrames = 10;
  if (warmLoadSeen_ != runtime.sceneLoads() || warmLoadFrame_ < 0) {
    warmLoadSeen_ = runtime.sceneLoads();
    warmLoadFrame_ = Time::frameCount;
  }
  if (Time::frameCount < warmLoadFrame_ + kRestFrames) return;
  const int rate = m.open ? m.spec.freq : m.config.sampleRate;
  const std::vector<Component*>& components = runtime.components();
  if (warmSettledAt_ == components.size() && warmSceneLoads_ == runtime.sceneLoads() && warmRate_ == rate) return;
  warmSettledAt_ = 0;
  warmRate_ = rate;
  for (std::size_t n = 0; n < kSlice && n < components.size(); ++n) {
    if (warmCursor_ >= components.size()) warmCursor_ = 0;
    Component* c = components[warmCursor_++];
    if (auto* source = dynamic_cast<SoundSource*>(c); source && source->clip.synthesised()) {
      const SoundClip& clip = source->clip;
      const bool known = std::any_of(m.premade.begin(), m.premade.end(),
                                     [&](const Impl::Premade& p) { return p.clip == clip && p.rate == rate; }) ||
                         std::any_of(m.clips.begin(), m.clips.end(), [&](const auto& l) { return l->clip == clip; });
      if (!known) {
        m.premade.push_back({clip, rate, SynthesiseClip(clip, rate)});
        warmPassMade_ = true;
        return;  // one tone a frame
      }
    }
    if (warmCursor_ == components.size()) {
      // A whole pass that made nothing: every tone of the scene is ready.
      if (!warmPassMade_) {
        warmSettledAt_ = components.size();
        warmSceneLoads_ = runtime.sceneLoads();
        return;
      }
      warmPassMade_ = false;
    }
  }
}
AudioSystem::AudioSystem(Config config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }
AudioSystem::~AudioSystem() { FinishPreparing(); }

bool AudioSystem::EnsureDevice() {
  FinishPreparing();
  return impl_->TryOpen(muted_);
}

void AudioSystem::FinishPreparing() const {
  Impl& m = *impl_;
  if (!m.preparer.joinable()) return;
  m.preparer.join();
  m.deferLogs = false;
  for (auto& [level, text] : m.deferred) m.Log(level, std::move(text));
  m.deferred.clear();
  // A mute set while the thread ran holds on the device it opened.
  if (m.open) {
    const Impl::Lock lock(m);
    m.mixer.SetMuted(muted_);
  }
}

void AudioSystem::AbandonForProcessEnd() {
  FinishPreparing();
  Impl& m = *impl_;
  if (m.open) {
    {
      const Impl::Lock lock(m);
      m.abandoned = true;
    }
    // Kept where the device can still reach it until the process ends; reachable, so a
    // leak checker does not count it.
    static std::vector<std::unique_ptr<Impl>>* const kept = new std::vector<std::unique_ptr<Impl>>;
    kept->push_back(std::move(impl_));
  }
  impl_ = std::make_unique<Impl>();
  impl_->tried = true;  // no device is opened again
}

bool AudioSystem::deviceOpen() const {
  FinishPreparing();
  return impl_->open;
}
std::string AudioSystem::driverName() const {
  FinishPreparing();
  return impl_->open ? impl_->driver : std::string();
}

bool AudioSystem::Play(const SoundClip& clip) { return Restart(clip, {}).channel >= 0; }

AudioSystem::PlayHandle AudioSystem::Restart(const SoundClip& clip, PlayHandle previous) {
  if (muted_) return previous;     // nothing starts, and what sounds (silently) goes on
  if (!EnsureDevice()) return {};  // (waits for the preparing thread)
  const std::vector<std::int16_t>* samples = impl_->Load(clip);
  int channel = -1;
  const std::uint64_t serial = impl_->plays + 1;
  {
    Impl::Lock lock(*impl_);
    if (impl_->mixer.Playing(previous.channel, previous.serial)) impl_->mixer.Stop(previous.channel);
    if (samples) channel = impl_->mixer.Start(samples->data(), samples->size(), serial);
  }
  if (!samples) return {};
  if (channel < 0) {
    if (!impl_->channelWarned) {
      impl_->channelWarned = true;
      Debug::Log("audio: a sound was dropped (all " + std::to_string(Mixer::kChannels) + " channels are playing)");
    }
    return {};
  }
  impl_->plays = serial;
  return {channel, serial};
}

bool AudioSystem::IsPlaying(PlayHandle handle) const {
  FinishPreparing();
  if (!impl_->open) return false;
  Impl::Lock lock(*impl_);
  return impl_->mixer.Playing(handle.channel, handle.serial);
}

float AudioSystem::ClipLength(const SoundClip& clip) {
  if (!EnsureDevice()) return 0.0f;
  const std::vector<std::int16_t>* samples = impl_->Load(clip);
  if (!samples) return 0.0f;
  return static_cast<float>(samples->size()) / static_cast<float>(impl_->spec.channels) /
         static_cast<float>(impl_->spec.freq);
}

void AudioSystem::StopAll() {
  FinishPreparing();
  if (!impl_->open) return;
  Impl::Lock lock(*impl_);
  impl_->mixer.StopAll();
}

int AudioSystem::playingCount() const {
  FinishPreparing();
  if (!impl_->open) return 0;
  Impl::Lock lock(*impl_);
  return impl_->mixer.playingCount();
}

void AudioSystem::SetMasterMute(bool muted) {
  muted_ = muted;
  // While the preparing thread runs, its end gives the device this mute.
  if (impl_->preparer.joinable() || !impl_->open) return;
  Impl::Lock lock(*impl_);
  impl_->mixer.SetMuted(muted);
}

void AudioSystem::MixInto(std::int16_t* out, std::size_t count) {
  FinishPreparing();
  if (!impl_->open) {
    std::fill(out, out + count, std::int16_t{0});
    return;
  }
  Impl::Lock lock(*impl_);
  impl_->mixer.Mix(out, count);
}

}  // namespace slant
