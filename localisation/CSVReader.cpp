#include "localisation/CSVReader.h"

#include <locale.h>  // newlocale
#include <stdlib.h>  // strtof_l

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Resources.h"

namespace slant {

// The scanner walks the text once per line to find the line's end and count its double
// quotes, and once more to cut the fields. A comma at position i separates exactly when the
// quotes after i are even in number: that is what SPLIT_RE's lookahead asks, since
// `(?:[^"]*"[^"]*")*` can only step over quotes two at a time and `(?![^"]*")` then
// forbids a quote left over. Commas are single characters, so matches never overlap and
// every comma is judged on its own.
struct CSVReader::Scanner {
  static_assert(LINE_SPLIT_RE == "\\r\\n|\\n\\r|\\n|\\r",
                "the line scanner below implements exactly these four alternatives");
  static_assert(SPLIT_RE == ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))",
                "the field scanner below implements exactly this separator");
  static_assert(TRIM_CHARS.size() == 1, "the field cleaner strips one character");
  static constexpr char kTrim = TRIM_CHARS[0];

  enum Class : std::uint8_t { kPlain, kQuote, kComma, kBreak, kBackslash };
  static constexpr std::array<std::uint8_t, 256> kClass = [] {
    std::array<std::uint8_t, 256> c{};
    c[static_cast<unsigned char>('"')] = kQuote;
    c[static_cast<unsigned char>(',')] = kComma;
    c[static_cast<unsigned char>('\n')] = kBreak;
    c[static_cast<unsigned char>('\r')] = kBreak;
    c[static_cast<unsigned char>('\\')] = kBackslash;
    return c;
  }();
  static std::uint8_t ClassOf(char ch) { return kClass[static_cast<unsigned char>(ch)]; }

  struct Line {
    std::size_t begin;   // first character
    std::size_t end;     // one past the last character, before the break
    std::size_t next;    // where the next line begins
    std::size_t quotes;  // double quotes on the line
    bool last;           // no break after it
  };

  // The line that starts at `pos`. At a CR or LF the alternatives are tried in order: CR LF,
  // LF CR, then the single character, so a pair of two different break characters is one
  // break and a pair of two equal ones is two.
  static Line NextLine(std::string_view text, std::size_t pos) {
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t quotes = 0;
    std::size_t i = pos;
    for (; i < n; ++i) {
      const std::uint8_t c = ClassOf(s[i]);
      if (c == kQuote)
        ++quotes;
      else if (c == kBreak)
        break;
    }
    if (i == n) return {pos, n, n, quotes, true};
    const bool pair = i + 1 < n && ClassOf(s[i + 1]) == kBreak && s[i + 1] != s[i];
    return {pos, i, i + (pair ? 2 : 1), quotes, false};
  }

  struct Field {
    std::size_t begin;
    std::size_t end;
    bool backslash;  // holds at least one backslash
  };

  // Cuts line [begin, end) holding `quotes` double quotes into at most `limit` fields
  // (limit >= 1; the last one kept runs to the next separator, later ones are dropped).
  static void SplitLine(std::string_view text, const Line& line, std::size_t limit, std::vector<Field>& out) {
    out.clear();
    const char* s = text.data();
    bool oddAfter = (line.quotes & 1) != 0;  // parity of the quotes after the current position
    std::size_t start = line.begin;
    bool backslash = false;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      switch (ClassOf(s[i])) {
        case kQuote:
          oddAfter = !oddAfter;
          break;
        case kComma:
          if (!oddAfter) {
            out.push_back({start, i, backslash});
            if (out.size() == limit) return;
            start = i + 1;
            backslash = false;
          }
          break;
        case kBackslash:
          backslash = true;
          break;
        default:
          break;
      }
    }
    out.push_back({start, line.end, backslash});
  }

  // Leading, then trailing TRIM_CHARS stripped.
  static std::string_view Trim(std::string_view f) {
    std::size_t b = 0, e = f.size();
    while (b < e && f[b] == kTrim) ++b;
    while (e > b && f[e - 1] == kTrim) --e;
    return f.substr(b, e - b);
  }

  static std::string WithoutBackslashes(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (char ch : f)
      if (ch != '\\') out.push_back(ch);
    return out;
  }

  static bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
  }
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static bool EqualsNoCase(std::string_view s, std::string_view lowerName) {
    if (s.size() != lowerName.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char ch = s[i];
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      if (ch != lowerName[i]) return false;
    }
    return true;
  }

  static bool ParseInteger(std::string_view t, std::int32_t& out) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && IsSpace(t[i])) ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::size_t digits = i;
    std::uint64_t v = 0;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // largest magnitude (of the negative end)
    for (; i < n && IsDigit(t[i]); ++i)
      if (v <= kLimit) v = v * 10 + static_cast<unsigned>(t[i] - '0');  // stays above kLimit once past it
    if (i == digits) return false;
    while (i < n && IsSpace(t[i])) ++i;
    if (i != n || v > (negative ? kLimit : kLimit - 1)) return false;
    out = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
    return true;
  }

  static float ConvertDecimal(const std::string& plain) {
    // The invariant format: the conversion must not follow whatever locale the process
    // has set, so it runs in the "C" locale explicitly.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c ? strtof_l(plain.c_str(), nullptr, c) : std::strtof(plain.c_str(), nullptr);
  }

  static bool ParseReal(std::string_view t, float& out) {
    std::size_t i = 0;
    std::size_t n = t.size();
    while (i < n && IsSpace(t[i])) ++i;
    while (n > i && IsSpace(t[n - 1])) --n;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::string_view rest = t.substr(i, n - i);
    if (EqualsNoCase(rest, "infinity")) {
      out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
      return true;
    }
    if (EqualsNoCase(rest, "nan")) {
      out = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    std::string plain;  // the number without grouping, as the converter reads it
    if (negative) plain.push_back('-');
    std::size_t mantissaDigits = 0;
    const std::size_t first = i;
    while (i < n && IsDigit(t[i])) ++i;
    plain.append(t.substr(first, i - first));
    mantissaDigits += i - first;
    if (i < n && t[i] == ',') {
      if (i - first < 1 || i - first > 3) return false;
      while (i < n && t[i] == ',') {
        if (i + 3 >= n || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2]) || !IsDigit(t[i + 3]) ||
            (i + 4 < n && IsDigit(t[i + 4])))
          return false;
        plain.append(t.substr(i + 1, 3));
        mantissaDigits += 3;
        i += 4;
      }
    }
    if (i < n && t[i] == '.') {
      plain.push_back('.');
      const std::size_t fraction = ++i;
      while (i < n && IsDigit(t[i])) ++i;
      plain.append(t.substr(fraction, i - fraction));
      mantissaDigits += i - fraction;
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < n && (t[j] == '+' || t[j] == '-')) ++j;
      const std::size_t exponent = j;
      while (j < n && IsDigit(t[j])) ++j;
      if (j == exponent) return false;
      plain.push_back('e');
      plain.append(t.substr(i + 1, j - i - 1));
      i = j;
    }
    if (i != n) return false;
    out = ConvertDecimal(plain);
    return true;
  }

  // Only these characters can start a number after the white space.
  static bool MayBeNumber(std::string_view t) {
    for (char ch : t) {
      if (IsSpace(ch)) continue;
      return IsDigit(ch) || ch == '+' || ch == '-' || ch == '.' || ch == 'i' || ch == 'I' || ch == 'n' || ch == 'N';
    }
    return false;
  }

  static bool TypeNumber(std::string_view t, TableValue& out) {
    if (!MayBeNumber(t)) return false;
    std::int32_t i;
    if (ParseInteger(t, i)) {
      out = i;
      return true;
    }
    float f;
    if (ParseReal(t, f)) {
      out = f;
      return true;
    }
    return false;
  }

  static TableValue MakeValue(std::string_view text, const Field& field) {
    const std::string_view trimmed = Trim(text.substr(field.begin, field.end - field.begin));
    TableValue value;
    if (field.backslash) {
      std::string clean = WithoutBackslashes(trimmed);
      if (!TypeNumber(clean, value)) value = std::move(clean);
    } else if (!TypeNumber(trimmed, value)) {
      value.emplace<std::string>(trimmed);
    }
    return value;
  }
};

LocalisationTable CSVReader::Read(std::string_view file) {
  const std::optional<std::string> bytes = Resources::LoadText(file);
  if (!bytes) {
    const std::string name(file);
    throw MissingResource(name,
                          "no " + name + ".csv, " + name + ".txt or " + name + " in " + Resources::Root().string());
  }
  return Parse(DecodeText(*bytes), std::string(file));
}

std::string_view CSVReader::DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

LocalisationTable CSVReader::Parse(std::string_view text, std::string source) {
  using S = Scanner;
  S::Line line = S::NextLine(text, 0);
  if (line.last) return LocalisationTable(TableColumns::Make(std::move(source), {}));  // fewer than two lines

  std::vector<S::Field> fields;
  S::SplitLine(text, line, std::numeric_limits<std::size_t>::max(), fields);
  std::vector<std::string> header;
  header.reserve(fields.size());
  for (const S::Field& f : fields) header.emplace_back(text.substr(f.begin, f.end - f.begin));
  const std::size_t headerCount = header.size();
  LocalisationTable table(TableColumns::Make(std::move(source), std::move(header)));

  std::size_t lineNumber = 1;
  do {
    line = S::NextLine(text, line.next);
    ++lineNumber;
    // The first field is empty on an empty line, and on a line whose first character is a
    // separating comma (the quotes after it, all of the line's, even in number).
    if (line.begin == line.end || (text[line.begin] == ',' && (line.quotes & 1) == 0)) continue;
    S::SplitLine(text, line, headerCount, fields);
    TableRow& row = table.AddRow(lineNumber, fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j) row.Set(j, S::MakeValue(text, fields[j]));
  } while (!line.last);
  return table;
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  Scanner::Line line{0, 0, 0, 0, false};
  do {
    line = Scanner::NextLine(text, line.next);
    out.push_back(text.substr(line.begin, line.end - line.begin));
  } while (!line.last);
  return out;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
  // A line as SplitLines gives it holds no break; any break inside counts as a plain
  // character here, as it does for the separator expression.
  std::size_t quotes = 0;
  for (char ch : line) quotes += ch == '"';
  std::vector<Scanner::Field> fields;
  Scanner::SplitLine(line, {0, line.size(), line.size(), quotes, true}, std::numeric_limits<std::size_t>::max(),
                     fields);
  std::vector<std::string_view> out;
  out.reserve(fields.size());
  for (const auto& f : fields) out.push_back(line.substr(f.begin, f.end - f.begin));
  return out;
}

std::string CSVReader::CleanField(std::string_view field) { return Scanner::WithoutBackslashes(Scanner::Trim(field)); }

TableValue CSVReader::TypeValue(std::string_view text) {
  TableValue value;
  if (!Scanner::TypeNumber(text, value)) value.emplace<std::string>(text);
  return value;
}

}  // namespace slant
