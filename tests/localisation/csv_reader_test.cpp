// The table reader's rules on small hand-written resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "localisation/CSVReader.h"
#include "localisation/LocalisationTable.h"

namespace slant {
namespace {

using Entries = std::vector<std::pair<std::string, TableValue>>;

// Keys are copied, but a text value stays a view, so the entries must not be used after the
// storage behind the row is gone.
Entries EntriesOf(const TableRow& row) {
  Entries out;
  row.ForEach([&](std::string_view key, const TableValue& v) { out.emplace_back(std::string(key), v); });
  return out;
}

// Used in failure messages only; no entries at all give "{ }".
std::string Show(const Entries& e) {
  std::string s = "{";
  for (const auto& [k, v] : e) s += " \"" + k + "\": " + DescribeValue(v) + ";";
  return s + " }";
}

// The index check makes integer 42 differ from 42.0f, so a cell of the right value but the wrong
// type fails. NaN would never equal itself under ==, so two NaNs are accepted as the same here,
// whatever their bits; the sign test keeps -0.0 apart from 0.0.
bool Same(const TableValue& a, const TableValue& b) {
  if (a.index() != b.index()) return false;
  if (std::holds_alternative<float>(a)) {
    const float fa = std::get<float>(a), fb = std::get<float>(b);
    return (std::isnan(fa) && std::isnan(fb)) || (fa == fb && std::signbit(fa) == std::signbit(fb));
  }
  return a == b;
}

// A key that a row should lack is simply left out of its entries, and the size check in the test
// then catches a reader that adds it.
struct TableCase {
  const char* name;
  std::string text;
  std::vector<Entries> rows;
  std::vector<std::size_t> lines = {};  // text line of each row, when the case checks it
};

// The value is a view of the argument, so pass string literals, which live as long as the program.
// The return type of these three helpers picks the alternative that Same compares.
TableValue T(const char* s) { return std::string_view(s); }
TableValue I(std::int32_t v) { return v; }
TableValue R(float v) { return v; }

const std::vector<TableCase>& TableCases() {
  static const std::vector<TableCase> cases = {
      {"empty resource", "", {}},
      {"one line without a break", "en,fr", {}},
      {"header then only a break", "en,fr\n", {}},
      {"two rows ended by CR LF",
       "en,fr\r\nYes,Oui\r\nNo,Non\r\n",
       {{{"en", T("Yes")}, {"fr", T("Oui")}}, {{"en", T("No")}, {"fr", T("Non")}}},
       {2, 3}},
      {"blank line between rows is skipped", "en\nA\n\nB\n", {{{"en", T("A")}}, {{"en", T("B")}}}, {2, 4}},
      {"line beginning with a comma is skipped", "en,fr\n,Oui\nNo,Non", {{{"en", T("No")}, {"fr", T("Non")}}}, {3}},
      {"comma inside quotes does not separate",
       "en,fr\n\"Hello, world\",x",
       {{{"en", T("Hello, world")}, {"fr", T("x")}}}},
      {"all trailing quotes stripped, inner pair kept",
       "en\n\"She said, \"\"hi\"\"\"",
       {{{"en", T("She said, \"\"hi")}}}},
      {"space before the opening quote keeps it", "en\n \"quoted\"", {{{"en", T(" \"quoted")}}}},
      {"backslashes vanish wherever they stand",
       "en,fr\nC:\\Games\\Slant\\a.txt,a\\nb",
       {{{"en", T("C:GamesSlanta.txt")}, {"fr", T("anb")}}}},
      {"quotes are stripped before backslashes go", "en\n\\\"x\"", {{{"en", T("\"x")}}}},
      {"numbers are typed",
       "a,b,c,d,e,f\n42,-7,007,3.5,2147483648,abc",
       {{{"a", I(42)}, {"b", I(-7)}, {"c", I(7)}, {"d", R(3.5f)}, {"e", R(2147483648.0f)}, {"f", T("abc")}}}},
      {"quoted number is a number", "en\n\"42\"", {{{"en", I(42)}}}},
      {"short line lacks the missing keys", "en,fr\nHi", {{{"en", T("Hi")}}}},
      {"extra fields are ignored", "en\nA,B,C", {{{"en", T("A")}}}},
      {"later equal header field wins", "en,en\na,b", {{{"en", T("b")}}}},
      {"equal header fields keep the first one's place",
       "en,fr,en\na,b,c\nd,e",
       {{{"en", T("c")}, {"fr", T("b")}}, {{"en", T("d")}, {"fr", T("e")}}}},
      {"LF CR and CR LF are one break each, CR CR two",
       "en\nA\n\rB\r\nC\r\rD",
       {{{"en", T("A")}}, {{"en", T("B")}}, {{"en", T("C")}}, {{"en", T("D")}}},
       {2, 3, 4, 6}},
      {"LF LF is two breaks", "en\n\nA", {{{"en", T("A")}}}, {3}},
      {"LF CR LF is two breaks", "en\n\r\nA", {{{"en", T("A")}}}, {3}},
      {"two leading quotes still make a row", "en,fr\n\"\",b", {{{"en", T("")}, {"fr", T("b")}}}},
      {"a field of quotes only is empty", "en\nx\n\"\"\"", {{{"en", T("x")}}, {{"en", T("")}}}},
      {"an odd number of quotes after a comma joins the fields", "en\nx,\"\"\"", {{{"en", T("x,")}}}},
      {"trailing comma gives an empty last field", "en,fr\nA,", {{{"en", T("A")}, {"fr", T("")}}}},
      {"a space is not an empty first field", "en,fr\n ,x", {{{"en", T(" ")}, {"fr", T("x")}}}},
      {"an unbalanced quote hides the commas before it", "en,fr\na,b,\"c", {{{"en", T("a,b,\"c")}}}},
      {"commas after an unbalanced quote separate", "en,fr\n\"a,b", {{{"en", T("a")}, {"fr", T("b")}}}},
      {"a first comma before an odd number of quotes is text", "en,fr\n,\"x", {{{"en", T(",\"x")}}}},
      {"header keys are kept exactly as written", "\"en\", fr\\\nA,B", {{{"\"en\"", T("A")}, {" fr\\", T("B")}}}},
      {"empty header keys are keys too", ",en,\nA,B,C", {{{"", T("C")}, {"en", T("B")}}}},
      {"UTF-8 texts pass unchanged",
       "ko,ja\n\xEC\x8B\x9C\xEC\x9E\x91,\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88",
       {{{"ja", T("\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88")}, {"ko", T("\xEC\x8B\x9C\xEC\x9E\x91")}}}},
  };
  return cases;
}

// GoogleTest finds this overload by the argument's type and prints the name for a failed case
// instead of the object's raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ReaderCases : public testing::TestWithParam<TableCase> {};

TEST_P(ReaderCases, RowsComeOutAsWritten) {
  const TableCase& c = GetParam();
  const LocalisationTable table = CSVReader::Parse(c.text);
  // A fatal check, because the loop below indexes the table by the expected row count.
  ASSERT_EQ(table.size(), c.rows.size());
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    // The index counts rows kept, while the line counts every line of the text: after a skipped
    // line the two drift apart.
    EXPECT_EQ(table[r].index(), r);
    if (!c.lines.empty()) {
      EXPECT_EQ(table[r].line(), c.lines[r]) << "row " << r;
    }
    // Copied because the sort below reorders it and the parameter is const.
    Entries want = c.rows[r];
    Entries got = EntriesOf(table[r]);
    // Entries come in header order; the cases list them in that order except where the
    // keys are sorted for readability, so compare as sets of pairs.
    std::sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Keys are unique within a row, so sorting by key alone gives one definite order.
    std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The sizes are compared first so that the loop, which runs to the length of want, never reads
    // past the end of got.
    bool same = want.size() == got.size();
    for (std::size_t i = 0; same && i < want.size(); ++i)
      same = want[i].first == got[i].first && Same(want[i].second, got[i].second);
    EXPECT_TRUE(same) << "row " << r << ": want " << Show(want) << ", got " << Show(got);
  }
}

// Test names from the case texts: letters and digits kept, everything else an underscore.
std::string CaseName(std::string_view text, std::size_t index) {
  // The index keeps names unique, as GoogleTest requires: the texts " ", "." and "-" would
  // otherwise all become a lone underscore.
  std::string n = "c" + std::to_string(index) + "_";
  // The cast matters where char is signed: a UTF-8 byte such as 0xD9 would be negative, and
  // isalnum is undefined for that.
  for (char ch : text) n.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
  return n;
}

// The first case runs as Table/ReaderCases.RowsComeOutAsWritten/c0_empty_resource, a name that can
// be given to the test filter.
INSTANTIATE_TEST_SUITE_P(Table, ReaderCases, testing::ValuesIn(TableCases()),
                         [](const auto& info) { return CaseName(info.param.name, info.index); });

// Checks the order that RowsComeOutAsWritten cannot see, since it sorts. The keys are deliberately
// not alphabetical, so a reader that sorted them would fail. The second en column adds no key of
// its own: its 4 replaces the 2 in the first one's place, while header() still lists both.
TEST(CSVReader, RowKeysFollowHeaderOrder) {
  const LocalisationTable table = CSVReader::Parse("zh-rtw,en,ko,en\n1,2,3,4\n");
  ASSERT_EQ(table.size(), 1u);
  std::vector<std::string> keys;
  table[0].ForEach([&](std::string_view k, const TableValue&) { keys.emplace_back(k); });
  EXPECT_EQ(keys, (std::vector<std::string>{"zh-rtw", "en", "ko"}));
  EXPECT_EQ(table.keys(), keys);
  EXPECT_EQ(table.header(), (std::vector<std::string>{"zh-rtw", "en", "ko", "en"}));
  EXPECT_EQ(std::get<std::int32_t>(table[0].at("en")), 4);
}

// The text ends at its first NUL, so a case cannot hold one inside.
struct TypeCase {
  const char* text;
  TableValue want;
};

// Printable ASCII as it is, every other byte as \xNN.
void PrintTo(const TypeCase& c, std::ostream* os) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *os << '"';
  for (const char* p = c.text; *p; ++p) {
    // Unsigned, so that the shift gives an index from 0 to 15: 0xD9 picks D and then 9, printed as
    // \xD9.
    const auto b = static_cast<unsigned char>(*p);
    if (b >= 0x20 && b < 0x7F)
      *os << *p;
    else
      *os << "\\x" << kHex[b >> 4] << kHex[b & 15];
  }
  *os << '"';
}

class TypingCases : public testing::TestWithParam<TypeCase> {};

// The type must account for the whole text, not a prefix: 12abc stays a text rather than becoming
// 12.
TEST_P(TypingCases, TypesTheWholeText) {
  const TypeCase& c = GetParam();
  const TableValue got = CSVReader::TypeValue(c.text);
  EXPECT_TRUE(Same(got, c.want)) << '"' << c.text << "\" gave " << DescribeValue(got) << ", want "
                                 << DescribeValue(c.want);
}

// Expected where a real is too large for a float, as 1e50 is, and where the text spells the name
// out.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Pairs of neighbours mark the borders between types. 2147483647 is still an integer, and one more
// makes a real. 16777217 is exact as an integer, but with .0 it is a float, which cannot hold 2^24
// + 1 and rounds to 16777216. 1e-40 survives as a subnormal float, while 1e-50 falls to zero. A
// grouped number is a real even when whole, so 1,000 gives 1000.0f, and a group that is not
// exactly three digits leaves the cell a text.
INSTANTIATE_TEST_SUITE_P(
    Table, TypingCases,
    testing::Values(
        // integers: white space around, one sign, leading zeros, 32 bits
        TypeCase{"42", I(42)}, TypeCase{"-7", I(-7)}, TypeCase{"007", I(7)}, TypeCase{"+5", I(5)},
        TypeCase{" 12 ", I(12)}, TypeCase{"\t-3\v\f", I(-3)}, TypeCase{"-0", I(0)},
        TypeCase{"000000000000000000000042", I(42)}, TypeCase{"2147483647", I(2147483647)},
        TypeCase{"-2147483648", I(std::numeric_limits<std::int32_t>::min())},
        // past 32 bits: a real
        TypeCase{"2147483648", R(2147483648.0f)}, TypeCase{"-2147483649", R(-2147483649.0f)},
        TypeCase{"99999999999999999999", R(1e20f)},
        // reals
        TypeCase{"3.5", R(3.5f)}, TypeCase{"5.", R(5.0f)}, TypeCase{".5", R(0.5f)}, TypeCase{"-.25", R(-0.25f)},
        TypeCase{"-0.0", R(-0.0f)}, TypeCase{"1e5", R(1e5f)}, TypeCase{" 1E-3 ", R(0.001f)},
        TypeCase{"+2.5e+2", R(250.0f)}, TypeCase{"0.1", R(0.1f)}, TypeCase{"16777217", I(16777217)},
        TypeCase{"16777217.0", R(16777216.0f)}, TypeCase{"1e50", R(kInf)}, TypeCase{"-1e50", R(-kInf)},
        TypeCase{"1e-50", R(0.0f)}, TypeCase{"1e-40", R(1e-40f)}, TypeCase{"0e999999999999", R(0.0f)},
        // digit grouping in thousands
        TypeCase{"1,000", R(1000.0f)}, TypeCase{"12,345.5", R(12345.5f)}, TypeCase{"-1,234,567", R(-1234567.0f)},
        TypeCase{"1,000e3", R(1e6f)}, TypeCase{"1,00", T("1,00")}, TypeCase{"1,0000", T("1,0000")},
        TypeCase{"1000,000", T("1000,000")}, TypeCase{",100", T(",100")}, TypeCase{"1,,000", T("1,,000")},
        TypeCase{"1,000,", T("1,000,")}, TypeCase{"1.000,5", T("1.000,5")},
        // names
        TypeCase{"Infinity", R(kInf)}, TypeCase{"-Infinity", R(-kInf)}, TypeCase{" +infinity ", R(kInf)},
        TypeCase{"NaN", R(kNaN)}, TypeCase{"-nan", R(kNaN)}, TypeCase{"inf", T("inf")}, TypeCase{"NaNa", T("NaNa")},
        TypeCase{"Info", T("Info")}, TypeCase{"nan(1)", T("nan(1)")},
        // texts
        TypeCase{"", T("")}, TypeCase{" ", T(" ")}, TypeCase{".", T(".")}, TypeCase{"-", T("-")},
        TypeCase{"+-1", T("+-1")}, TypeCase{"- 5", T("- 5")}, TypeCase{"5 5", T("5 5")}, TypeCase{"1e", T("1e")},
        TypeCase{"1e+", T("1e+")}, TypeCase{"e5", T("e5")}, TypeCase{"0x10", T("0x10")}, TypeCase{"1.5.2", T("1.5.2")},
        TypeCase{"abc", T("abc")}, TypeCase{"12abc", T("12abc")}, TypeCase{"\xD9\xA1\xD9\xA2", T("\xD9\xA1\xD9\xA2")}),
    [](const auto& info) { return CaseName(info.param.text, info.index); });

// The strip takes every quote at either end, three in front and two behind in the first case, and
// leaves the one between a and b.
TEST(CSVReader, CleanFieldStripsQuotesThenBackslashes) {
  EXPECT_EQ(CSVReader::CleanField("\"\"\"a\"b\"\""), "a\"b");
  // A backslash shields the opening quote from the strip; the closing quote is still the
  // field's last character and goes.
  EXPECT_EQ(CSVReader::CleanField("\\\"a\\\""), "\"a");
  // With a backslash at both ends no quote is outermost, so the strip removes nothing; the
  // backslashes then go and both quotes remain.
  EXPECT_EQ(CSVReader::CleanField("\\\"a\"\\"), "\"a\"");
  // Spaces are not trimmed, and they shield the quotes in the same way.
  EXPECT_EQ(CSVReader::CleanField(" \"a\" "), " \"a\" ");
}

TEST(CSVReader, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string_view>;
  // Even an empty text gives one piece, so callers may read the first piece without a check.
  EXPECT_EQ(CSVReader::SplitLines(""), V{""});
  EXPECT_EQ(CSVReader::SplitLines("\r\n"), (V{"", ""}));
  // The first CR is a break by itself and the CR LF after it is one more, which leaves an empty
  // piece between a and b. The last break leaves another at the end.
  EXPECT_EQ(CSVReader::SplitLines("a\r\r\nb\n"), (V{"a", "", "b", ""}));
  EXPECT_EQ(CSVReader::SplitFields(""), V{""});
  EXPECT_EQ(CSVReader::SplitFields(",,"), (V{"", "", ""}));
  // Two quotes follow the first comma, one the second and none the third, so only the second is
  // text.
  EXPECT_EQ(CSVReader::SplitFields("a,\"b,c\",d"), (V{"a", "\"b,c\"", "d"}));
  // One quote follows the first comma, which is therefore text; none follows the second, which
  // separates.
  EXPECT_EQ(CSVReader::SplitFields("a,\"b,c"), (V{"a,\"b", "c"}));
}

// Lookups name the resource, row and key, so the log says which cell to fix.
// A table's cost is bounded by its shape, not only its bytes: past kMaxTableRows rows,
// kMaxTableColumns header fields or a line of kMaxTableLineBytes it is refused whole, and
// the refusal names the bound. Shapes at the bounds are read.
TEST(CSVReader, TablesPastABoundOnTheirShapeAreRefusedWhole) {
  const auto rows = [](std::size_t n) {
    std::string t = "en\n";
    for (std::size_t i = 0; i < n; ++i) t += "a\n";
    return t;
  };
  // Gives the fields c0, c1 and so on, all different, so the count of columns and the count of
  // keys agree.
  const auto header = [](std::size_t fields) {
    std::string t = "c0";
    for (std::size_t i = 1; i < fields; ++i) t += ",c" + std::to_string(i);
    return t + "\nx\n";
  };
  // Reserves the whole size first, so that building the text of millions of rows does not regrow
  // the string.
  const auto repeat = [](const std::string& piece, std::size_t n) {
    std::string t;
    t.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) t += piece;
    return t;
  };
  // Exactly at the limit. The case that reads it ends the line with CR LF, so the break does not
  // count towards the length; one more x is refused.
  const std::string longest(kMaxTableLineBytes, 'x');
  // Each refusal is matched by a fragment of its message, so a case also checks which bound was
  // hit, and on which line where the fragment names it. The header is held to the line limit too,
  // and so is a text with no break, which would otherwise just give an empty table.
  const struct {
    const char* name;
    std::string text;
    const char* says;  // empty when the table is read
  } cases[] = {
      {"rows at the bound", rows(kMaxTableRows), ""},
      {"skipped lines do not count", rows(kMaxTableRows) + "\n\n,x\n", ""},
      {"one row past", rows(kMaxTableRows + 1), "has more than 4096 rows (line 4098)"},
      {"columns at the bound", header(kMaxTableColumns), ""},
      {"one column past", header(kMaxTableColumns + 1), "has 65 columns, more than the 64"},
      {"the longest line", "en\n" + longest + "\r\n", ""},
      {"a data line too long", "en\n" + longest + "x\n", "has a line longer than 64 KiB (line 2)"},
      {"a header too long", longest + "x\nen\n", "(line 1)"},
      {"one long line, no break", longest + "x", "(line 1)"},
      // The shapes that once cost hundreds of MB: millions of one-cell rows, of empty
      // cells, of columns.
      {"8 M one-cell rows", "en\n" + repeat("a\n", 8 * 1024 * 1024 - 2), "rows"},
      {"a line of empty cells", "en\n" + std::string(1024 * 1024, ','), "longer than"},
      {"a header of empty columns", std::string(100000, ',') + "\nx\n", "longer than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty fragment is found in any message, so the readable cases must be handled before the
    // search below.
    if (std::string(c.says).empty()) {
      EXPECT_NO_THROW((void)CSVReader::Parse(c.text, "t"));
      continue;
    }
    try {
      (void)CSVReader::Parse(c.text, "t");
      // Not FAIL, which would return from the test and leave the remaining cases unrun.
      ADD_FAILURE() << "read";
    } catch (const TableTooLarge& e) {
      // Only TableTooLarge is caught; an exception of another type leaves the loop and fails the
      // test.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("the table is not read"), std::string::npos) << e.what();
    }
  }
}

TEST(LocalisationTable, LookupsFailWithClearMessages) {
  const LocalisationTable table = CSVReader::Parse("en,fr\n\nYes,42\n", "expp");
  ASSERT_EQ(table.size(), 1u);
  const TableRow& row = table.at(0);
  EXPECT_EQ(row.text("en"), "Yes");
  EXPECT_EQ(std::get<std::int32_t>(row.at("fr")), 42);
  // A missing key is an ordinary answer for find and contains; only at and text raise it.
  EXPECT_EQ(row.find("de"), nullptr);
  EXPECT_FALSE(row.contains("de"));

  try {
    (void)row.at("de");
    FAIL() << "no exception";
  } catch (const MissingKey& e) {
    EXPECT_STREQ(e.what(), "row 0 (line 3) of \"expp\" has no entry under the key \"de\"");
  }
  // The key exists, and at returned its value above, but the cell was typed as an integer, and
  // text does not turn it back into a string.
  try {
    (void)row.text("fr");
    FAIL() << "no exception";
  } catch (const NotAText& e) {
    EXPECT_STREQ(e.what(), "row 0 (line 3) of \"expp\" holds the integer 42 under the key \"fr\", not a text");
  }
  // A table of one row also checks the singular "1 row" in the message.
  try {
    (void)table.at(57);
    FAIL() << "no exception";
  } catch (const RowOutOfRange& e) {
    EXPECT_STREQ(e.what(), "row 57 is past the end of \"expp\", which has 1 row");
  }
}

// A row keeps the table's storage alive, so its texts stay valid after the table is gone.
TEST(LocalisationTable, RowCopiesKeepTheirTexts) {
  // The table is a temporary that is gone after this statement, so the checks below read only
  // through the copied row.
  const TableRow row = CSVReader::Parse("en,fr\nC:\\x\\y,\"Oui\"\n").at(0);
  // With its backslashes removed this text is no longer a stretch of the input, so the storage
  // kept alive must include cleaned texts as well as plain slices.
  EXPECT_EQ(row.text("en"), "C:xy");
  EXPECT_EQ(row.text("fr"), "Oui");
  EXPECT_EQ(row.size(), 2u);
}

// Gives each test an empty resource folder and puts the former root back afterwards.
class ReadFromResources : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before SetRoot below, or TearDown would restore the test's own folder.
    saved_ = Resources::Root();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("slant_csv_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so a test that expects a
    // missing file does not find one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Resources::SetRoot(dir_);
  }
  // Runs even after a fatal check in the test body, so the root is not left pointing at a deleted
  // folder.
  void TearDown() override {
    Resources::SetRoot(saved_);
    std::filesystem::remove_all(dir_);
  }
  // Replaces the whole file. Binary mode keeps CR LF as written, and the temporary stream closes
  // at the end of the statement, so a Read on the next line sees all the bytes.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file, std::ios::binary) << text; }
  std::filesystem::path saved_, dir_;
};

TEST_F(ReadFromResources, ReadsByNameWithoutExtension) {
  Write("expp.csv", "en,fr\r\nYes,Oui\r\n");
  const LocalisationTable table = CSVReader::Read("expp");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].text("fr"), "Oui");
  // The source is the name as asked for, without folder or extension; the lookup messages quote
  // it.
  EXPECT_EQ(table.source(), "expp");
}

TEST_F(ReadFromResources, EveryReadLoadsAfresh) {
  Write("expp.csv", "en\nOne\n");
  const LocalisationTable first = CSVReader::Read("expp");
  // Rewriting the file under the same name must show in the next Read, while the table read
  // earlier keeps its one row.
  Write("expp.csv", "en\nTwo\nThree\n");
  const LocalisationTable second = CSVReader::Read("expp");
  EXPECT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].text("en"), "Two");
}

// A scene start reads its table again: the same bytes are not parsed again, the new table
// shares the first one's data.
TEST_F(ReadFromResources, TheSameBytesAreParsedOncePerRun) {
  Write("expp.csv", "en\nOne\n");
  const LocalisationTable first = CSVReader::Read("expp");
  const LocalisationTable second = CSVReader::Read("expp");
  // Compares the addresses of the data, not the contents, so a second parse giving equal rows
  // would still fail here.
  EXPECT_EQ(first.data(), second.data());
  EXPECT_EQ(first, second);
  Write("expp.csv", "en\nOne!\n");
  const LocalisationTable changed = CSVReader::Read("expp");
  // One changed byte sequence is enough for new data; the name alone must not decide.
  EXPECT_NE(changed.data(), first.data());
  EXPECT_EQ(changed[0].text("en"), "One!");
  EXPECT_EQ(first[0].text("en"), "One") << "an earlier table keeps its own data";
}

TEST_F(ReadFromResources, ByteOrderMarkIsNotPartOfTheFirstKey) {
  // The literal is in two pieces because a hex escape takes every hex digit after it: joined up,
  // the e of en would be read as part of \xBF.
  Write("expp.csv",
        "\xEF\xBB\xBF"
        "en,fr\nYes,Oui\n");
  const LocalisationTable table = CSVReader::Read("expp");
  ASSERT_EQ(table.size(), 1u);
  // If the mark stayed, the first key would be three bytes longer and the lookup of en below would
  // throw.
  EXPECT_EQ(table.header().front(), "en");
  EXPECT_EQ(table[0].text("en"), "Yes");
}

// Nothing is written first, so the folder is empty. The message must name both the resource and
// the folder searched.
TEST_F(ReadFromResources, MissingResourceIsRaisedNamingIt) {
  try {
    (void)CSVReader::Read("localgameplay");
    FAIL() << "no exception";
  } catch (const MissingResource& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"localgameplay\" not found"), std::string::npos) << what;
    EXPECT_NE(what.find(dir_.string()), std::string::npos) << what;
  }
  // A name that climbs out of the folder raises the same exception type as a plain missing one.
  EXPECT_THROW((void)CSVReader::Read("../expp"), MissingResource);
}

}  // namespace
}  // namespace slant
