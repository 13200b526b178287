// The joystick room on the real executable, read back through `dump`: a touch, two drags
// and a release turn the character and walk it by the expected amounts, and the stick
// goes home.
#include <gtest/gtest.h>

#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

void ExpectTriple(const nlohmann::json& got, double x, double y, double z, const char* what) {
  ASSERT_EQ(got.size(), 3u) << what;
  EXPECT_NEAR(got[0].get<double>(), x, 1e-3) << what << " " << got.dump();
  EXPECT_NEAR(got[1].get<double>(), y, 1e-3) << what << " " << got.dump();
  EXPECT_NEAR(got[2].get<double>(), z, 1e-3) << what << " " << got.dump();
}

TEST(SlantJoystick, ADragTurnsAndWalksTheCharacterAndTheReleaseStopsIt) {
  const auto dir = FreshDir("joystick");
  // Frames run at 1/60 s and the character walks 5 units a second: 12 frames make a unit.
  // The finger goes down at canvas (540, 1300); 100 pixels right of it is a heading of 90
  // (world +x), held 30 frames; then 60 left and 80 up of it (screen up is canvas y down),
  // a heading of atan2(-0.6, 0.8) = -36.87 degrees, held 12 frames; the release frame
  // does not walk.
  const auto dump = [&](const char* name) { return "dump " + (dir / name).string() + "\n"; };
  const std::string steps = "frames 2\n" + dump("before.jsonl") + "down 540 1300\ndrag 640 1300\nframes 29\n" +
                            dump("turned.jsonl") + "drag 480 1220\nframes 11\nup\nframes 30\n" + dump("after.jsonl");
  const auto script = WriteFile(dir / "s.txt", steps);
  const auto r = RunSlant(
      {"--headless", "--data-dir", (dir / "data").string(), "--scene", "JoystickScene", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.ErrorLines().empty()) << r.err;

  const auto before = ReadDump(dir / "before.jsonl");
  const auto start = FindDumped(before, "Player");
  ASSERT_FALSE(start.is_null());
  ExpectTriple(start.at("rot"), 0, 0, 0, "rot at the start");
  const double x0 = start.at("pos")[0].get<double>(), z0 = start.at("pos")[2].get<double>();
  const auto label = FindDumped(before, "StageNumText");
  ASSERT_FALSE(label.is_null());
  EXPECT_EQ(label.at("text"), "STAGE 1");
  for (const char* name : {"Player/PlayerAnimatior", "Background", "Background/Joystick", "JoystickMove", "TouchArea"})
    EXPECT_FALSE(FindDumped(before, name).is_null()) << name;

  const auto turned = FindDumped(ReadDump(dir / "turned.jsonl"), "Player");
  ExpectTriple(turned.at("rot"), 0, 90, 0, "rot after the first drag");
  ExpectTriple(turned.at("pos"), x0 + 2.5, 0, z0, "pos after the first drag");

  const auto after = ReadDump(dir / "after.jsonl");
  const auto end = FindDumped(after, "Player");
  ExpectTriple(end.at("rot"), 0, -36.8699, 0, "rot after the release");
  ExpectTriple(end.at("pos"), x0 + 2.5 - 0.6, 0, z0 + 0.8, "pos after the release");
  EXPECT_EQ(FindDumped(after, "StageNumText").at("text"), "STAGE 1");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
