/*
 * Turns the command line's words into one Options value, in a single pass from left to right. The
 * defaults go in first, with the data folder worked out from the environment, and each flag then
 * overwrites its own field, so the last of a repeated flag wins. The first bad word ends the pass
 * with a failed status. Whether flags make sense together is not checked here; the caller decides
 * which of them takes precedence.
 */
#include "cli/Options.h"

#include <charconv>
#include <cstdlib>

namespace slant::cli {
namespace {

// The whole text must be the number: "12x" stops the parse at the x, short of the end, and fails.
// A leading space or plus sign fails too, as does a value too large for T. `out` may already be
// written on failure, so use it only after true.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// A variable set to an empty string counts as unset; otherwise the result would be a path relative
// to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "slant";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "slant";
  return "slant-data";
}

// Kept by hand next to ParseOptions: a flag added there needs its line here. The raw string prints
// its line breaks and spacing as they stand.
std::string UsageText() {
  return R"(usage: slant [options]
  --data-dir DIR           preference store and settings (default: ~/.local/share/slant)
  --headless               no window (offscreen video); needs no display
  --fullscreen             full screen instead of a window
  --scene NAME             start in this scene instead of the consent screen
  --frames N               quit after N frames
  --seed N                 seed the random generator
  --platform android|desktop
                           platform identity (as android, Escape is the back key)
  --system-language NAME   the language the platform reports (English, Korean, ..., Unknown)
  --screenshot PATH        save a PNG of the last frame
  --dump PATH              after the last frame, write every scene object as a JSON line
  --script FILE            run the commands in FILE, at 1/60 s per frame
  --print-prefs            after the run, print the stored preferences as key=value
  --autoplay [human]       a bot steers the runner in the play scene; human: it sees only
                           the screen and reacts 250 ms late, as a player does
  --no-network             adverts cannot load
  --dump-table FILE        print a CSV table as JSON lines and exit
  --check-resources        check the shipped localisation tables and exit
  --resources DIR          resource folder (default: the game's resources/)
  --help                   this text
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  o.dataDir = DefaultDataDir();
  // The result returned still holds the options read so far, so callers check the status first.
  auto fail = [&](std::string msg) {
    r.status = Status::Failure(std::move(msg));
    return r;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so the loop's own step then passes it. The next word is taken
    // whatever it looks like: "--scene --headless" names a scene "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--print-prefs") {
      o.printPrefs = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
      // The word is optional, so it is looked at before it is consumed; anything else stays for
      // the next round to judge as a flag.
      if (i + 1 < args.size() && args[i + 1] == "human") {
        o.autoplayHuman = true;
        ++i;
      }
    } else if (a == "--no-network") {
      o.noNetwork = true;
    } else if (a == "--check-resources") {
      o.checkResources = true;
    } else if (a == "--data-dir" || a == "--scene" || a == "--frames" || a == "--seed" || a == "--platform" ||
               a == "--system-language" || a == "--screenshot" || a == "--dump" || a == "--script" ||
               a == "--dump-table" || a == "--resources") {
      if (!value(v)) return fail(a + " needs a value");
      if (a == "--data-dir") {
        if (v.empty()) return fail("--data-dir needs a folder");
        o.dataDir = v;
      } else if (a == "--scene") {
        o.scene = v;
      } else if (a == "--frames") {
        long long n = 0;
        // 0 is a real limit, distinct from no limit at all.
        if (!ParseNumber(v, n) || n < 0 || n > kMaxFrames)
          return fail("--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not \"" +
                      v + "\"");
        o.frames = n;
      } else if (a == "--seed") {
        std::uint64_t n = 0;
        // Parsing as unsigned refuses a minus sign, and overflow fails, so no range check is
        // needed.
        if (!ParseNumber(v, n))
          return fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"");
        o.seed = n;
      } else if (a == "--platform") {
        if (v == "android")
          o.android = true;
        else if (v == "desktop")
          o.android = false;
        else
          return fail("--platform must be android or desktop, not \"" + v + "\"");
      } else if (a == "--system-language") {
        auto lang = ParseSystemLanguage(v);
        if (!lang) return fail("--system-language does not know \"" + v + "\" (try English, Korean, French, Unknown)");
        o.systemLanguage = *lang;
        o.systemLanguageGiven = true;
      } else if (a == "--screenshot") {
        o.screenshot = v;
      } else if (a == "--dump") {
        o.dump = v;
      } else if (a == "--script") {
        o.script = v;
      } else if (a == "--dump-table") {
        o.dumpTable = v;
      } else if (a == "--resources") {
        o.resourceDir = v;
      }
    } else {
      return fail("unknown flag \"" + a + "\"");
    }
  }
  return r;
}

}  // namespace slant::cli
