#include "localisation/MainLocal.h"

#include <stdexcept>

#include "app/AppFrame.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "localisation/AppRestart.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TextLanguage.h"

namespace slant::localisation {

namespace {

// The menu's resource.
constexpr const char* kMenuResource = "expp";

// One menu text: the row it is read from, the text field that keeps it and its label.
struct MenuText {
  std::size_t row;
  std::string MainLocal::*field;
  Ref<Text> MainLocal::*label;
};

// In the order the start sets them; every language uses the same rows.
const std::array<MenuText, 15> kMenuTexts = {{
    {57, &MainLocal::GameTitle, &MainLocal::GameTitleText},
    {11, &MainLocal::MainSettings, &MainLocal::MainSettingsText},
    {5, &MainLocal::Reviews, &MainLocal::ReviewsText},
    {12, &MainLocal::Helps, &MainLocal::HelpsText},
    {13, &MainLocal::Termsofservices, &MainLocal::TermsofservicesText},
    {14, &MainLocal::privacypolicy, &MainLocal::privacypolicyText},
    {30, &MainLocal::GameEnd, &MainLocal::GameEndText},
    {39, &MainLocal::SoundON, &MainLocal::SoundONText},
    {40, &MainLocal::SoundOFF, &MainLocal::SoundOFFText},
    {16, &MainLocal::LanguageName, &MainLocal::LanguageNameText},
    {15, &MainLocal::LanguageChoice, &MainLocal::LanguageChoiceText},
    {41, &MainLocal::Languageyesno, &MainLocal::LanguageyesnoText},
    {46, &MainLocal::Score, &MainLocal::ScoreText},
    {47, &MainLocal::BestScore, &MainLocal::BestSocreText},
    {49, &MainLocal::GameStart, &MainLocal::GameStartText},
}};

const std::array<Ref<Object> MainLocal::*, 30> kLanguageButtons = {
    &MainLocal::Laguagebuttn1,  &MainLocal::Laguagebuttn2,  &MainLocal::Laguagebuttn3,  &MainLocal::Laguagebuttn4,
    &MainLocal::Laguagebuttn5,  &MainLocal::Laguagebuttn6,  &MainLocal::Laguagebuttn7,  &MainLocal::Laguagebuttn8,
    &MainLocal::Laguagebuttn9,  &MainLocal::Laguagebuttn10, &MainLocal::Laguagebuttn11, &MainLocal::Laguagebuttn12,
    &MainLocal::Laguagebuttn13, &MainLocal::Laguagebuttn14, &MainLocal::Laguagebuttn15, &MainLocal::Laguagebuttn16,
    &MainLocal::Laguagebuttn17, &MainLocal::Laguagebuttn18, &MainLocal::Laguagebuttn19, &MainLocal::Laguagebuttn20,
    &MainLocal::Laguagebuttn21, &MainLocal::Laguagebuttn22, &MainLocal::Laguagebuttn23, &MainLocal::Laguagebuttn24,
    &MainLocal::Laguagebuttn25, &MainLocal::Laguagebuttn26, &MainLocal::Laguagebuttn27, &MainLocal::Laguagebuttn28,
    &MainLocal::Laguagebuttn29, &MainLocal::Laguagebuttn30,
};

}  // namespace

Ref<Object>& MainLocal::LanguageButton(int k) {
  if (k < 1 || k > static_cast<int>(kLanguageButtons.size()))
    throw std::out_of_range("there is no language button " + std::to_string(k));
  return this->*kLanguageButtons[static_cast<std::size_t>(k - 1)];
}

void MainLocal::Start() {
  LanguageStats = prefs().GetInt(app::kLanguageStats, 0);
  const LocalisationTable table = CSVReader::Read(kMenuResource);

  // No language index in range, or a device language without a column: the scene's texts
  // stay, and so do the buttons.
  // (The menu has a text field of the same name, hence the namespace.)
  const std::optional<slant::LanguageChoice> choice = ChooseLanguage(LanguageStats, platform());
  if (!choice) return;

  if (choice->columnKey == "en") Debug::Log("영어");
  UseTextLanguage(runtime(), choice->columnKey);

  for (const MenuText& m : kMenuTexts) {
    const TableRow& row = table.at(m.row);  // a short table fails here, before any change
    this->*m.field = std::string(row.text(choice->columnKey));
    (this->*m.label)->text = this->*m.field;
  }

  for (int k = 1; k <= static_cast<int>(kLanguageButtons.size()); ++k) {
    Ref<Object>& holder = LanguageButton(k);
    Button* button = holder->GetComponent<Button>();
    if (!button) throw std::runtime_error("Laguagebuttn" + std::to_string(k) + " carries no Button");
    button->interactable = k != choice->index;
  }
}

void MainLocal::LANGUAGEPannelOpen() { LANGUAGEPannelObj->SetActive(true); }

void MainLocal::LANGUAGEPannelExit() { LANGUAGEPannelObj->SetActive(false); }

void MainLocal::PickLanguage(std::int32_t k) {
  LANGUAGEPYesorNo->SetActive(true);
  LanguageStats = k;
  prefs().SetInt(app::kLanguageStats, k);
}

const std::array<MainLocal::LanguageHandler, 30> MainLocal::kLanguageHandlers = {
    &MainLocal::EnglishLANGUAGE,
    &MainLocal::JapaneseLANGUAGE,
    &MainLocal::KoreanLANGUAGE,
    &MainLocal::ARABICLANGUAGE,
    &MainLocal::CZECHLANGUAGE,
    &MainLocal::DANISHLANGUAGE,
    &MainLocal::GERMANLANGUAGE,
    &MainLocal::GREEKLANGUAGE,
    &MainLocal::SPANISHLANGUAGE,
    &MainLocal::FINNISHLANGUAGE,
    &MainLocal::FRENCHLANGUAGE,
    &MainLocal::HEBREWLANGUAGE,
    &MainLocal::HINDILANGUAGE,
    &MainLocal::SERBOCROATIANLANGUAGE,
    &MainLocal::HUNGARIANLANGUAGE,
    &MainLocal::INDONESIANLANGUAGE,
    &MainLocal::ITALIANLANGUAGE,
    &MainLocal::DUTCHLANGUAGE,
    &MainLocal::NORWEGIANLANGUAGE,
    &MainLocal::POLISHLANGUAGE,
    &MainLocal::PORTUGUESELANGUAGE,
    &MainLocal::ROMANIANLANGUAGE,
    &MainLocal::RUSSIANLANGUAGE,
    &MainLocal::SLOVAKLANGUAGE,
    &MainLocal::SWEDISHLANGUAGE,
    &MainLocal::THAILANGUAGE,
    &MainLocal::TURKISHLANGUAGE,
    &MainLocal::VIETNAMESELANGUAGE,
    &MainLocal::CHINESESIMPLIFIEDLANGUAGE,
    &MainLocal::CHINESETRADITIONALLANGUAGE,
};

void MainLocal::EnglishLANGUAGE() { PickLanguage(1); }
void MainLocal::JapaneseLANGUAGE() { PickLanguage(2); }
void MainLocal::KoreanLANGUAGE() { PickLanguage(3); }
void MainLocal::ARABICLANGUAGE() { PickLanguage(4); }
void MainLocal::CZECHLANGUAGE() { PickLanguage(5); }
void MainLocal::DANISHLANGUAGE() { PickLanguage(6); }
void MainLocal::GERMANLANGUAGE() { PickLanguage(7); }
void MainLocal::GREEKLANGUAGE() { PickLanguage(8); }
void MainLocal::SPANISHLANGUAGE() { PickLanguage(9); }
void MainLocal::FINNISHLANGUAGE() { PickLanguage(10); }
void MainLocal::FRENCHLANGUAGE() { PickLanguage(11); }
void MainLocal::HEBREWLANGUAGE() { PickLanguage(12); }
void MainLocal::HINDILANGUAGE() { PickLanguage(13); }
void MainLocal::SERBOCROATIANLANGUAGE() { PickLanguage(14); }
void MainLocal::HUNGARIANLANGUAGE() { PickLanguage(15); }
void MainLocal::INDONESIANLANGUAGE() { PickLanguage(16); }
void MainLocal::ITALIANLANGUAGE() { PickLanguage(17); }
void MainLocal::DUTCHLANGUAGE() { PickLanguage(18); }
void MainLocal::NORWEGIANLANGUAGE() { PickLanguage(19); }
void MainLocal::POLISHLANGUAGE() { PickLanguage(20); }
void MainLocal::PORTUGUESELANGUAGE() { PickLanguage(21); }
void MainLocal::ROMANIANLANGUAGE() { PickLanguage(22); }
void MainLocal::RUSSIANLANGUAGE() { PickLanguage(23); }
void MainLocal::SLOVAKLANGUAGE() { PickLanguage(24); }
void MainLocal::SWEDISHLANGUAGE() { PickLanguage(25); }
void MainLocal::THAILANGUAGE() { PickLanguage(26); }
void MainLocal::TURKISHLANGUAGE() { PickLanguage(27); }
void MainLocal::VIETNAMESELANGUAGE() { PickLanguage(28); }
void MainLocal::CHINESESIMPLIFIEDLANGUAGE() { PickLanguage(29); }
void MainLocal::CHINESETRADITIONALLANGUAGE() { PickLanguage(30); }

void MainLocal::LanguageOK() {
  LANGUAGEPYesorNo->SetActive(false);
  prefs().Save();  // the picked index becomes durable
  prefs().SetInt(app::kLanguageCheck, 1);
  if (platform().IsAndroid())
    AppRestart();
  else
    platform().Quit();  // the next start of the game reads the new language
}

void MainLocal::LanguageNO() { LANGUAGEPYesorNo->SetActive(false); }

// The restart goes through the Android Java bridge (before Android 10 the alarm service
// starts the launch activity again; from Android 10 on the activity starts it in a new task
// while it is still in the foreground; AppRestart.h has the calls). Where there is no Java VM (a desktop posing
// as Android) or a step fails, the failure goes on to the runtime, which logs it; the
// choice is saved already, so the next start shows it.
void MainLocal::AppRestart() { RestartApp(platform().PackageIdentifier()); }

}  // namespace slant::localisation
