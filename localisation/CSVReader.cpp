#include "localisation/CSVReader.h"

#include <locale.h>  // newlocale
#include <stdlib.h>  // strtof_l

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"

namespace slant {

// The scanner reads each line once, eight bytes at a time, to find its end and to mark its
// commas, quotes and backslashes; the fields are then cut by walking only those marks.
//
// A comma at position i separates exactly when the quotes after i, up to the end of the
// line, are even in number: that is what SPLIT_RE's lookahead asks. `(?:[^"]*"[^"]*")*` can
// only step over the following quotes two at a time, and `(?![^"]*")` then forbids a quote
// left over; without it the group could match zero times and every comma would count.
// Commas are single characters, so matches never overlap and every comma is judged on its
// own; a comma at either end of a line, or two in a row, leave empty fields.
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

  // Exactly the zero bytes of x, as their top bits.
  static std::uint64_t ZeroBytes(std::uint64_t x) {
    constexpr std::uint64_t k7F = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & k7F) + k7F) | x | k7F);
  }
  static std::uint64_t BytesEqual(std::uint64_t word, char ch) {
    return ZeroBytes(word ^ (0x0101010101010101ULL * static_cast<unsigned char>(ch)));
  }

  // The positions of the commas, quotes and backslashes of one line, in order.
  using Marks = std::vector<std::size_t>;

  // Scans s[i, n) for commas, quotes and backslashes, appending their positions to
  // `marks` and counting the quotes, up to the first CR or LF when `stopAtBreak` is set.
  // Returns where it stopped. Eight bytes at a time where the byte order allows.
  static std::size_t Scan(const char* s, std::size_t i, std::size_t n, bool stopAtBreak, Marks& marks,
                          std::size_t& quotes) {
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        std::uint64_t found = BytesEqual(w, ',') | BytesEqual(w, '"') | BytesEqual(w, '\\');
        std::uint64_t breaks = stopAtBreak ? BytesEqual(w, '\n') | BytesEqual(w, '\r') : 0;
        std::size_t stop = 8;
        if (breaks) {
          stop = static_cast<std::size_t>(std::countr_zero(breaks)) / 8;
          found &= (std::uint64_t{1} << (8 * stop)) - 1;  // stop < 8: the marks before the break
        }
        for (; found; found &= found - 1) {
          const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
          quotes += s[at] == '"';
          marks.push_back(at);
        }
        if (breaks) return i + stop;
      }
    }
    for (; i < n; ++i) {
      const std::uint8_t c = ClassOf(s[i]);
      if (c == kPlain) continue;
      if (c == kBreak) {
        if (stopAtBreak) return i;
        continue;
      }
      quotes += c == kQuote;
      marks.push_back(i);
    }
    return n;
  }

  struct Line {
    std::size_t begin;     // first character
    std::size_t end;       // one past the last character, before the break
    std::size_t next;      // where the next line begins
    std::size_t quotes;    // double quotes on the line
    bool last;             // no break after it
    bool tooLong = false;  // longer than the length asked for: scanned no further
  };

  // The line that starts at `pos`, its marks in `marks`. At a CR or LF the alternatives are
  // tried in order: CR LF, LF CR, then the single character, so a pair of two different
  // break characters is one break and a pair of two equal ones is two.
  static Line NextLine(std::string_view text, std::size_t pos, Marks& marks,
                       std::size_t maxLength = std::numeric_limits<std::size_t>::max()) {
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t quotes = 0;
    marks.clear();
    // One byte past the longest line allowed: a break there still ends a line in bounds.
    const std::size_t stop = maxLength < n - pos ? pos + maxLength + 1 : n;
    const std::size_t i = Scan(s, pos, stop, true, marks, quotes);
    if (i - pos > maxLength) return {pos, i, i, quotes, false, true};
    if (i == n) return {pos, n, n, quotes, true};
    const bool pair = i + 1 < n && ClassOf(s[i + 1]) == kBreak && s[i + 1] != s[i];
    return {pos, i, i + (pair ? 2 : 1), quotes, false};
  }

  // Calls field(begin, end, backslash) for the fields of `line`, at most `limit` of them
  // (limit >= 1; the last one kept runs to the next separator, later ones are dropped),
  // walking only the line's marks. `backslash`: the field holds a backslash.
  template <typename F>
  static void ForEachField(std::string_view text, const Line& line, const Marks& marks, std::size_t limit, F&& field) {
    const char* s = text.data();
    bool oddAfter = (line.quotes & 1) != 0;  // parity of the quotes after the current position
    std::size_t start = line.begin;
    bool backslash = false;
    std::size_t count = 0;
    for (const std::size_t at : marks) {
      switch (s[at]) {
        case '"':
          oddAfter = !oddAfter;
          break;
        case ',':
          if (!oddAfter) {
            field(start, at, backslash);
            if (++count == limit) return;
            start = at + 1;
            backslash = false;
          }
          break;
        default:  // a backslash
          backslash = true;
          break;
      }
    }
    field(start, line.end, backslash);
  }

  struct Field {
    std::size_t begin;
    std::size_t end;
    bool backslash;
  };
  static std::vector<Field> SplitLine(std::string_view text, const Line& line, const Marks& marks) {
    std::vector<Field> out;
    ForEachField(text, line, marks, std::numeric_limits<std::size_t>::max(),
                 [&](std::size_t b, std::size_t e, bool bs) {
                   out.push_back({b, e, bs});
                 });
    return out;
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

  // The value of `field` of `text`. A field that loses backslashes is compacted where it
  // stands (it only shrinks), so every text views `text`.
  static TableValue MakeValue(std::string& text, std::size_t begin, std::size_t end, bool backslash) {
    std::string_view value = Trim(std::string_view(text).substr(begin, end - begin));
    if (backslash) {
      char* const first = text.data() + (value.data() - text.data());
      char* out = first;
      for (char ch : value)
        if (ch != '\\') *out++ = ch;
      value = std::string_view(first, static_cast<std::size_t>(out - first));
    }
    TableValue number;
    if (TypeNumber(value, number)) return number;
    return value;
  }
};

LocalisationTable CSVReader::Read(std::string_view file) {
  std::optional<std::string> bytes = Resources::LoadText(file);
  if (!bytes) {
    const std::string name(file);
    throw MissingResource(name,
                          "no " + name + ".csv, " + name + ".txt or " + name + " in " + Resources::Root().string());
  }
  // Each resource is parsed once per run: a later read of the same bytes shares the
  // table's data (which never changes) in a new table of its own. A resource whose bytes
  // changed is parsed again.
  struct Parsed {
    std::string name;
    std::size_t size = 0;
    std::size_t hash = 0;
    std::shared_ptr<const TableData> data;
  };
  static std::vector<Parsed> parsed;
  const std::size_t size = bytes->size();
  const std::size_t hash = std::hash<std::string_view>{}(*bytes);
  for (const Parsed& p : parsed)
    if (p.name == file && p.size == size && p.hash == hash) return LocalisationTable(p.data);
  std::string text = std::move(*bytes);
  text.erase(0, text.size() - DecodeText(text).size());  // the byte order mark, when there is one
  LocalisationTable table = ParseOwned(std::move(text), std::string(file));
  std::erase_if(parsed, [&](const Parsed& p) { return p.name == file; });
  constexpr std::size_t kKept = 8;  // the game reads two
  if (parsed.size() == kKept) parsed.erase(parsed.begin());
  parsed.push_back({std::string(file), size, hash, table.data()});
  return table;
}

std::string_view CSVReader::DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

LocalisationTable CSVReader::Parse(std::string_view input, std::string source) {
  return ParseOwned(std::string(input), std::move(source));
}

LocalisationTable CSVReader::ParseOwned(std::string input, std::string source) {
  using S = Scanner;
  auto data = std::make_shared<TableData>();
  data->source = std::move(source);
  S::Marks marks;
  const auto tooLong = [&](std::size_t lineNumber) {
    return TableTooLarge(data->source, "has a line longer than " + DescribeSize(kMaxTableLineBytes) + " (line " +
                                           std::to_string(lineNumber) + ")");
  };
  S::Line line = S::NextLine(input, 0, marks, kMaxTableLineBytes);
  if (line.tooLong) throw tooLong(1);
  if (line.last) return LocalisationTable(std::move(data));  // fewer than two lines

  data->text = std::move(input);  // the cells view it from here on
  std::string& text = data->text;
  std::vector<std::string> header;
  for (const S::Field& f : S::SplitLine(text, line, marks)) header.emplace_back(text, f.begin, f.end - f.begin);
  if (header.size() > kMaxTableColumns)
    throw TableTooLarge(data->source, "has " + std::to_string(header.size()) + " columns, more than the " +
                                          std::to_string(kMaxTableColumns) + " a table may have");
  data->SetHeader(std::move(header));
  const std::size_t headerCount = data->header.size();
  const std::uint32_t* slot = data->slot.data();

  std::size_t lineNumber = 1;
  do {
    line = S::NextLine(text, line.next, marks, kMaxTableLineBytes);
    ++lineNumber;
    if (line.tooLong) throw tooLong(lineNumber);
    // The first field is empty on an empty line, and on a line whose first character is a
    // separating comma (the quotes after it, all of the line's, even in number).
    if (line.begin == line.end || (text[line.begin] == ',' && (line.quotes & 1) == 0)) continue;
    if (data->rows.size() == kMaxTableRows)
      throw TableTooLarge(data->source, "has more than " + std::to_string(kMaxTableRows) + " rows (line " +
                                            std::to_string(lineNumber) + ")");
    TableValue* cells = data->BeginRow(lineNumber);
    std::size_t j = 0;
    S::ForEachField(text, line, marks, headerCount, [&](std::size_t begin, std::size_t end, bool backslash) {
      cells[slot[j++]] = S::MakeValue(text, begin, end, backslash);
    });
    data->EndRow(j);
  } while (!line.last);
  return LocalisationTable(std::move(data));
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  Scanner::Marks marks;
  Scanner::Line line{0, 0, 0, 0, false};
  do {
    line = Scanner::NextLine(text, line.next, marks);
    out.push_back(text.substr(line.begin, line.end - line.begin));
  } while (!line.last);
  return out;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
  // A line as SplitLines gives it holds no break; any break inside counts as a plain
  // character here, as it does for the separator expression.
  Scanner::Marks marks;
  std::size_t quotes = 0;
  Scanner::Scan(line.data(), 0, line.size(), false, marks, quotes);
  const auto fields = Scanner::SplitLine(line, {0, line.size(), line.size(), quotes, true}, marks);
  std::vector<std::string_view> out;
  out.reserve(fields.size());
  for (const auto& f : fields) out.push_back(line.substr(f.begin, f.end - f.begin));
  return out;
}

std::string CSVReader::CleanField(std::string_view field) { return Scanner::WithoutBackslashes(Scanner::Trim(field)); }

TableValue CSVReader::TypeValue(std::string_view text) {
  TableValue value;
  if (!Scanner::TypeNumber(text, value)) value = text;
  return value;
}

}  // namespace slant
