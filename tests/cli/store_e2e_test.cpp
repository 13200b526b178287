// The executable with something hostile at the preference store's name: it starts at once,
// sets the thing aside, plays, and saves a fresh store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/cli/RunSlant.h"

namespace fs = std::filesystem;

namespace slant::testing {
namespace {

TEST(SlantStore, AFifoOrADeviceAtTheStoresNameIsSetAsideAndTheGameStarts) {
  for (const std::string kind : {"fifo", "link to /dev/zero"}) {
    const auto data = FreshDir("store-special");
    if (kind == "fifo")
      ASSERT_EQ(::mkfifo((data / "prefs.txt").c_str(), 0644), 0);
    else
      fs::create_symlink("/dev/zero", data / "prefs.txt");
    const auto r = RunSlant({"--headless", "--data-dir", data.string(), "--frames", "3", "--print-prefs"});
    EXPECT_EQ(r.status, 0) << kind << ": " << r.err;
    bool logged = false;
    for (const auto& line : r.ErrorLines()) logged = logged || line.find("kept it as") != std::string::npos;
    EXPECT_TRUE(logged) << kind << ": " << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.txt"))) << kind << ": a fresh store is saved";
    int asides = 0;
    for (const auto& e : fs::directory_iterator(data))
      asides += e.path().filename().string().rfind("prefs.txt.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1) << kind;
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace slant::testing
