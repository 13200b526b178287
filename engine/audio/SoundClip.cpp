/*
 * Turns a tone's settings into 16-bit mono samples, and wraps such samples in the bytes of a WAV
 * file. The two functions share no state and keep none between calls. Samples carry no rate of
 * their own, so the encoder must be given the rate they were made at, or they play at the wrong
 * pitch and speed.
 */
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace slant {

std::vector<std::int16_t> SynthesiseClip(const SoundClip& clip, int sampleRate) {
  std::vector<std::int16_t> out;
  // The negated comparisons also turn away NaN, which a plain `<= 0` test would let through.
  if (!(clip.duration > 0.0f) || !(clip.frequency > 0.0f) || sampleRate <= 0) return out;
  const auto n = static_cast<std::size_t>(std::lround(static_cast<double>(clip.duration) * sampleRate));
  out.resize(n);
  // Full volume peaks at about 26214, four fifths of the 16-bit range.
  const double amplitude = 0.8 * 32767.0 * std::clamp(static_cast<double>(clip.volume), 0.0, 1.0);
  // Five milliseconds of fade at each end (less for very short clips).
  const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(sampleRate / 200), n / 4);
  std::uint32_t noise = 0x12345678u;  // its own generator: sounds never disturb the game's random draws
  constexpr double kTwoPi = 6.283185307179586;
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = std::fmod(static_cast<double>(clip.frequency) * i / sampleRate, 1.0);
    double v = 0;
    switch (clip.waveform) {
      case Waveform::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Waveform::Square:
        v = phase < 0.5 ? 1.0 : -1.0;
        break;
      case Waveform::Triangle:
        v = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Waveform::Sawtooth:
        v = 2.0 * phase - 1.0;
        break;
      case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 2^24 - 1, map to -1 up to just under 1.
        v = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
        break;
    }
    double gain = 1.0;
    if (fade > 0) {
      if (i < fade) gain = static_cast<double>(i) / fade;
      // With i < n the subtraction cannot wrap; the last sample gets gain 0, as the first does.
      if (n - 1 - i < fade) gain = std::min(gain, static_cast<double>(n - 1 - i) / fade);
    }
    out[i] = static_cast<std::int16_t>(std::lround(v * gain * amplitude));
  }
  return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> wav(44 + dataBytes);
  std::size_t at = 0;
  const auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) wav[at++] = static_cast<std::uint8_t>(t[k]);
  };
  // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
  const auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) wav[at++] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  const auto u16 = [&](std::uint16_t v) {
    wav[at++] = static_cast<std::uint8_t>(v);
    wav[at++] = static_cast<std::uint8_t>(v >> 8);
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + dataBytes - 8.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
  u16(2);                                           // bytes per frame
  u16(16);                                          // bits per sample
  tag("data");
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return wav;
}

}  // namespace slant
