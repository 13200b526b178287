/*
 * Parses a table by regular expressions into owned values, to serve as the yardstick for
 * CSVReader. Parse cuts the text into lines and the lines into fields through one shared Split,
 * then passes each kept field through Clean and Type. ToReference brings a LocalisationTable into
 * the same shape, so the comparison operators can set the two side by side. The expressions and
 * trim characters come from CSVReader's own constants, so changing one there changes both readers
 * at once.
 */
#pragma once
// A deliberately plain table reader built on std::regex with the reader's own two
// expressions (ECMAScript grammar). The scanner in CSVReader must cut and type exactly as
// this does; the tests compare the two and the benchmark measures the difference.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "localisation/CSVReader.h"

namespace slant {

// A value that owns its text.
using ReferenceValue = std::variant<std::string, std::int32_t, float>;

// The string is copied out of its view, so the result may outlive the table it came from.
inline ReferenceValue ToReference(const TableValue& v) {
  if (const auto* s = std::get_if<std::string_view>(&v)) return std::string(*s);
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  return std::get<float>(v);
}

// The table in its plainest shape: each row a map from key to value.
struct ReferenceTable {
  struct Row {
    std::size_t line = 0;  // text line, from 1
    std::map<std::string, ReferenceValue> values;
  };
  std::vector<std::string> header;
  std::vector<Row> rows;
};

// Floats are compared by their bits: a NaN equals a NaN with the same bits, and 0.0 differs from
// -0.0. The index check keeps integer 42 apart from 42.0f.
inline bool SameValue(const ReferenceValue& a, const ReferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Both maps iterate in sorted key order, so walking them in step pairs equal keys. The size check
// comes first because the loop tests only ia against its end.
inline bool operator==(const ReferenceTable::Row& a, const ReferenceTable::Row& b) {
  if (a.line != b.line || a.values.size() != b.values.size()) return false;
  for (auto ia = a.values.begin(), ib = b.values.begin(); ia != a.values.end(); ++ia, ++ib)
    if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
  return true;
}

inline bool operator==(const ReferenceTable& a, const ReferenceTable& b) {
  return a.header == b.header && a.rows == b.rows;
}

// The scanner's table in the reference shape.
inline ReferenceTable ToReference(const LocalisationTable& table) {
  ReferenceTable out;
  out.header = table.header();
  for (const TableRow& row : table) {
    ReferenceTable::Row r;
    r.line = row.line();
    // Here emplace would keep the first of two equal keys while Parse keeps the last, so this
    // relies on ForEach giving each key once, with its final value.
    row.ForEach(
        [&](std::string_view key, const TableValue& value) { r.values.emplace(std::string(key), ToReference(value)); });
    out.rows.push_back(std::move(r));
  }
  return out;
}

struct CSVReaderReference {
  static std::string_view SplitExpression() { return CSVReader::SPLIT_RE; }
  static std::string_view LineSplitExpression() { return CSVReader::LINE_SPLIT_RE; }
  static std::string_view TrimChars() { return CSVReader::TRIM_CHARS; }

  static const std::regex& LineSplit() {
    static const std::regex re(std::string(CSVReader::LINE_SPLIT_RE), std::regex::ECMAScript);
    return re;
  }
  static const std::regex& FieldSplit() {
    static const std::regex re(std::string(CSVReader::SPLIT_RE), std::regex::ECMAScript);
    return re;
  }

  // The pieces between matches, with the empty ones at both ends; no match gives the whole
  // text, the empty text one empty piece.
  static std::vector<std::string> Split(const std::string& text, const std::regex& re) {
    std::vector<std::string> out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), re), end; it != end; ++it) {
      out.emplace_back(last, (*it)[0].first);
      last = (*it)[0].second;
    }
    // The tail is added even when empty, so the result has at least one piece; Parse relies on
    // that when it reads fields[0].
    out.emplace_back(last, text.cend());
    return out;
  }
  static std::vector<std::string> SplitLines(const std::string& text) { return Split(text, LineSplit()); }
  static std::vector<std::string> SplitFields(const std::string& line) { return Split(line, FieldSplit()); }

  // Trimming comes before the backslashes go: in \"x" the leading backslash shields the first
  // quote, and the result is "x with that quote kept.
  static std::string Clean(std::string field) {
    const std::string trim(CSVReader::TRIM_CHARS);
    const std::size_t start = field.find_first_not_of(trim);
    field.erase(0, start == std::string::npos ? field.size() : start);
    const std::size_t end = field.find_last_not_of(trim);
    field.erase(end == std::string::npos ? 0 : end + 1);
    std::erase(field, '\\');
    return field;
  }

  static ReferenceValue Type(const std::string& text) {
    static const std::regex integer(R"([ \t\n\v\f\r]*[+-]?[0-9]+[ \t\n\v\f\r]*)");
    static const std::regex real(
        R"([ \t\n\v\f\r]*[+-]?(?:(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?[ \t\n\v\f\r]*)");
    static const std::regex named(R"([ \t\n\v\f\r]*[+-]?(?:infinity|nan)[ \t\n\v\f\r]*)", std::regex::icase);
    std::string plain;
    for (char ch : text)
      if (ch != ',' && ch != ' ' && ch != '\t' && ch != '\n' && ch != '\v' && ch != '\f' && ch != '\r')
        plain.push_back(ch);
    // An integer outside 32 bits falls through to the real: 2147483648 becomes a float.
    if (std::regex_match(text, integer)) {
      // from_chars takes no leading plus sign, so it is stepped over.
      const char* first = plain.data() + (plain[0] == '+' ? 1 : 0);
      std::int64_t v = 0;
      const auto r = std::from_chars(first, plain.data() + plain.size(), v);
      if (r.ec == std::errc() && v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(v);
    }
    if (std::regex_match(text, real)) return std::strtof(plain.c_str(), nullptr);
    if (std::regex_match(text, named)) {
      // The word infinity also holds an n, so only the missing f tells nan from it.
      if (plain.find_first_of("nN") != std::string::npos && plain.find_first_of("fF") == std::string::npos)
        return std::numeric_limits<float>::quiet_NaN();
      return plain[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return text;
  }

  static ReferenceTable Parse(const std::string& text) {
    ReferenceTable table;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return table;
    table.header = SplitFields(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> fields = SplitFields(lines[i]);
      // The raw field is tested, before Clean: a line starting with a comma is skipped, but one
      // starting with "" makes a row.
      if (fields[0].empty()) continue;
      ReferenceTable::Row row;
      row.line = i + 1;
      // The shorter of header and line sets the end, so a short line lacks its later keys and
      // extra fields are dropped. Assignment by key lets a later equal header field win.
      for (std::size_t j = 0; j < table.header.size() && j < fields.size(); ++j)
        row.values[table.header[j]] = Type(Clean(fields[j]));
      table.rows.push_back(std::move(row));
    }
    return table;
  }
};

}  // namespace slant
