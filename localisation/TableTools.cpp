/*
 * Prints a table as JSON lines or checks the shipped resources, and returns the process result as
 * a number. DumpTableCommand parses one file and passes each row to ToJson, which formats it cell
 * by cell. CheckResourcesCommand redirects the resource lookup to the given folder, runs
 * CheckResource once per resource and turns the findings into 0, 1 or 2. Findings about a table's
 * content go to the output stream, failures to read go to the error stream.
 */
#include "localisation/TableTools.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "localisation/CSVReader.h"
#include "localisation/Languages.h"

namespace slant {
namespace {

// Adds the quotes without escaping anything inside, so paths go through EscapeForLog first.
std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

// Points the resource lookup at another folder while it lives.
class ResourceRootScope {
 public:
  // The initialiser stores the old root before the body replaces it; in the other order there
  // would be nothing left to restore.
  explicit ResourceRootScope(const std::filesystem::path& root) : saved_(Resources::Root()) {
    Resources::SetRoot(root);
  }
  ~ResourceRootScope() { Resources::SetRoot(saved_); }
  // A copy would restore the root a second time when it is destroyed, possibly while the other
  // scope is still in use.
  ResourceRootScope(const ResourceRootScope&) = delete;
  ResourceRootScope& operator=(const ResourceRootScope&) = delete;

 private:
  std::filesystem::path saved_;
};

// The rows pointer refers to a constant array in the header, so nothing here is owned. minimumRows
// is the highest used row plus one, for example 67 for row 66.
struct ResourceNeeds {
  std::string_view name;
  const UsedRow* rows;
  std::size_t rowCount;
  std::size_t minimumRows;
};

// Rows 63, 64 and 65 give "63, 64 and 65"; a single row stands alone and an empty list gives an
// empty string.
std::string RowList(const std::vector<std::size_t>& rows) {
  std::string s;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) s += i + 1 == rows.size() ? " and " : ", ";
    s += std::to_string(rows[i]);
  }
  return s;
}

// Checks one resource; returns the number of problems written, or nullopt when the
// resource cannot be read.
std::optional<std::size_t> CheckResource(const ResourceNeeds& needs, std::ostream& out, std::ostream& err,
                                         std::size_t& rowsFound) {
  LocalisationTable table;
  try {
    table = CSVReader::Read(needs.name);
  } catch (const LocalisationError& e) {  // missing, or past a bound on its shape
    err << "check-resources: " << EscapeForLog(e.what()) << '\n';
    return std::nullopt;
  }
  rowsFound = table.size();
  std::size_t problems = 0;
  const std::string resource(needs.name);

  // Holds just the languages whose column exists. A missing column is reported once here and left
  // out of the cell checks, instead of being repeated for every used row.
  std::vector<const LanguageEntry*> columns;
  for (const LanguageEntry& language : kLanguages) {
    if (table.HasColumn(language.columnKey)) {
      columns.push_back(&language);
      continue;
    }
    out << resource << ": header (line 1), column " << Quoted(language.columnKey) << ": missing, so every used cell of "
        << language.name << " is missing\n";
    ++problems;
  }

  const bool keyed = table.HasColumn(kRowKeyColumn);
  if (!keyed) {
    out << resource << ": header (line 1), column " << Quoted(kRowKeyColumn)
        << ": missing, so no row says what it is for and a renumbering goes unnoticed\n";
    ++problems;
  }

  // With 64 rows in "localgameplay", rows 64 and 65 land here and are reported together as one
  // problem. As minimumRows is the highest used row plus one, a table that is too short has at
  // least one entry in this list.
  std::vector<std::size_t> pastEnd;
  for (std::size_t i = 0; i < needs.rowCount; ++i)
    if (needs.rows[i].row >= table.size()) pastEnd.push_back(needs.rows[i].row);
  if (table.size() < needs.minimumRows) {
    out << resource << ": " << table.size() << (table.size() == 1 ? " row" : " rows") << ", needs at least "
        << needs.minimumRows << "; used " << (pastEnd.size() == 1 ? "row " : "rows ") << RowList(pastEnd)
        << (pastEnd.size() == 1 ? " is" : " are") << " missing\n";
    ++problems;
  }

  for (std::size_t i = 0; i < needs.rowCount; ++i) {
    const std::size_t r = needs.rows[i].row;
    // Already reported above as past the end, and there is no row to index.
    if (r >= table.size()) continue;
    const TableRow& row = table[r];
    // Gives both numbers because they differ: the row counts kept data lines from 0, the line is
    // the place to look in the file.
    const std::string where = resource + ": row " + std::to_string(r) + " (line " + std::to_string(row.line()) + ")";
    // With the key column first, every kept row has a key: a line whose first field is
    // empty is skipped, so a line without a key shifts the rows after it instead.
    if (keyed) {
      const std::string_view expected = needs.rows[i].key;
      const std::string place = where + ", column " + Quoted(kRowKeyColumn) + ": ";
      const TableValue* key = row.find(kRowKeyColumn);
      if (!key) {
        out << place << "cell missing, expected " << ToJsonString(expected) << '\n';
        ++problems;
      } else if (!std::holds_alternative<std::string_view>(*key)) {
        out << place << "cell holds " << DescribeValue(*key) << ", expected " << ToJsonString(expected) << '\n';
        ++problems;
      } else if (std::get<std::string_view>(*key) != expected) {
        out << place << "expected " << ToJsonString(expected) << ", found "
            << ToJsonString(std::get<std::string_view>(*key)) << '\n';
        ++problems;
      }
    }
    // The header has each of these columns, so a cell that is not found means the line is too
    // short. The type is tested before the encoding because std::get throws when the cell holds a
    // number.
    for (const LanguageEntry* language : columns) {
      const std::string_view key = language->columnKey;
      const std::string place = where + ", column " + Quoted(key) + ": ";
      const TableValue* value = row.find(key);
      if (!value) {
        out << place << "cell missing, the line ends before this column\n";
        ++problems;
      } else if (!std::holds_alternative<std::string_view>(*value)) {
        out << place << "cell holds " << DescribeValue(*value) << ", not a text\n";
        ++problems;
      } else if (!IsWellFormedUtf8(std::get<std::string_view>(*value))) {
        out << place << "cell " << ToJsonString(std::get<std::string_view>(*value)) << " is not well-formed UTF-8\n";
        ++problems;
      }
    }
  }
  return problems;
}

}  // namespace

std::string ToJson(const TableValue& value) {
  if (const auto* s = std::get_if<std::string_view>(&value)) return "{\"text\": " + ToJsonString(*s) + "}";
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "{\"int\": " + std::to_string(*i) + "}";
  const float f = std::get<float>(value);
  // JSON has no literals for NaN and the infinities, so they are written as strings.
  if (std::isnan(f)) return "{\"real\": \"NaN\"}";
  if (std::isinf(f)) return f > 0 ? "{\"real\": \"Infinity\"}" : "{\"real\": \"-Infinity\"}";
  // 64 characters are ample for the shortest form of a float, so the conversion's error code is
  // not looked at. The float nearest 0.1 prints as 0.1, not as 0.100000001.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);  // shortest form that reads back exact
  return "{\"real\": " + std::string(buf, r.ptr) + "}";
}

std::string ToJson(const TableRow& row) {
  std::string out = "{";
  bool first = true;
  row.ForEach([&](std::string_view key, const TableValue& value) {
    if (!first) out += ", ";
    first = false;
    out += ToJsonString(key);
    out += ": ";
    out += ToJson(value);
  });
  out += '}';
  return out;
}

int DumpTableCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  // Returns the exit code along with writing the message, so that each failing step can end the
  // command in one statement.
  const auto fail = [&](const std::string& why) {
    err << "dump-table: cannot read " << Quoted(EscapeForLog(file.string())) << ": " << why << '\n';
    return 2;
  };
  const FileRead read = ReadRegularFile(file, kMaxResourceBytes);
  if (!read.ok()) return fail("it " + read.status.why());
  const std::string& text = read.text;
  LocalisationTable table;
  try {
    table = CSVReader::Parse(CSVReader::DecodeText(text), file.string());
  } catch (const TableTooLarge& e) {
    return fail(e.what());
  }
  // Writing starts after the whole file has been parsed, so a file that is refused leaves no
  // partial output.
  for (const TableRow& row : table) out << ToJson(row) << '\n';
  return 0;
}

int CheckResourcesCommand(const std::filesystem::path& resourceDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // being a folder.
  if (!std::filesystem::is_directory(resourceDir, ec)) {
    err << "check-resources: the resource folder " << Quoted(EscapeForLog(resourceDir.string())) << " does not exist\n";
    return 2;
  }
  // Must come before the first check, since CSVReader::Read is given just a resource name. The old
  // root returns on every way out of this function, exceptions included.
  const ResourceRootScope scope(resourceDir);
  const ResourceNeeds needs[] = {
      {kMenuResource, kMenuTextRows.data(), kMenuTextRows.size(), kMenuMinimumRows},
      {kStageResource, kStageTextRows.data(), kStageTextRows.size(), kStageMinimumRows},
  };
  bool unreadable = false;
  std::size_t problems = 0;
  std::string counts;
  for (const ResourceNeeds& n : needs) {
    std::size_t rows = 0;
    const auto found = CheckResource(n, out, err, rows);
    if (!found) {
      // The loop goes on, so the other resource's problems are still listed in the same run.
      unreadable = true;
      continue;
    }
    problems += *found;
    if (!counts.empty()) counts += " and ";
    counts += std::string(n.name) + " (" + std::to_string(rows) + " rows)";
  }
  // An unreadable resource outranks problems: the result is 2 and the total is not printed, even
  // if the other resource had findings.
  if (unreadable) return 2;
  if (problems) {
    out << "check-resources: " << problems << (problems == 1 ? " problem\n" : " problems\n");
    return 1;
  }
  out << "check-resources: " << counts << " hold every used text in all " << kLanguageCount << " languages\n";
  return 0;
}

}  // namespace slant
