// Switching the language on the real executable: a fresh player picks Hindi in the menu's
// language panel and confirms, which ends the desktop game; started again, the menu and the
// play scene read Hindi, as their dumps show. And with nothing picked, the desktop's own
// locale chooses the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "localisation/CSVReader.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

namespace fs = std::filesystem;

const char* const kConsent = "frames 2\npress agreeBtn1\npress agreeBtn2\nframes 3\n";

struct Labelled {
  const char* name;
  std::size_t row;
};
const Labelled kMenuLabels[] = {{"GameTitleText", 57},    {"MainSettingsText", 11},    {"ReviewsText", 5},
                                {"HelpsText", 12},        {"TermsofservicesText", 13}, {"privacypolicyText", 14},
                                {"GameEndText", 30},      {"SoundONText", 39},         {"SoundOFFText", 40},
                                {"LanguageNameText", 16}, {"LanguageChoiceText", 15},  {"LanguageyesnoText", 41},
                                {"ScoreText", 46},        {"BestSocreText", 47},       {"GameStartText", 49}};
const Labelled kStageLabels[] = {
    {"stagenameText", 1},      {"scorenameText", 2},   {"SoundOnText", 3},    {"SoundOffText", 4},
    {"HelpText", 5},           {"MenuText", 6},        {"MenuText1", 6},      {"StartagainnameText", 7},
    {"continuenameText", 8},   {"GamegiveupText", 9},  {"GameExitText", 10},  {"ClearnameText", 11},
    {"nextstagenameText", 12}, {"FailednameText", 13}, {"RETRYText", 14},     {"HelpText1", 15},
    {"HelpText2", 16},         {"HelpinText", 5},      {"BestScoreText", 35}, {"MenuHelpText1", 63},
    {"MenuHelpText2", 64},     {"MenuHelpText3", 65}};

// Every label of `labels` in the dump shows its row's text in column `key` of `table`, and
// every one of them that is on screen fits its box.
void ExpectLabels(const std::vector<nlohmann::json>& dump, const std::string& resource, const Labelled* begin,
                  const Labelled* end, std::string_view key) {
  const LocalisationTable table = CSVReader::Read(resource);
  for (const Labelled* l = begin; l != end; ++l) {
    const auto o = FindDumpedByName(dump, l->name);
    ASSERT_FALSE(o.is_null()) << l->name << " is not in the dump";
    EXPECT_EQ(o.at("text").get<std::string>(), table.at(l->row).text(key)) << l->name;
    if (o.at("shown").get<bool>()) {
      EXPECT_TRUE(o.at("fits").get<bool>()) << l->name << " does not fit";
    }
  }
}

TEST(SlantLanguage, PickHindiConfirmAndTheNextStartReadsHindi) {
  const auto dir = FreshDir("language");
  const auto data = (dir / "data").string();
  const auto pick = WriteFile(dir / "pick.txt", std::string(kConsent) +
                                                    "press LANGUAGEPannelOpen\nframes 1\npress HINDILANGUAGE\n"
                                                    "frames 1\npress LanguageOK\n"
                                                    "# the game has ended: never reached\npress GameStart\nframes 5\n");
  const auto first = RunSlant({"--headless", "--data-dir", data, "--script", pick.string(), "--print-prefs"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(first.ErrorLines().empty()) << first.err;
  EXPECT_NE(first.err.find("ending in MainScene"), std::string::npos) << "yes quits at once: " << first.err;
  EXPECT_NE(first.out.find("LanguageStats=13\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("LanguageCheck=1\n"), std::string::npos) << first.out;

  // Started again: the consent is stored, the menu opens in Hindi, then a run.
  const auto again =
      WriteFile(dir / "again.txt", "frames 3\ndump " + (dir / "menu.jsonl").string() +
                                       "\npress GameStart\nframes 3\ndump " + (dir / "play.jsonl").string() + "\n");
  const auto second = RunSlant({"--headless", "--data-dir", data, "--script", again.string()});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(second.ErrorLines().empty()) << second.err;
  const auto info = second.InfoLines();
  EXPECT_EQ(std::count(info.begin(), info.end(), "영어"), 0) << "Hindi is not English";

  const auto menu = ReadDump(dir / "menu.jsonl");
  ExpectLabels(menu, "expp", std::begin(kMenuLabels), std::end(kMenuLabels), "hi");
  for (int k = 1; k <= 30; ++k) {
    const auto button = FindDumpedByName(menu, "Laguagebuttn" + std::to_string(k));
    ASSERT_FALSE(button.is_null()) << k;
    EXPECT_EQ(button.at("interactable").get<bool>(), k != 13) << k;
  }
  ExpectLabels(ReadDump(dir / "play.jsonl"), "localgameplay", std::begin(kStageLabels), std::end(kStageLabels), "hi");
  fs::remove_all(dir);
}

// With nothing picked the desktop's locale decides: traditional Chinese from LANG, and an
// unnamed locale reads English.
TEST(SlantLanguage, TheDesktopLocaleChoosesWhileNothingIsPicked) {
  const char* saved = std::getenv("LANG");
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const auto& [lang, key] : {std::pair{"zh_TW.UTF-8", "zh-rtw"}, std::pair{"C", "en"}}) {
    SCOPED_TRACE(lang);
    const auto dir = FreshDir("locale");
    ::setenv("LANG", lang, 1);
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const auto script =
        WriteFile(dir / "s.txt", std::string(kConsent) + "dump " + (dir / "menu.jsonl").string() + "\n");
    const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectLabels(ReadDump(dir / "menu.jsonl"), "expp", std::begin(kMenuLabels), std::end(kMenuLabels), key);
    fs::remove_all(dir);
  }
  if (old)
    ::setenv("LANG", old->c_str(), 1);
  else
    ::unsetenv("LANG");
}

}  // namespace
}  // namespace slant::testing
