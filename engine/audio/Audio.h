#pragma once
// AudioSystem: plays sound clips on SDL's audio device, mixing up to 16 at once on its
// audio thread. As each scene starts (its first drawn frame), a thread of its own opens
// the device and lays out for it the clips of the scene's sound sources, so neither the
// frame a sound first plays nor the scene's first frames wait for that; a call that needs
// the device before the thread is done waits for it. Without a scene drawn, the device
// opens on the first play.
// When no device opens (CI, headless), that is logged once and plays do nothing. The
// master mute silences everything, playing sounds included, until it is lifted; the
// engine knows nothing of what the game stores about sound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Runtime.h"

namespace slant {

class AudioSystem : public RuntimeSystem {
 public:
  struct Config {
    // SDL audio driver to use ("dummy" for a silent device); empty: SDL's choice, then
    // "dummy" when no real device opens.
    std::string driver;
    int sampleRate = 44100;
  };

  AudioSystem();
  explicit AudioSystem(Config config);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system of `runtime`, or nullptr when it has none.
  static AudioSystem* Of(Runtime& runtime) { return runtime.GetSystem<AudioSystem>(); }

  // Opens the device if not yet tried; true when one is open.
  bool EnsureDevice();
  bool deviceOpen() const;
  // For the end of the process only: silences the device at once and lets it go without
  // closing it, because closing waits for the sound server to ask for its next buffer
  // (from a tenth of a second to two seconds, depending on the server). The device's
  // callback writes silence from then on; the device and what it reads stay allocated
  // until the process ends, which reclaims them. Later calls of this system play nothing.
  void AbandonForProcessEnd();
  // The name of the SDL driver in use, empty without a device.
  std::string driverName() const;

  // Starts `clip` on a free channel. Returns true when a play really started (false when
  // muted, without a device, or when the clip cannot be loaded; each reason logged once).
  bool Play(const SoundClip& clip);
  // One play that Restart started: its channel and which play on that channel it was.
  struct PlayHandle {
    int channel = -1;
    std::uint64_t serial = 0;
  };
  // Stops `previous` when it is still sounding, then starts `clip` as Play does. The handle
  // of the new play; an empty one (channel -1) when none started. While muted nothing
  // starts or stops, and `previous` comes back.
  PlayHandle Restart(const SoundClip& clip, PlayHandle previous);
  // True while the play of `handle` sounds (not stopped, not finished, not replaced).
  bool IsPlaying(PlayHandle handle) const;
  // Length in seconds of `clip` as loaded for the device; 0 without a device or when
  // the clip cannot be loaded.
  float ClipLength(const SoundClip& clip);
  // Stops every playing sound.
  void StopAll();
  // Number of sounds playing now.
  int playingCount() const;

  // On a scene's first frame, starts the thread that opens the device and lays out the
  // scene's clips. Later, synthesises ahead the tones of the scene's sound sources (hidden ones included, such
  // as a card's that plays when it shows), one a frame, looking at a slice of the
  // components a frame and resting once all are made until the components change; so the
  // frame a tone first plays does not synthesise it.
  void OnRender(Runtime& runtime) override;

  void SetMasterMute(bool muted);
  bool masterMute() const { return muted_; }

  // Writes the next `count` samples of the mix (interleaved, in the device's channels) to
  // `out`, moving every play on as the device's own callback does: what the speaker would
  // get, for checks without listening. Silence without a device.
  void MixInto(std::int16_t* out, std::size_t count);

 private:
  struct Impl;
  // Waits for the thread that prepares the scene's sounds, if one runs, and writes its log
  // lines; every call that reads or changes the device's state comes through here first.
  void FinishPreparing() const;

  std::unique_ptr<Impl> impl_;
  bool muted_ = false;
  bool prepareStarted_ = false;       // a scene's sounds were prepared (or are being)
  std::uint64_t prepareLoads_ = 0;    // the scene loads then
  std::size_t warmCursor_ = 0;        // the next component to look at
  std::size_t warmSettledAt_ = 0;     // the component count when every tone was made (0: not yet)
  std::uint64_t warmSceneLoads_ = 0;  // scene loads then
  int warmRate_ = 0;                  // the rate the tones were made at
  bool warmPassMade_ = false;         // this pass over the components made a tone
  std::uint64_t warmLoadSeen_ = 0;    // the scene loads last seen, and the frame they were seen in
  long long warmLoadFrame_ = -1;
};

}  // namespace slant
