#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace slant {

struct AudioSystem::Impl {
  Config config;
  bool tried = false;
  bool open = false;
  bool channelWarned = false;
  std::string driver;
  struct Loaded {
    SoundClip clip;
    Mix_Chunk* chunk = nullptr;  // nullptr: could not be loaded (already logged)
  };
  std::vector<Loaded> clips;
  // The serial of the play each channel started last.
  std::vector<std::uint64_t> channelPlays;
  std::uint64_t plays = 0;

  ~Impl() {
    for (auto& c : clips)
      if (c.chunk) Mix_FreeChunk(c.chunk);
    if (open) {
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  // Opens the mixer on `driverName` (empty: SDL's choice). Empty on success, else the reason.
  std::string Open(const std::string& driverName) {
    if (!driverName.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName.c_str(), SDL_HINT_OVERRIDE);
    std::string why;
    bool ok = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_S16SYS, 2, 1024, nullptr,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
      why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      ok = true;
    }
    if (!driverName.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (ok) {
      open = true;
      const char* name = SDL_GetCurrentAudioDriver();
      driver = name ? name : "";
      channelPlays.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), 0);
    } else if (why.empty()) {
      why = "unknown reason";
    }
    return why;
  }

  Mix_Chunk* Load(const SoundClip& clip) {
    for (auto& c : clips)
      if (c.clip == clip) return c.chunk;
    Mix_Chunk* chunk = nullptr;
    if (clip.synthesised()) {
      const std::vector<std::uint8_t> wav = EncodeWav(SynthesiseClip(clip, config.sampleRate), config.sampleRate);
      if (wav.size() <= 44) {
        Debug::LogError("audio: a tone of " + std::to_string(clip.frequency) + " Hz for " +
                        std::to_string(clip.duration) + " s has no sound; it is not played");
      } else {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) Debug::LogError(std::string("audio: could not load a synthesised tone (") + Mix_GetError() + ")");
      }
    } else {
      std::filesystem::path path = Resources::Root() / clip.file;
      if (!path.has_extension()) path += ".wav";
      chunk = Mix_LoadWAV(path.string().c_str());
      if (!chunk)
        Debug::LogError("audio: could not load sound " + path.string() + " (" + Mix_GetError() + "); it is not played");
    }
    if (chunk) {
      const float v = std::clamp(clip.volume, 0.0f, 1.0f);
      // A synthesised tone carries its volume in its samples already.
      Mix_VolumeChunk(chunk, clip.synthesised() ? MIX_MAX_VOLUME : static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }
    clips.push_back({clip, chunk});
    return chunk;
  }
};

AudioSystem::AudioSystem() : AudioSystem(Config{}) {}
AudioSystem::AudioSystem(Config config) : impl_(std::make_unique<Impl>()) { impl_->config = std::move(config); }
AudioSystem::~AudioSystem() = default;

bool AudioSystem::EnsureDevice() {
  Impl& m = *impl_;
  if (m.tried) return m.open;
  m.tried = true;
  std::string why = m.Open(m.config.driver);
  if (!why.empty() && m.config.driver.empty()) {
    Debug::Log("audio: no audio device (" + why + "); sounds play silently");
    why = m.Open("dummy");
  }
  if (!why.empty()) {
    Debug::Log("audio: no audio device (" + why + "); sounds are not played");
    return false;
  }
  Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
  return true;
}

bool AudioSystem::deviceOpen() const { return impl_->open; }
std::string AudioSystem::driverName() const { return impl_->open ? impl_->driver : std::string(); }

bool AudioSystem::Play(const SoundClip& clip) { return Restart(clip, {}).channel >= 0; }

AudioSystem::PlayHandle AudioSystem::Restart(const SoundClip& clip, PlayHandle previous) {
  if (muted_) return previous;  // nothing starts, and what sounds (silently) goes on
  if (!EnsureDevice()) return {};
  if (IsPlaying(previous)) Mix_HaltChannel(previous.channel);
  Mix_Chunk* chunk = impl_->Load(clip);
  if (!chunk) return {};
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    if (!impl_->channelWarned) {
      impl_->channelWarned = true;
      Debug::Log(std::string("audio: a sound was dropped (") + Mix_GetError() + ")");
    }
    return {};
  }
  auto& plays = impl_->channelPlays;
  if (static_cast<std::size_t>(channel) >= plays.size()) plays.resize(static_cast<std::size_t>(channel) + 1, 0);
  plays[static_cast<std::size_t>(channel)] = ++impl_->plays;
  return {channel, impl_->plays};
}

bool AudioSystem::IsPlaying(PlayHandle handle) const {
  const auto& plays = impl_->channelPlays;
  if (!impl_->open || handle.channel < 0 || static_cast<std::size_t>(handle.channel) >= plays.size()) return false;
  return plays[static_cast<std::size_t>(handle.channel)] == handle.serial && Mix_Playing(handle.channel) != 0;
}

float AudioSystem::ClipLength(const SoundClip& clip) {
  if (!EnsureDevice()) return 0.0f;
  Mix_Chunk* chunk = impl_->Load(clip);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return 0.0f;
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  return static_cast<float>(chunk->alen) / static_cast<float>(frameBytes) / static_cast<float>(rate);
}

void AudioSystem::StopAll() {
  if (impl_->open) Mix_HaltChannel(-1);
}

int AudioSystem::playingCount() const { return impl_->open ? Mix_Playing(-1) : 0; }

void AudioSystem::SetMasterMute(bool muted) {
  muted_ = muted;
  if (impl_->open) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace slant
