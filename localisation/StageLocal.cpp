/*
 * Fills the play scene's words by walking two tables of member pointers, one leading from row
 * numbers to text fields, the other from text fields to labels. Start loads the resource, copies
 * the cells of the chosen column into the fields and then copies the fields to the labels. A new
 * text therefore needs an entry in both tables, and its row in the list that the resource check
 * uses.
 */
#include "localisation/StageLocal.h"

#include <array>
#include <cstddef>

#include "app/AppFrame.h"
#include "engine/storage/PrefStore.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"
#include "localisation/TextLanguage.h"

namespace slant::localisation {

namespace {

// The play scene's resource.
constexpr const char* kStageResource = "localgameplay";

// One text and the row it is read from, in the order the start fills them.
struct StageText {
  std::size_t row;
  std::string StageLocal::*field;
};

// Row 5 appears twice, for Help and Helpin, so these 21 entries use 20 different rows. The rows
// are positions, so a line inserted into the resource shifts every text after it.
const std::array<StageText, 21> kStageTexts = {{
    {1, &StageLocal::stagename},      {2, &StageLocal::scorename},    {3, &StageLocal::SoundOn},
    {4, &StageLocal::SoundOff},       {5, &StageLocal::Help},         {6, &StageLocal::Menu},
    {7, &StageLocal::Startagainname}, {8, &StageLocal::continuename}, {9, &StageLocal::Gamegiveup},
    {10, &StageLocal::GameExit},      {11, &StageLocal::Clearname},   {12, &StageLocal::nextstagename},
    {13, &StageLocal::Failedname},    {14, &StageLocal::RETRY},       {15, &StageLocal::Help1},
    {16, &StageLocal::Help2},         {5, &StageLocal::Helpin},       {35, &StageLocal::BestScore},
    {63, &StageLocal::HelpString1},   {64, &StageLocal::HelpString2}, {65, &StageLocal::HelpString3},
}};

// Every label and the text field it shows, in the labels' declaration order.
struct StageLabel {
  Ref<Text> StageLocal::*label;
  std::string StageLocal::*field;
};

// Menu feeds both MenuText and MenuText1, which is why 21 texts fill 22 labels.
const std::array<StageLabel, 22> kStageLabels = {{
    {&StageLocal::stagenameText, &StageLocal::stagename},
    {&StageLocal::scorenameText, &StageLocal::scorename},
    {&StageLocal::SoundOnText, &StageLocal::SoundOn},
    {&StageLocal::SoundOffText, &StageLocal::SoundOff},
    {&StageLocal::HelpText, &StageLocal::Help},
    {&StageLocal::MenuText, &StageLocal::Menu},
    {&StageLocal::MenuText1, &StageLocal::Menu},
    {&StageLocal::StartagainnameText, &StageLocal::Startagainname},
    {&StageLocal::continuenameText, &StageLocal::continuename},
    {&StageLocal::GamegiveupText, &StageLocal::Gamegiveup},
    {&StageLocal::GameExitText, &StageLocal::GameExit},
    {&StageLocal::ClearnameText, &StageLocal::Clearname},
    {&StageLocal::nextstagenameText, &StageLocal::nextstagename},
    {&StageLocal::FailednameText, &StageLocal::Failedname},
    {&StageLocal::RETRYText, &StageLocal::RETRY},
    {&StageLocal::HelpText1, &StageLocal::Help1},
    {&StageLocal::HelpText2, &StageLocal::Help2},
    {&StageLocal::HelpinText, &StageLocal::Helpin},
    {&StageLocal::BestScoreText, &StageLocal::BestScore},
    {&StageLocal::MenuHelpText1, &StageLocal::HelpString1},
    {&StageLocal::MenuHelpText2, &StageLocal::HelpString2},
    {&StageLocal::MenuHelpText3, &StageLocal::HelpString3},
}};

}  // namespace

void StageLocal::Start() {
  LanguageStats = prefs().GetInt(app::kLanguageStats, 0);
  // Read before a column is chosen, so an unreadable resource ends the start even when no column
  // applies.
  const LocalisationTable table = CSVReader::Read(kStageResource);

  if (const std::optional<LanguageChoice> choice = ChooseLanguage(LanguageStats, platform())) {
    UseTextLanguage(runtime(), choice->columnKey);
    // Each cell is copied, as the table ends with this method. A throw stops midway: if row 63 is
    // missing, the 18 texts before it are already replaced while HelpString1 to HelpString3 keep
    // their starting values.
    for (const StageText& t : kStageTexts) this->*t.field = std::string(table.at(t.row).text(choice->columnKey));
  }

  for (const StageLabel& l : kStageLabels) (this->*l.label)->text = this->*l.field;
}

}  // namespace slant::localisation
