#pragma once
// The play scene's texts.
//
// Before its first frame the play scene reads its texts from the resource "localgameplay",
// in the column of the current language, chosen exactly as the menu chooses it (the stored
// "LanguageStats", or while that is 0 the device language). The text fields are filled
// first, then every label is set from its field; so a failing lookup (a short table, a
// missing cell, a number where a text belongs) leaves every label as the scene made it.
// Without a column (an index outside 0 to 30, a device language without one) the labels
// show the text fields' starting values, which the scene gives.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace slant::localisation {

class StageLocal : public Component {
  SLANT_COMPONENT(StageLocal)
 public:
  // The labels, each set from the text field named in its comment.
  Ref<Text> stagenameText{"stagenameText"};            // stagename
  Ref<Text> scorenameText{"scorenameText"};            // scorename
  Ref<Text> SoundOnText{"SoundOnText"};                // SoundOn
  Ref<Text> SoundOffText{"SoundOffText"};              // SoundOff
  Ref<Text> HelpText{"HelpText"};                      // Help
  Ref<Text> MenuText{"MenuText"};                      // Menu
  Ref<Text> MenuText1{"MenuText1"};                    // Menu
  Ref<Text> StartagainnameText{"StartagainnameText"};  // Startagainname
  Ref<Text> continuenameText{"continuenameText"};      // continuename
  Ref<Text> GamegiveupText{"GamegiveupText"};          // Gamegiveup
  Ref<Text> GameExitText{"GameExitText"};              // GameExit
  Ref<Text> ClearnameText{"ClearnameText"};            // Clearname
  Ref<Text> nextstagenameText{"nextstagenameText"};    // nextstagename
  Ref<Text> FailednameText{"FailednameText"};          // Failedname
  Ref<Text> RETRYText{"RETRYText"};                    // RETRY
  Ref<Text> HelpText1{"HelpText1"};                    // Help1
  Ref<Text> HelpText2{"HelpText2"};                    // Help2
  Ref<Text> HelpinText{"HelpinText"};                  // Helpin
  Ref<Text> BestScoreText{"BestScoreText"};            // BestScore
  Ref<Text> MenuHelpText1{"MenuHelpText1"};            // HelpString1
  Ref<Text> MenuHelpText2{"MenuHelpText2"};            // HelpString2
  Ref<Text> MenuHelpText3{"MenuHelpText3"};            // HelpString3

  // The texts, with the row of "localgameplay" each is read from; the scene gives their
  // starting values.
  std::string stagename;       // row 1
  std::string scorename;       // row 2
  std::string SoundOn;         // row 3
  std::string SoundOff;        // row 4
  std::string Help;            // row 5
  std::string Menu;            // row 6
  std::string Startagainname;  // row 7
  std::string continuename;    // row 8
  std::string Gamegiveup;      // row 9
  std::string GameExit;        // row 10
  std::string Clearname;       // row 11
  std::string nextstagename;   // row 12
  std::string Failedname;      // row 13
  std::string RETRY;           // row 14
  std::string Help1;           // row 15
  std::string Help2;           // row 16
  std::string HelpString1;     // row 63
  std::string HelpString2;     // row 64
  std::string HelpString3;     // row 65
  std::string clearnames;      // not used
  std::string nextstagenames;  // not used
  std::string failednames;     // not used
  std::string retrys;          // not used
  std::string helps1;          // not used
  std::string helps2;          // not used
  std::string Helpin;          // row 5
  std::string BestScore;       // row 35

  // The language index as read at start (0 follows the device language).
  std::int32_t LanguageStats = 0;

  // Fills the texts in the current language, then sets the labels.
  void Start() override;
};

}  // namespace slant::localisation
