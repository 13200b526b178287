// The language confirmation on the real executable posing as Android: the restart needs a
// Java VM, which a desktop has not, so it fails with one clear error line; everything the
// confirmation does before it stays done, and the game goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/PrefStore.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

const char* const kPickFrench =
    "frames 2\npress agreeBtn1\npress agreeBtn2\nframes 3\n"
    "press LANGUAGEPannelOpen\nframes 1\npress FRENCHLANGUAGE\nframes 1\npress LanguageOK\nframes 2\n";

TEST(SlantAndroidRestart, WithoutAJavaVmTheRestartFailsClearlyAndTheGameGoesOn) {
  const auto dir = FreshDir("android-restart");
  const auto data = dir / "data";
  const auto script = WriteFile(dir / "s.txt", std::string(kPickFrench) + "dump " + (dir / "menu.jsonl").string() +
                                                   "\npress GameStart\nframes 3\n");
  const auto r = RunSlant({"--headless", "--platform", "android", "--data-dir", data.string(), "--script",
                           script.string(), "--print-prefs"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto errors = r.ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << r.err;
  EXPECT_NE(errors[0].find("LanguageOK"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no Java VM"), std::string::npos) << errors[0];
  EXPECT_EQ(r.err.find("alarm_manager set time"), std::string::npos) << "nothing was scheduled";

  const auto confirm = FindDumpedByName(ReadDump(dir / "menu.jsonl"), "LANGUAGEPYesorNo");
  ASSERT_FALSE(confirm.is_null());
  EXPECT_FALSE(confirm.at("active").get<bool>()) << "the confirmation panel is hidden";
  EXPECT_NE(r.err.find("ending in GameScene"), std::string::npos) << "the game goes on: " << r.err;
  EXPECT_NE(r.out.find("LanguageStats=11\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LanguageCheck=1\n"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(SlantAndroidRestart, TheConfirmationSavesBeforeItWritesLanguageCheck) {
  // Killed right after the confirmation: its save made the language durable; "LanguageCheck",
  // written after that save, was still pending and is lost with the process.
  const auto dir = FreshDir("android-restart-kill");
  const auto data = dir / "data";
  const auto script = WriteFile(dir / "s.txt", std::string(kPickFrench) + "kill\n");
  const auto r =
      RunSlant({"--headless", "--platform", "android", "--data-dir", data.string(), "--script", script.string()});
  EXPECT_EQ(r.status, 137) << r.err;
  PrefStore durable(data / "prefs.txt");
  durable.Load();
  EXPECT_EQ(durable.GetInt("LanguageStats"), 11);
  EXPECT_FALSE(durable.HasKey("LanguageCheck"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
