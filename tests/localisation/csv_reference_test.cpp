// The scanner against the plain std::regex reader built from the same two expressions:
// they must cut every line and field, and build every table, the same way.

// GCC 12 with the sanitizers warns, wrongly, that std::regex's internal std::function may be
// used uninitialised; the warning is reported inside the library's inlined code, so it can
// only be silenced for the whole file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "localisation/CSVReader.h"
#include "tests/localisation/ReferenceReader.h"

namespace slant {
namespace {

std::string Visible(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '\r')
      out += "<CR>";
    else if (ch == '\n')
      out += "<LF>";
    else
      out.push_back(ch);
  }
  return out;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }

// Compares lines, the fields of every line, and the whole table; returns false (with a
// failure naming the input) at the first difference.
bool Agree(const std::string& text) {
  const std::vector<std::string> lines = CSVReaderReference::SplitLines(text);
  if (Strings(CSVReader::SplitLines(text)) != lines) {
    ADD_FAILURE() << "lines differ for \"" << Visible(text) << "\"";
    return false;
  }
  for (const std::string& line : lines) {
    const std::vector<std::string> want = CSVReaderReference::SplitFields(line);
    if (Strings(CSVReader::SplitFields(line)) != want) {
      ADD_FAILURE() << "fields differ for line \"" << Visible(line) << "\"";
      return false;
    }
    for (const std::string& field : want) {
      const std::string clean = CSVReaderReference::Clean(field);
      if (CSVReader::CleanField(field) != clean) {
        ADD_FAILURE() << "cleaning differs for field \"" << field << "\"";
        return false;
      }
      const TableValue scanned = CSVReader::TypeValue(clean);
      if (!SameValue(ToReference(scanned), CSVReaderReference::Type(clean))) {
        ADD_FAILURE() << "typing differs for \"" << clean << "\": scanner " << DescribeValue(scanned);
        return false;
      }
    }
  }
  if (!(ToReference(CSVReader::Parse(text)) == CSVReaderReference::Parse(text))) {
    ADD_FAILURE() << "tables differ for \"" << Visible(text) << "\"";
    return false;
  }
  return true;
}

TEST(ReferenceReader, UsesTheReadersOwnExpressions) {
  EXPECT_EQ(CSVReaderReference::SplitExpression(), R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))");
  EXPECT_EQ(CSVReaderReference::LineSplitExpression(), R"(\r\n|\n\r|\n|\r)");
  EXPECT_EQ(CSVReaderReference::TrimChars(), "\"");
}

TEST(ReferenceReader, AgreesOnHandMadeCases) {
  const std::vector<std::string> cases = {
      "",
      "\n",
      "\r",
      "\r\n",
      "\n\r",
      "\r\r",
      "\n\n",
      "\n\r\n",
      "\r\n\r",
      "\r\n\n\r",
      "en",
      "en,fr\n",
      "en,fr\r\nYes,Oui\r\nNo,Non\r\n",
      "en\nA\n\nB\n",
      "en,fr\n,Oui\nNo,Non",
      "en,fr\n\"Hello, world\",x",
      "en\n\"She said, \"\"hi\"\"\"",
      "en\n \"quoted\"",
      "en,fr\nC:\\Games\\Slant\\a.txt,a\\nb",
      "a,b,c,d,e,f\n42,-7,007,3.5,2147483648,abc",
      "en,fr\nHi",
      "en,en\na,b",
      "en\nA\n\rB\r\nC\r\rD",
      "en,fr\n\"\",b",
      "en,fr\na,b,\"c",
      "en,fr\n\"a,b",
      "en,fr\n,\"x",
      "\"en\", fr\\\nA,B",
      ",en,\nA,B,C",
      ",,,\n,,,\n\"\",\"\",\n",
      "a\"b,c\"d,e\nf\"g,h,i\"j,k",
      "x,y\n\"1,000\",\"12,345.5\"\n\"1,00\",1000,000\n",
      "x,y\n Infinity ,-nan\nNaN,inf\n",
      "x\n\"\"\"\"\n\\\n\\\"\n\"\\\n",
      "x,y\n\"a,\"b\",c\",d",
      "x,y\n\"\"\"a,b\"\"\",c",
      "ko,ja\n\xEC\x8B\x9C\xEC\x9E\x91,\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88\n",
  };
  for (const std::string& text : cases) Agree(text);
}

// Random texts from a small alphabet where every character matters to the rules.
TEST(ReferenceReader, AgreesOnRandomInputs) {
  static constexpr char kAlphabet[] = {'"', '"', '"', ',', ',', ',', '\r', '\n', '\\', '0', '1', '7', '9',
                                       '-', '+', '.', 'e', 'E', 'a', 'N',  'n',  'I',  'x', ' ', ' ', '\t'};
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<int> length(0, 60);
  constexpr int kInputs = 30000;
  int agreed = 0;
  for (int n = 0; n < kInputs; ++n) {
    std::string text;
    const int len = length(rng);
    for (int i = 0; i < len; ++i) text.push_back(kAlphabet[pick(rng)]);
    if (!Agree(text)) break;
    ++agreed;
  }
  EXPECT_EQ(agreed, kInputs);
}

// Numeric-looking fields, where the typing rules have most to decide.
TEST(ReferenceReader, AgreesOnRandomNumbers) {
  static constexpr char kAlphabet[] = {'0', '1', '2', '5', '9', ',', ',', '.', '-', '+', 'e', 'E', ' ', '\\', '"'};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  std::uniform_int_distribution<int> length(1, 14);
  constexpr int kInputs = 10000;
  int agreed = 0;
  for (int n = 0; n < kInputs; ++n) {
    std::string field;
    const int len = length(rng);
    for (int i = 0; i < len; ++i) field.push_back(kAlphabet[pick(rng)]);
    if (!Agree("v\n\"" + field + "\"\n" + field)) break;
    ++agreed;
  }
  EXPECT_EQ(agreed, kInputs);
}

}  // namespace
}  // namespace slant
