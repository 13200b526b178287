#pragma once
// The command line of `slant`. Every flag is parsed up front; a bad one stops the run
// with a message naming it before anything is read or written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Status.h"
#include "engine/platform/Platform.h"

namespace slant::cli {

// The most frames one run, one `frames` line or one `seconds` line may ask for: more than
// 19 days at 60 frames a second.
inline constexpr long long kMaxFrames = 100'000'000;

struct Options {
  std::filesystem::path dataDir;  // preference store and settings
  bool headless = false;
  bool fullscreen = false;
  std::optional<std::string> scene;  // start here instead of the consent screen
  std::optional<long long> frames;   // quit after this many frames
  std::optional<std::uint64_t> seed;
  bool android = false;
  SystemLanguage systemLanguage = SystemLanguage::English;
  bool systemLanguageGiven = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dump;  // the loaded scenes as JSON lines, after the last frame
  std::optional<std::filesystem::path> script;
  bool printPrefs = false;
  bool autoplay = false;
  bool autoplayHuman = false;  // --autoplay human: the pilot sees only the screen, 250 ms late
  bool noNetwork = false;
  bool help = false;
  std::optional<std::filesystem::path> dumpTable;
  bool checkResources = false;
  std::filesystem::path resourceDir;
};

struct ParseResult {
  Options options;
  Status status;  // fails, naming the flag, when the command line is bad
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The data folder used when --data-dir is not given: $XDG_DATA_HOME/slant, else
// ~/.local/share/slant, else ./slant-data.
std::filesystem::path DefaultDataDir();

}  // namespace slant::cli
