/*
 * Sets labels that are bound by row name instead of row number. Start picks the column, reads the
 * table, indexes its rows by name and then fills the labels one by one. Failures are held back
 * until the loop has ended.
 */
#include "localisation/SceneTexts.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "app/AppFrame.h"
#include "engine/storage/PrefStore.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"

namespace slant::localisation {

namespace {
// The header of the column that names each row.
constexpr const char* kRowNameColumn = "key";
}  // namespace

void SceneTexts::Start() {
  const std::optional<LanguageChoice> choice = ChooseLanguage(prefs().GetInt(app::kLanguageStats, 0), platform());
  if (!choice) return;
  const LocalisationTable table = CSVReader::Read(resource);

  // The keys are views, not copies, so this map must not outlive the table; emplace keeps the
  // first row of a repeated name.
  std::map<std::string_view, std::size_t, std::less<>> rows;
  for (const TableRow& row : table)
    if (const TableValue* name = row.find(kRowNameColumn))
      if (const auto* text = std::get_if<std::string_view>(name)) rows.emplace(*text, row.index());

  std::string firstFailure;
  int failures = 0;
  for (Binding& b : labels) {
    try {
      const auto at = rows.find(b.row);
      if (at == rows.end())
        throw LocalisationError("localisation resource \"" + table.source() + "\" has no row named \"" + b.row + "\"");
      const std::string text(table.at(at->second).text(choice->columnKey));
      b.label->text = text;
    } catch (const std::exception& e) {
      if (failures++ == 0) firstFailure = e.what();
    }
  }
  // Three failures give the first one's message followed by " (and 2 more)".
  if (failures > 0)
    throw LocalisationError(firstFailure + (failures > 1 ? " (and " + std::to_string(failures - 1) + " more)" : ""));
}

}  // namespace slant::localisation
