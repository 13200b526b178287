#pragma once
// The start-up both hosts share, the desktop executable and the phone's app: the data
// folder, the preference store, the host (a window, the phone's screen or an offscreen
// surface), the scene list, the store read, the settings and the random seed, in this
// order. The caller then adds what its run needs (a script's presses, the autoplay pilots)
// and boots the first scene.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Settings.h"
#include "engine/core/Status.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/storage/PrefStore.h"

namespace slant {
class DesktopPlatform;
}

namespace slant::cli {

struct GameStartConfig {
  std::filesystem::path dataDir;  // the preference store and the player's settings file
  // A data folder that cannot be made stops the start (the desktop); otherwise it is
  // logged and the game plays on in memory (the phone, where there is no one to tell).
  bool dataDirRequired = true;
  HostConfig host;
  std::optional<std::string> scene;   // the first scene, by name; the consent screen when empty
  std::optional<std::uint64_t> seed;  // the random seed; drawn from the system's entropy when empty
  // Where the shipped settings file is read from (the resource folder, the APK's assets).
  app::ShippedFileReader shippedSettings;
  std::string shippedSettingsName;  // that file, as log lines name it
};

class GameStart {
 public:
  GameStart(const GameStartConfig& config, DesktopPlatform& platform);

  // Every step up to the first scene. A failure says why; nothing has been stored then.
  Status Start();
  // Loads the first scene (its objects are built at once, their first frame comes next).
  void BootFirstScene();

  PrefStore& prefs() { return prefs_; }
  DesktopHost& host() { return host_; }
  Runtime& runtime() { return host_.runtime(); }
  // The seed the shared random generator started from, so a run seen once can be replayed.
  std::uint64_t seed() const { return seed_; }

 private:
  GameStartConfig config_;
  PrefStore prefs_;
  DesktopHost host_;
  int firstScene_ = 0;
  std::uint64_t seed_ = 0;
};

}  // namespace slant::cli
