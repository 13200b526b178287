// Asking for a window where there is no display stops at once with a clear message,
// instead of running unseen; a driver chosen on purpose still runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

// This process's environment less every variable that could lead SDL to a display.
std::vector<std::string> WithoutDisplay(std::vector<std::string> extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_VIDEO_DRIVER=", "ASAN_OPTIONS="})
      drop = drop || entry.rfind(name, 0) == 0;
    if (!drop) env.push_back(entry);
  }
  env.push_back("SDL_AUDIODRIVER=dummy");
  // These runs are about exit statuses. Under the sanitizers a window on the offscreen
  // driver loads video libraries whose lifetime allocations would read as leaks.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

TEST(SlantNoDisplay, AWindowWithoutADisplayStopsWithStatus2) {
  const auto dir = FreshDir("no-display");
  for (const auto& extra : {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:97"}}) {
    const auto r = RunSlantIn({"--data-dir", dir.string(), "--frames", "3"}, WithoutDisplay(extra));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("no display found; use --headless"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.txt"));
  }
  // Headless, or a driver named on purpose, runs as before.
  EXPECT_EQ(RunSlantIn({"--headless", "--data-dir", dir.string(), "--frames", "3"}, WithoutDisplay({})).status, 0);
  EXPECT_EQ(
      RunSlantIn({"--data-dir", dir.string(), "--frames", "3"}, WithoutDisplay({"SDL_VIDEODRIVER=offscreen"})).status,
      0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
