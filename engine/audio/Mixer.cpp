#include "engine/audio/Mixer.h"

#include <algorithm>

namespace slant {

int Mixer::Start(const std::int16_t* samples, std::size_t count, std::uint64_t serial) {
  if (!samples || count == 0) return -1;
  for (int c = 0; c < kChannels; ++c) {
    Voice& v = voices_[static_cast<std::size_t>(c)];
    if (v.samples) continue;
    v = {samples, count, 0, serial};
    return c;
  }
  return -1;
}

void Mixer::Stop(int channel) {
  if (channel >= 0 && channel < kChannels) voices_[static_cast<std::size_t>(channel)] = {};
}

void Mixer::StopAll() { voices_.fill({}); }

bool Mixer::Playing(int channel, std::uint64_t serial) const {
  if (channel < 0 || channel >= kChannels) return false;
  const Voice& v = voices_[static_cast<std::size_t>(channel)];
  return v.samples && v.serial == serial;
}

int Mixer::playingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::Mix(std::int16_t* out, std::size_t count) {
  // The sum is kept in 32 bits, a block at a time on the stack, and clamped once every
  // channel is in: two loud sounds together are as loud as the samples allow, not wrapped.
  constexpr std::size_t kBlock = 256;
  std::int32_t sum[kBlock];
  for (std::size_t done = 0; done < count;) {
    const std::size_t block = std::min(kBlock, count - done);
    std::fill(sum, sum + block, 0);
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      const std::size_t n = std::min(block, v.count - v.position);
      const std::int16_t* from = v.samples + v.position;
      for (std::size_t i = 0; i < n; ++i) sum[i] += from[i];
      v.position += n;
      if (v.position >= v.count) v = {};
    }
    for (std::size_t i = 0; i < block; ++i)
      out[done + i] = muted_ ? std::int16_t{0} : static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    done += block;
  }
}

}  // namespace slant
