#pragma once
// Mixer: the sounds the audio device plays, summed into its buffer. A fixed set of
// channels, each playing one clip's samples from the start to the end; the sum is clamped
// to 16 bits. It knows nothing of SDL: AudioSystem calls Mix from the device's callback
// with the device locked, and every other call with the device locked too. Nothing here
// allocates, so the callback never does.
#include <array>
#include <cstddef>
#include <cstdint>

namespace slant {

class Mixer {
 public:
  static constexpr int kChannels = 16;

  // Starts `count` samples (interleaved in the device's channel layout, which the caller
  // keeps alive while they play) on the lowest free channel, marked with `serial`. The
  // channel, or -1 when every channel is playing or there is nothing to play.
  int Start(const std::int16_t* samples, std::size_t count, std::uint64_t serial);
  void Stop(int channel);
  void StopAll();
  // True while `channel` plays the play marked `serial`.
  bool Playing(int channel, std::uint64_t serial) const;
  int playingCount() const;

  // While muted the sounds go on (and finish) in silence.
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  // Writes the next `count` samples of the mix to `out` and moves every play on by as many;
  // a play that reaches its end frees its channel.
  void Mix(std::int16_t* out, std::size_t count);

 private:
  struct Voice {
    const std::int16_t* samples = nullptr;  // nullptr: the channel is free
    std::size_t count = 0;
    std::size_t position = 0;
    std::uint64_t serial = 0;
  };
  std::array<Voice, kChannels> voices_{};
  bool muted_ = false;
};

}  // namespace slant
