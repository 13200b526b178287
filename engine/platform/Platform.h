#pragma once
// What the game asks of the device. One interface; the desktop host, Android and the
// fake that tests use implement it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace slant {

// The device language as the platform names it. Unknown is a language it cannot name.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown
};

const char* SystemLanguageName(SystemLanguage language);
// Parses a name as SystemLanguageName writes it ("English", "ChineseSimplified", "Unknown").
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

class Platform {
 public:
  virtual ~Platform() = default;

  // Platform identity: true when the app runs on Android (or poses as it).
  virtual bool IsAndroid() const = 0;
  virtual SystemLanguage systemLanguage() const = 0;
  virtual std::string PackageIdentifier() const = 0;
  // Wall-clock milliseconds since the epoch.
  virtual std::int64_t CurrentTimeMillis() const = 0;

  // Screen: keep the display awake; ask for a resolution in pixels.
  virtual void SetSleepTimeoutNever() = 0;
  virtual void SetResolution(int width, int height, bool fullscreen) = 0;

  // A short buzz of the phone, `milliseconds` long (clamped to 1 to 1000). Devices without
  // a vibrator, and the desktop, do nothing.
  virtual void Vibrate(int milliseconds) { (void)milliseconds; }

  // Opens an http or https address in the browser. Anything else is refused and logged,
  // so no other kind of address (files, intents, commands) can be reached from here.
  void OpenURL(std::string_view url);

  // Asks the app to end once the current frame is over.
  virtual void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 protected:
  // Receives only addresses that passed the check in OpenURL.
  virtual void OpenCheckedURL(const std::string& url) = 0;

 private:
  bool quitRequested_ = false;
};

// The longest address that is opened: well under every opener's own limit (a program
// argument on Linux, an intent on Android), so no address is dropped silently on the way.
inline constexpr std::size_t kMaxWebAddressBytes = 64 * 1024;

// True for an address that starts with "http://" or "https://" (any letter case), takes at
// most kMaxWebAddressBytes, is well-formed UTF-8 and holds no control characters (C0 or C1),
// no spaces, and no invisible marks that change how it reads (bidirectional controls, line
// and paragraph separators).
bool IsWebAddress(std::string_view url);

}  // namespace slant
