// The settings file: the player's file over the shipped defaults over the built-in values,
// a whole-file fallback for a missing or malformed file and a per-setting fallback for a
// single bad entry, each problem logged with the file and what is wrong.
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/testing/LogCapture.h"

namespace slant::app {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(data);
    fs::create_directories(resources);
    Write(resources / kSettingsFileName, R"({
      "privacyPolicyUrl": "https://shipped.example.org/privacy",
      "termsOfServiceUrl": "https://shipped.example.org/terms",
      "socialMediaUrl": "https://shipped.example.org/social",
      "adUnitId": "shipped-unit"
    })");
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string TestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  void WritePlayerFile(const std::string& text) const { Write(data / kSettingsFileName, text); }
  Settings Load() const { return LoadSettings(data, resources); }

  static Settings Shipped() {
    return {"https://shipped.example.org/privacy", "https://shipped.example.org/terms",
            "https://shipped.example.org/social", "shipped-unit"};
  }

  // A fresh folder per test, holding the data and the resource folder.
  const fs::path root_ =
      fs::temp_directory_path() / ("slant-settings-" + std::to_string(::getpid()) + "-" + TestName());
  const fs::path data = root_ / "data";
  const fs::path resources = root_ / "resources";
  LogCapture log;
};

TEST_F(SettingsTest, NoPlayerFileMeansTheShippedDefaultsAndNoComplaint) {
  EXPECT_EQ(Load(), Shipped());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsTest, ThePlayerFileOverridesSettingBySetting) {
  WritePlayerFile(R"({"adUnitId": "player-unit", "socialMediaUrl": "https://player.example.org/me"})");
  Settings expected = Shipped();
  expected.adUnitId = "player-unit";
  expected.socialMediaUrl = "https://player.example.org/me";
  EXPECT_EQ(Load(), expected);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsTest, WithoutTheShippedFileTheBuiltInValuesServeAndItIsLogged) {
  fs::remove(resources / kSettingsFileName);
  EXPECT_EQ(Load(), Settings::BuiltIn());
  EXPECT_TRUE(log.HasErrorContaining((resources / kSettingsFileName).string()));
  EXPECT_TRUE(log.HasErrorContaining("not found"));
}

struct BadFile {
  const char* name;
  const char* text;
  const char* problem;  // part of the logged line
};

class MalformedPlayerFile : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedPlayerFile, IsReportedWithFileAndProblemAndTheDefaultsAreUsed) {
  WritePlayerFile(GetParam().text);
  EXPECT_EQ(Load(), Shipped());
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  const std::string line = log.Texts(LogLevel::Error)[0];
  EXPECT_NE(line.find((data / kSettingsFileName).string()), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedPlayerFile,
    ::testing::Values(BadFile{"TrailingComma", R"({"adUnitId": "x",})", "not valid JSON"},
                      BadFile{"Truncated", R"({"adUnitId": "x")", "not valid JSON"},
                      BadFile{"Empty", "", "not valid JSON"}, BadFile{"NotText", "\x01\x02garbage", "not valid JSON"},
                      BadFile{"AList", R"(["https://a.example.org"])", "one JSON object, not a list"},
                      BadFile{"AText", R"("https://a.example.org")", "one JSON object, not a text"},
                      // Syntactically JSON, but beyond a double's range: the reader throws a
                      // range error, not a parse error.
                      BadFile{"NumberBeyondADouble", R"({"extra": 1e400})", "1e400"},
                      BadFile{"SettingBeyondADouble", R"({"adUnitId": -1e999, "socialMediaUrl": "x"})", "1e999"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadField {
  const char* name;
  const char* text;
  const char* problem;
};

class BadPlayerSetting : public SettingsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadPlayerSetting, FallsBackForThatSettingAlone) {
  // The good setting beside the bad one is still taken.
  WritePlayerFile(std::string(R"({"socialMediaUrl": "https://player.example.org/me", "adUnitId": )") + GetParam().text +
                  "}");
  Settings expected = Shipped();
  expected.socialMediaUrl = "https://player.example.org/me";
  EXPECT_EQ(Load(), expected);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  const std::string line = log.Texts(LogLevel::Error)[0];
  EXPECT_NE(line.find("\"adUnitId\""), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
  EXPECT_NE(line.find((data / kSettingsFileName).string()), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Fields, BadPlayerSetting,
                         ::testing::Values(BadField{"Number", "42", "not a number"},
                                           BadField{"Null", "null", "not null"},
                                           BadField{"EmptyText", R"("")", "not an empty text"},
                                           BadField{"Object", R"({"id": "x"})", "not an object"},
                                           BadField{"Boolean", "true", "not true or false"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AnUnknownSettingIsNamedAndTheRestIsTaken) {
  WritePlayerFile(R"({"adUnitID": "typo", "adUnitId": "player-unit"})");
  Settings expected = Shipped();
  expected.adUnitId = "player-unit";
  EXPECT_EQ(Load(), expected);
  EXPECT_TRUE(log.HasErrorContaining("unknown setting \"adUnitID\""));
}

// Only a regular file of at most kMaxSettingsBytes is read; anything else in its place is
// reported with the file and the problem, at once, and the defaults serve.
TEST_F(SettingsTest, SpecialFilesInPlaceOfTheFileAreReportedWithoutBlocking) {
  const fs::path player = data / kSettingsFileName;
  const struct {
    const char* name;
    std::function<void()> make;
    const char* problem;
  } cases[] = {
      {"folder", [&] { fs::create_directories(player); }, "is a folder, not a file"},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(player.c_str(), 0644), 0); }, "is a FIFO, not a file"},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", player); }, "is a character device, not a file"},
      {"dangling link", [&] { fs::create_symlink(data / "nowhere", player); }, "is a link that leads nowhere"},
      {"larger than the bound",
       [&] { Write(player, "{\"adUnitId\": \"" + std::string(kMaxSettingsBytes, 'x') + "\"}"); },
       "is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(player);
    log.Clear();
    c.make();
    EXPECT_EQ(Load(), Shipped());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(LogLevel::Error)[0];
    EXPECT_NE(line.find(player.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
}

// A key from the file is outside text: its control characters reach the log escaped, so an
// ESC in it cannot clear the player's terminal; Korean text stays as it is.
TEST_F(SettingsTest, ControlCharactersOfAnUnknownKeyAreEscapedInTheLog) {
  WritePlayerFile("{\"\\u001b[2J\\u001b[Hgone\\n\": 1, \"\xEC\x84\xA4\xEC\xA0\x95\": 2}");
  EXPECT_EQ(Load(), Shipped());
  EXPECT_TRUE(log.HasErrorContaining("unknown setting \"\\x1b[2J\\x1b[Hgone\\n\""));
  EXPECT_TRUE(log.HasErrorContaining("unknown setting \"\xEC\x84\xA4\xEC\xA0\x95\""));
  for (const auto& l : log.lines) EXPECT_EQ(l.text.find('\x1b'), std::string::npos) << l.text;
}

TEST_F(SettingsTest, AddressesAreKeptAsWrittenForTheOpenerToJudge) {
  // Only opening decides what may be opened; the settings do not rewrite an address.
  WritePlayerFile(R"({"privacyPolicyUrl": "file:///etc/passwd"})");
  EXPECT_EQ(Load().privacyPolicyUrl, "file:///etc/passwd");
}

TEST_F(SettingsTest, TheShippedResourceFileIsWellFormedAndComplete) {
  const fs::path shipped = fs::path(SLANT_RESOURCE_DIR) / kSettingsFileName;
  const Settings s = LoadSettings(data, SLANT_RESOURCE_DIR);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
  EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(s.termsOfServiceUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(s.socialMediaUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(s.adUnitId.empty());
  EXPECT_TRUE(fs::exists(shipped));
}

}  // namespace
}  // namespace slant::app
