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

#include "localisation/LocalisationTable.h"

namespace slant {

// The menu's resource and the rows its texts come from.
inline constexpr std::string_view kMenuResource = "expp";
inline constexpr std::array<std::size_t, 15> kMenuTextRows = {5,  11, 12, 13, 14, 15, 16, 30,
                                                              39, 40, 41, 46, 47, 49, 57};
inline constexpr std::size_t kMenuMinimumRows = 58;

// The play scene's resource and the rows its texts come from.
inline constexpr std::string_view kStageResource = "localgameplay";
inline constexpr std::array<std::size_t, 20> kStageTextRows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                               11, 12, 13, 14, 15, 16, 35, 63, 64, 65};
inline constexpr std::size_t kStageMinimumRows = 66;

// `text` as a JSON string, quotes included. Valid UTF-8 passes through as it is; quotes,
// backslashes and control characters are escaped; every maximal ill-formed part of a UTF-8
// sequence becomes U+FFFD, so the output is always valid JSON in valid UTF-8.
std::string ToJsonString(std::string_view text);
// `value` as {"text": "..."}, {"int": N} or {"real": X}; a non-finite real as the string
// "NaN", "Infinity" or "-Infinity"; finite reals in the shortest form that reads back exact.
std::string ToJson(const TableValue& value);
// The row as one JSON object, its keys in header order.
std::string ToJson(const TableRow& row);

// Reads the CSV file `file` through the table reader (decoded as a resource is) and writes
// one JSON object per row to `out`, one per line, in row order. Returns 0, or 2 with a
// message on `err` when the file cannot be read.
int DumpTableCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Checks the resources "expp" and "localgameplay" in `resourceDir`: enough rows, all 30
// language columns in the header, and every cell the menu and the play scene use present
// and a text (in well-formed UTF-8). Writes each problem to `out` with resource, row,
// column and cell. Returns 0 when both are clean, 1 when there is a problem, 2 (with a
// message on `err`) when a resource is missing or unreadable.
int CheckResourcesCommand(const std::filesystem::path& resourceDir, std::ostream& out, std::ostream& err);

}  // namespace slant
