// The phone's side of the app frame, as far as the desktop can run it: packaged files read
// through SDL's file functions, the Android platform identity and language, and the
// services that only an Android build installs.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/platform/android/AndroidServices.h"
#include "engine/platform/android/AssetReader.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

// Gives each test an empty scratch folder on disk and takes it away afterwards. Tests put files in
// it with Write and hand its path to the code under test.
class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder. An
    // id can come round again, so whatever an earlier run left there is removed first.
    dir = std::filesystem::temp_directory_path() / ("slant-assets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The reader is set for the whole process, not per test: left in place, it would still be in
    // use when a later test loads a resource.
    Resources::SetFileReader({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the size on disk equal to the text's.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  std::filesystem::path dir;
};

TEST_F(AssetFolder, ReadsWholeFilesWithinTheBoundAndNothingElse) {
  // 22 bytes, the last line being one three-byte hangul letter and a newline: a limit of 22 reads
  // the file and 21 refuses it.
  const std::string table = "key,en\nrow,\"a, b\"\n\xED\x95\x9C\n";
  struct Case {
    const char* label;
    std::string path;
    std::size_t limit;
    bool read, missing;
    const char* problem;
  };
  // The rows are built in order, so the first one's Write has made expp.csv before the loop reads
  // it for the next two. A file over the bound counts as refused, not as missing.
  const Case cases[] = {
      {"whole file", Write("expp.csv", table).string(), 1024, true, false, ""},
      {"exactly the bound", (dir / "expp.csv").string(), table.size(), true, false, ""},
      {"one byte over the bound", (dir / "expp.csv").string(), table.size() - 1, false, false, "is larger than"},
      {"empty file", Write("empty.csv", "").string(), 16, true, false, ""},
      {"missing file", (dir / "none.csv").string(), 16, false, true, "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AssetRead r = ReadAsset(c.path, c.limit);
    EXPECT_EQ(r.text.has_value(), c.read) << r.problem;
    EXPECT_EQ(r.missing, c.missing);
    EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    // The row that reads an empty file is known by its label alone; renamed only there, it would
    // be compared with the table and fail.
    if (c.read && std::string(c.label) != "empty file") {
      EXPECT_EQ(*r.text, table);
    }
  }
}

TEST_F(AssetFolder, TheAssetReaderServesResourcesAsTheFolderReaderDoes) {
  // The shipped tables, read both ways, are the same bytes.
  const std::optional<std::string> fromFolder = Resources::LoadText("expp");
  // Without this stop, two failed loads would pass the comparison below as equal empty optionals.
  ASSERT_TRUE(fromFolder);
  Resources::SetFileReader(AssetResourceReader(SLANT_RESOURCE_DIR));
  EXPECT_EQ(Resources::LoadText("expp"), fromFolder);
  EXPECT_TRUE(Resources::ReadFile("settings.json"));
  EXPECT_FALSE(Resources::LoadText("../resources/expp")) << "a name never leaves the folder";

  // A file past the bound is refused and logged, not cut short.
  Resources::SetFileReader(AssetResourceReader(dir.string()));
  std::ofstream(dir / "big.csv", std::ios::binary) << std::string(kMaxResourceBytes + 1, 'x');
  // Captured from here on, so the refused name above does not count among the errors.
  LogCapture log;
  EXPECT_FALSE(Resources::LoadText("big"));
  EXPECT_TRUE(log.HasErrorContaining("big.csv is larger than 16 MiB"));
  EXPECT_FALSE(Resources::LoadText("absent"));
  EXPECT_TRUE(log.Texts(LogLevel::Error).size() == 1) << "a missing resource is not a problem of its own";
}

TEST(AndroidPlatformTest, IsAndroidAndReportsTheLanguageItIsGiven) {
  AndroidPlatform platform;
  EXPECT_TRUE(platform.IsAndroid());
  platform.languageOverride = SystemLanguage::Thai;
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Thai);
  EXPECT_EQ(platform.PackageIdentifier(), "com.slantgame.slant") << "the application id of android/app/build.gradle";
}

TEST(AndroidServicesTest, TheFontConfigurationIsOneFontconfigReads) {
  // The second folder's name holds characters XML reserves; unescaped, its "<dir>" would read as a
  // nested element.
  const std::string text = FontConfigText({"/usr/share/fonts", "/odd & <dir>"}, "/tmp/slant-fc-cache");
  EXPECT_NE(text.find("<dir>/odd &amp; &lt;dir&gt;</dir>"), std::string::npos) << text;
  FcConfig* config = FcConfigCreate();
  ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue));
  std::vector<std::string> dirs;
  FcStrList* list = FcConfigGetFontDirs(config);
  // The strings belong to the list, so they are copied out before FcStrListDone frees it. A null
  // ends the walk.
  for (FcChar8* d; (d = FcStrListNext(list));) dirs.emplace_back(reinterpret_cast<const char*>(d));
  FcStrListDone(list);
  FcConfigDestroy(config);
  EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/fonts"), dirs.end()) << ::testing::PrintToString(dirs);
}

TEST(AndroidServicesTest, OnlyAnAndroidBuildInstallsThem) {
  const AndroidServices services = InstallAndroidServices();
  EXPECT_FALSE(services.installed);
  EXPECT_EQ(services.problem, "this build is not an Android build");
}

}  // namespace
}  // namespace slant
