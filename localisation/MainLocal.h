#pragma once
// The main menu's texts and the language picker.
//
// Before its first frame the menu reads its texts from the resource "expp": one column per
// language, one row per text (rows counted from 0 over the kept data lines). The column is
// the picked language's (the stored "LanguageStats", 1 to 30) or, while nothing is picked
// (0), the device language's. The current language's button in the language panel cannot
// be pressed. A failing lookup ends the start there and is logged by the runtime with the
// resource, the row and the key; the labels not reached keep the scene's texts.
//
// Picking a language stores its index at once and asks for confirmation; yes saves and
// restarts the app on Android or quits it elsewhere, so every scene starts again in the
// new language.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::localisation {

class MainLocal : public Component {
  SLANT_COMPONENT(MainLocal)
 public:
  // The menu's texts in the chosen language; each is what its label below shows.
  std::string GameTitle;        // row 57: the game's title
  std::string MainSettings;     // row 11: the settings card's heading
  std::string Reviews;          // row 5: the reviews link
  std::string Helps;            // row 12: the help tile
  std::string Termsofservices;  // row 13: the terms-of-service link
  std::string privacypolicy;    // row 14: the privacy-policy link
  std::string GameEnd;          // row 30: the exit button
  std::string SoundON;          // row 39: the sound switch while on
  std::string SoundOFF;         // row 40: the sound switch while off
  std::string LanguageName;     // row 16: the language's own name
  std::string LanguageChoice;   // row 15: the language tile's caption
  std::string Languageyesno;    // row 41: the language confirmation's question
  std::string Score;            // row 46: the last score's caption
  std::string BestScore;        // row 47: the best score's caption
  std::string GameStart;        // row 49: the start button

  // The labels the texts are shown in.
  Ref<Text> GameTitleText{"GameTitleText"};
  Ref<Text> MainSettingsText{"MainSettingsText"};
  Ref<Text> ReviewsText{"ReviewsText"};
  Ref<Text> HelpsText{"HelpsText"};
  Ref<Text> TermsofservicesText{"TermsofservicesText"};
  Ref<Text> privacypolicyText{"privacypolicyText"};
  Ref<Text> GameEndText{"GameEndText"};
  Ref<Text> SoundONText{"SoundONText"};
  Ref<Text> SoundOFFText{"SoundOFFText"};
  Ref<Text> LanguageNameText{"LanguageNameText"};
  Ref<Text> LanguageChoiceText{"LanguageChoiceText"};
  Ref<Text> LanguageyesnoText{"LanguageyesnoText"};
  Ref<Text> ScoreText{"ScoreText"};
  Ref<Text> BestSocreText{"BestSocreText"};
  Ref<Text> GameStartText{"GameStartText"};

  // The language panel with the 30 language buttons, and the confirmation over it.
  Ref<Object> LANGUAGEPannelObj{"LANGUAGEPannelObj"};
  Ref<Object> LANGUAGEPYesorNo{"LANGUAGEPYesorNo"};
  // The language index: 0 follows the device language, 1 to 30 pick one (see Languages.h).
  std::int32_t LanguageStats = 0;
  // The language buttons: Laguagebuttn<k> carries the button of language index k.
  Ref<Object> Laguagebuttn1{"Laguagebuttn1"};
  Ref<Object> Laguagebuttn2{"Laguagebuttn2"};
  Ref<Object> Laguagebuttn3{"Laguagebuttn3"};
  Ref<Object> Laguagebuttn4{"Laguagebuttn4"};
  Ref<Object> Laguagebuttn5{"Laguagebuttn5"};
  Ref<Object> Laguagebuttn6{"Laguagebuttn6"};
  Ref<Object> Laguagebuttn7{"Laguagebuttn7"};
  Ref<Object> Laguagebuttn8{"Laguagebuttn8"};
  Ref<Object> Laguagebuttn9{"Laguagebuttn9"};
  Ref<Object> Laguagebuttn10{"Laguagebuttn10"};
  Ref<Object> Laguagebuttn11{"Laguagebuttn11"};
  Ref<Object> Laguagebuttn12{"Laguagebuttn12"};
  Ref<Object> Laguagebuttn13{"Laguagebuttn13"};
  Ref<Object> Laguagebuttn14{"Laguagebuttn14"};
  Ref<Object> Laguagebuttn15{"Laguagebuttn15"};
  Ref<Object> Laguagebuttn16{"Laguagebuttn16"};
  Ref<Object> Laguagebuttn17{"Laguagebuttn17"};
  Ref<Object> Laguagebuttn18{"Laguagebuttn18"};
  Ref<Object> Laguagebuttn19{"Laguagebuttn19"};
  Ref<Object> Laguagebuttn20{"Laguagebuttn20"};
  Ref<Object> Laguagebuttn21{"Laguagebuttn21"};
  Ref<Object> Laguagebuttn22{"Laguagebuttn22"};
  Ref<Object> Laguagebuttn23{"Laguagebuttn23"};
  Ref<Object> Laguagebuttn24{"Laguagebuttn24"};
  Ref<Object> Laguagebuttn25{"Laguagebuttn25"};
  Ref<Object> Laguagebuttn26{"Laguagebuttn26"};
  Ref<Object> Laguagebuttn27{"Laguagebuttn27"};
  Ref<Object> Laguagebuttn28{"Laguagebuttn28"};
  Ref<Object> Laguagebuttn29{"Laguagebuttn29"};
  Ref<Object> Laguagebuttn30{"Laguagebuttn30"};

  // Sets the menu's texts and which language button can be pressed.
  void Start() override;

  void LANGUAGEPannelOpen();
  void LANGUAGEPannelExit();
  // The 30 language buttons' handlers, in index order (English 1 ... traditional Chinese 30):
  // each shows the confirmation and stores its index, without a save.
  void EnglishLANGUAGE();
  void JapaneseLANGUAGE();
  void KoreanLANGUAGE();
  void ARABICLANGUAGE();
  void CZECHLANGUAGE();
  void DANISHLANGUAGE();
  void GERMANLANGUAGE();
  void GREEKLANGUAGE();
  void SPANISHLANGUAGE();
  void FINNISHLANGUAGE();
  void FRENCHLANGUAGE();
  void HEBREWLANGUAGE();
  void HINDILANGUAGE();
  void SERBOCROATIANLANGUAGE();
  void HUNGARIANLANGUAGE();
  void INDONESIANLANGUAGE();
  void ITALIANLANGUAGE();
  void DUTCHLANGUAGE();
  void NORWEGIANLANGUAGE();
  void POLISHLANGUAGE();
  void PORTUGUESELANGUAGE();
  void ROMANIANLANGUAGE();
  void RUSSIANLANGUAGE();
  void SLOVAKLANGUAGE();
  void SWEDISHLANGUAGE();
  void THAILANGUAGE();
  void TURKISHLANGUAGE();
  void VIETNAMESELANGUAGE();
  void CHINESESIMPLIFIEDLANGUAGE();
  void CHINESETRADITIONALLANGUAGE();
  // The same 30 handlers as a table, entry k - 1 for language index k, so a scene binds
  // each language button to its handler in one loop.
  using LanguageHandler = void (MainLocal::*)();
  static const std::array<LanguageHandler, 30> kLanguageHandlers;
  // Confirms the picked language: hides the confirmation, saves, marks "LanguageCheck",
  // then restarts the app on Android or quits elsewhere.
  void LanguageOK();
  // Hides the confirmation; the picked index stays stored, unsaved.
  void LanguageNO();
  // Restarts the app on Android: its launch activity is scheduled one second ahead, then
  // the process ends.
  void AppRestart();

  // The language button of index k (1 to 30).
  Ref<Object>& LanguageButton(int k);

 private:
  // A language handler's steps for index k.
  void PickLanguage(std::int32_t k);
};

}  // namespace slant::localisation
