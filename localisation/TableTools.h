#pragma once
// Tools for translators and for the build: print a table as the reader sees it, and check
// that the two localisation resources the game ships hold every text the menu and the play
// scene look up. The executable's --dump-table and --check-resources call these.
#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"
#include "localisation/LocalisationTable.h"

namespace slant {

// Both resources name each row's purpose in a first column headed "key", so that a
// translator sees what a line is for and a renumbered table (a line inserted, removed or
// moved) shows up as a used row with someone else's key. The column cannot be headed
// "id": that is the Indonesian column's key, and of two equal headers the later one wins.
inline constexpr std::string_view kRowKeyColumn = "key";

// A row that the menu or the play scene reads, and the key that names it.
struct UsedRow {
  std::size_t row;
  std::string_view key;
};

// The menu's resource and the rows its texts come from, then the consent screen's rows
// (which it finds by key; listed here so that their keys and cells are checked too).
inline constexpr std::string_view kMenuResource = "expp";
inline constexpr std::array<UsedRow, 24> kMenuTextRows = {{
    {5, "reviews"},
    {11, "settings"},
    {12, "help"},
    {13, "terms_of_service"},
    {14, "privacy_policy"},
    {15, "language_choice"},
    {16, "language_name"},
    {30, "exit"},
    {39, "sound_on"},
    {40, "sound_off"},
    {41, "language_confirm"},
    {46, "score"},
    {47, "best_score"},
    {49, "start"},
    {57, "game_title"},
    {58, "consent_title"},
    {59, "consent_subtitle"},
    {60, "consent_terms_title"},
    {61, "consent_terms_detail"},
    {62, "consent_terms_link"},
    {63, "consent_privacy_title"},
    {64, "consent_privacy_detail"},
    {65, "consent_privacy_link"},
    {66, "consent_hint"},
}};
inline constexpr std::size_t kMenuMinimumRows = 67;

// The play scene's resource and the rows its texts come from (row 5 feeds two texts).
inline constexpr std::string_view kStageResource = "localgameplay";
inline constexpr std::array<UsedRow, 20> kStageTextRows = {{
    {1, "pause_title"},        {2, "score"},           {3, "sound_on"},          {4, "sound_off"},
    {5, "how_to_play"},        {6, "main_menu"},       {7, "restart"},           {8, "resume"},
    {9, "leave_run_question"}, {10, "leave_run"},      {11, "restart_question"}, {12, "help_survive_title"},
    {13, "game_over"},         {14, "play_again"},     {15, "help_turn_title"},  {16, "help_dodge_title"},
    {35, "best_score"},        {63, "help_turn_text"}, {64, "help_dodge_text"},  {65, "help_survive_text"},
}};
inline constexpr std::size_t kStageMinimumRows = 66;

// `value` as {"text": "..."}, {"int": N} or {"real": X}; a non-finite real as the string
// "NaN", "Infinity" or "-Infinity"; finite reals in the shortest form that reads back exact.
std::string ToJson(const TableValue& value);
// The row as one JSON object, its keys in header order.
std::string ToJson(const TableRow& row);

// Reads the CSV file `file` through the table reader (decoded as a resource is) and writes
// one JSON object per row to `out`, one per line, in row order. Returns 0, or 2 with a
// message on `err` when the file cannot be read.
int DumpTableCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Checks the resources "expp" and "localgameplay" in `resourceDir`: enough rows, the key
// column and all 30 language columns in the header, at every used row the expected key,
// and every cell the menu and the play scene use present and a text (in well-formed
// UTF-8). Writes each problem to `out` with resource, row, column and cell. Returns 0 when both are clean, 1 when there
// is a problem, 2 (with a message on `err`) when a resource is missing or unreadable.
int CheckResourcesCommand(const std::filesystem::path& resourceDir, std::ostream& out, std::ostream& err);

}  // namespace slant
