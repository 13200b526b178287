#pragma once
// SoundClip: what a sound source plays. Either a synthesised tone (frequency, duration,
// waveform, volume) or a small WAV file from the resource folder.
#include <cstdint>
#include <string>
#include <vector>

namespace slant {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

struct SoundClip {
  // Synthesised tone, used when `file` is empty.
  float frequency = 440.0f;  // hertz
  float duration = 0.15f;    // seconds
  Waveform waveform = Waveform::Sine;
  float volume = 1.0f;  // 0..1, also applied to WAV files
  // A WAV file relative to the resource folder ("sounds/pop.wav"); ".wav" is added when
  // the name has no extension.
  std::string file;

  static SoundClip Tone(float frequency, float duration, Waveform waveform = Waveform::Sine, float volume = 1.0f) {
    SoundClip c;
    c.frequency = frequency;
    c.duration = duration;
    c.waveform = waveform;
    c.volume = volume;
    return c;
  }
  static SoundClip Wav(std::string file, float volume = 1.0f) {
    SoundClip c;
    c.file = std::move(file);
    c.volume = volume;
    return c;
  }
  bool synthesised() const { return file.empty(); }
  bool operator==(const SoundClip&) const = default;
};

// The samples of a synthesised clip: mono, signed 16-bit, at `sampleRate` per second;
// round(duration × sampleRate) of them, with a short fade in and out so the tone does
// not click. Empty for a non-positive duration or frequency.
std::vector<std::int16_t> SynthesiseClip(const SoundClip& clip, int sampleRate);

// A whole RIFF/WAVE file (PCM, mono, 16-bit) holding `samples`.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace slant
