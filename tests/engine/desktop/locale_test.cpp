// The desktop's system language, read from the environment's locale variables the way the
// C library reads the message language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/desktop/DesktopPlatform.h"

namespace slant {
namespace {

struct Env {
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  const char* language;
  SystemLanguage want;
};

TEST(DesktopLocale, TheEnvironmentNamesTheSystemLanguage) {
  using L = SystemLanguage;
  const Env cases[] = {
      {"", "", "zh_TW.UTF-8", "", L::ChineseTraditional},
      {"", "", "zh_CN.UTF-8", "", L::ChineseSimplified},
      {"", "", "zh_HK", "", L::ChineseTraditional},
      {"", "", "zh", "", L::Chinese},
      {"", "", "zh-Hant", "", L::ChineseTraditional},
      {"", "", "zh_Hans_CN.UTF-8", "", L::ChineseSimplified},
      {"", "", "pt_BR.UTF-8", "", L::Portuguese},
      {"", "", "nb_NO.UTF-8", "", L::Norwegian},
      {"", "", "ja_JP.eucJP", "", L::Japanese},
      {"", "", "sr_RS@latin", "", L::SerboCroatian},
      {"", "", "uk_UA.UTF-8", "", L::Ukrainian},
      // Hindi is not one of the languages the platform names.
      {"", "", "hi_IN", "", L::Unknown},
      {"", "", "eo", "", L::Unknown},
      // Unset, or the C library's own locale: a language the platform cannot name.
      {"", "", "", "", L::Unknown},
      {"", "", "C", "", L::Unknown},
      {"", "", "C.UTF-8", "", L::Unknown},
      {"", "", "POSIX", "", L::Unknown},
      // LANGUAGE is the list of preferred languages; it counts only beside a real locale.
      {"", "", "en_US.UTF-8", "zh_TW:en", L::ChineseTraditional},
      {"", "", "en_US.UTF-8", ":fr_FR", L::French},
      {"", "", "C", "fr_FR", L::Unknown},
      {"", "", "", "fr_FR", L::Unknown},
      // LC_ALL, then LC_MESSAGES, then LANG.
      {"de_DE.UTF-8", "ko_KR.UTF-8", "fr_FR.UTF-8", "", L::German},
      {"", "ko_KR.UTF-8", "fr_FR.UTF-8", "", L::Korean},
      {"C", "", "fr_FR.UTF-8", "", L::Unknown},
  };
  for (const Env& c : cases)
    EXPECT_EQ(LanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang, c.language), c.want)
        << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang << " LANGUAGE=" << c.language
        << " gives " << SystemLanguageName(c.want) << "?";
}

// The platform reads the real environment, and the --system-language override wins over it.
class DesktopLocaleEnv : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  void SetUp() override {
    for (const char* n : kNames) {
      const char* v = std::getenv(n);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(n);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DesktopLocaleEnv, ThePlatformReadsTheEnvironment) {
  DesktopPlatform platform;
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Unknown);
  ::setenv("LANG", "pt_BR.UTF-8", 1);
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Portuguese);
  ::setenv("LANGUAGE", "zh_TW:zh", 1);
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::ChineseTraditional);
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Unknown);
  platform.languageOverride = SystemLanguage::Korean;
  EXPECT_EQ(platform.systemLanguage(), SystemLanguage::Korean);
}

}  // namespace
}  // namespace slant
