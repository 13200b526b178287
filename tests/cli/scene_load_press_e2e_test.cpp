// The real executable: a press that crosses a scene load acts in neither scene. The
// second consent box's tick box (190, 1430) lies where the menu's sound tile comes up, so
// a double tap on it used to switch the sound off.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

constexpr const char* kFirstBox = "tap 190 1010\n";
constexpr const char* kSecondBox = "190 1430";

struct Case {
  const char* name;
  std::string afterConsent;  // script lines once the second box is pressed
  bool soundOff;             // the sound switch stored as off after the run
};

TEST(SlantSceneLoadPress, ADoubleTapOnTheConsentBoxLeavesTheSoundOn) {
  const std::string second = kSecondBox;
  const std::vector<Case> cases = {
      // The second tap lands in the frame after the load, made while the consent screen
      // was still on screen.
      {"double tap", "tap " + second + "\nframes 3\n", false},
      // The finger goes down again during the load and lifts on the menu.
      {"down during the load", "down " + second + "\nframes 4\nup\nframes 3\n", false},
      // With the menu on screen for a frame, the same tap is the player's own.
      {"tap on the menu", "frames 1\ntap " + second + "\nframes 3\n", true},
  };
  for (const Case& c : cases) {
    const auto dir = FreshDir("double-tap");
    const auto script = WriteFile(dir / "s.txt", std::string("frames 2\n") + kFirstBox + "frames 2\ntap " + second +
                                                     "\n" + c.afterConsent + "quit\n");
    const auto r =
        RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string(), "--print-prefs"});
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_NE(r.out.find("AgreeSceneCheck=1\n"), std::string::npos) << c.name << ": " << r.out;
    EXPECT_EQ(r.out.find("SoundCheck=0\n") != std::string::npos, c.soundOff) << c.name << ": " << r.out;
    EXPECT_NE(r.err.find("ending in MainScene"), std::string::npos) << c.name << ": " << r.err;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace slant::testing
