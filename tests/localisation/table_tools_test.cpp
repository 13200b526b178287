// --dump-table and --check-resources, on the fixtures in fixtures/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Unprivileged.h"
#include "localisation/CSVReader.h"
#include "localisation/TableTools.h"

namespace slant {
namespace {

// The tests only read or copy from here; whatever they write goes to the system's temporary
// folder.
const std::filesystem::path kFixtures = std::filesystem::path(SLANT_SOURCE_DIR) / "tests/localisation/fixtures";

// The break that ends the last line adds no empty entry: "a\nb\n" gives two lines and empty text
// gives none. A '\r' would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Both are std::string rather than C strings because one input begins with a NUL byte, which would
// end a C string at once.
struct JsonCase {
  std::string text;
  std::string json;
};

TEST(TableTools, JsonStringsAreEscapedAndValidUtf8) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Bytes that begin a valid character but are cut short share one U+FFFD: E2 82 before "A" gives
  // one. Bytes that can't belong together get one each: A0 may not follow ED, so the surrogate ED
  // A0 80 gives three. Some literals are split in two because "\xFFb" would read the b as another
  // hex digit.
  const std::vector<JsonCase> cases = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"\xEC\x95\x88\xEB\x85\x95 \xF0\x9F\x98\x80", "\"\xEC\x95\x88\xEB\x85\x95 \xF0\x9F\x98\x80\""},  // kept as is
      {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},  // U+2028 is fine in JSON
      {"a\xFF"
       "b",
       "\"a" + fffd + "b\""},                                         // a byte that never starts a sequence
      {"\xC0\x80", "\"" + fffd + fffd + "\""},                        // overlong NUL
      {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},             // a surrogate
      {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // past U+10FFFF
      {"\xE2\x82"
       "A",
       "\"" + fffd + "A\""},                       // cut short: one replacement
      {"end\xF0\x9F\x98", "\"end" + fffd + "\""},  // cut short at the end
  };
  for (const JsonCase& c : cases) {
    const std::string got = ToJsonString(c.text);
    EXPECT_EQ(got, c.json) << "for input of " << c.text.size() << " bytes";
    // An independent parser checks the output too, so a mistake copied into an expected string
    // would still show up if it made the JSON invalid.
    EXPECT_TRUE(nlohmann::json::accept(got)) << got;
  }
  // Well-formed input reads back unchanged.
  const std::string text = std::string("x\"\\\x01\t\xCE\xB1\xE0\xB8\x81\xF0\x9F\x98\x80", 15);
  EXPECT_EQ(nlohmann::json::parse(ToJsonString(text)).get<std::string>(), text);
}

// The key names the type the reader gave the cell, so a text and a number that look alike stay
// distinct. JSON has no NaN or infinities, so those are written as strings under "real". 0.1f must
// print as 0.1, not with the extra digits it gains when widened to double.
TEST(TableTools, ValuesAsJson) {
  EXPECT_EQ(ToJson(TableValue(std::string_view("Oui"))), R"({"text": "Oui"})");
  EXPECT_EQ(ToJson(TableValue(std::int32_t{-7})), R"({"int": -7})");
  EXPECT_EQ(ToJson(TableValue(3.5f)), R"({"real": 3.5})");
  EXPECT_EQ(ToJson(TableValue(0.1f)), R"({"real": 0.1})");
  EXPECT_EQ(ToJson(TableValue(std::numeric_limits<float>::quiet_NaN())), R"({"real": "NaN"})");
  EXPECT_EQ(ToJson(TableValue(std::numeric_limits<float>::infinity())), R"({"real": "Infinity"})");
  EXPECT_EQ(ToJson(TableValue(-std::numeric_limits<float>::infinity())), R"({"real": "-Infinity"})");
  const float big = 3.4028235e38f;
  // For the largest float only the value read back counts, not how its digits are written.
  EXPECT_EQ(nlohmann::json::parse(ToJson(TableValue(big)))["real"].get<float>(), big);
}

TEST(TableTools, DumpPrintsOneObjectPerRowInHeaderOrder) {
  std::ostringstream out, err;
  ASSERT_EQ(DumpTableCommand(kFixtures / "dump/sample.csv", out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // The "short" row lists two cells only: cells past the end of a line are left out, not written
  // as null. 2147483648 is one past the largest 32-bit integer, so it appears as a real. The
  // "quote" row's text holds two quote marks in a row, each escaped. The "ctrl" row shows stray
  // bytes replaced by U+FFFD, so the dump stays valid JSON.
  const std::vector<std::string> want = {
      R"({"key": {"text": "greeting"}, "en": {"text": "Hello, world"}, "ko": {"text": "안녕"}, "n": {"int": 42}})",
      R"({"key": {"text": "quote"}, "en": {"text": "She said, \"\"hi"}, "ko": {"text": "x"}, "n": {"real": 3.5}})",
      R"({"key": {"text": "names"}, "en": {"real": "NaN"}, "ko": {"real": "-Infinity"}, "n": {"real": "Infinity"}})",
      R"({"key": {"text": "grouped"}, "en": {"real": 1000}, "ko": {"real": 2147483648}, "n": {"int": 0}})",
      R"({"key": {"text": "dup"}, "en": {"text": "second"}, "ko": {"text": "x"}, "n": {"int": 1}})",
      R"({"key": {"text": "short"}, "en": {"text": "only"}})",
      "{\"key\": {\"text\": \"ctrl\"}, \"en\": {\"text\": \"\\u0001a\\tb\\u007f\"}, \"ko\": {\"text\": "
      "\"\xEF\xBF\xBD"
      "bad\xEF\xBF\xBD\"}, \"n\": {\"int\": 0}}",
      R"({"key": {"text": "emoji"}, "en": {"text": "😀 汉字"}, "ko": {"text": "\"x"}, "n": {"int": 7}})",
  };
  const std::vector<std::string> got = Lines(out.str());
  // Only this comparison of the text pins the order of the keys: nlohmann::json sorts an object's
  // keys, so the parsed rows below can't show it.
  EXPECT_EQ(got, want);
  for (const std::string& line : got) {
    const nlohmann::json row = nlohmann::json::parse(line);  // throws on invalid JSON
    EXPECT_TRUE(row.is_object());
  }
}

TEST(TableTools, DumpOfAnEmptyTablePrintsNothing) {
  const auto file =
      std::filesystem::temp_directory_path() / ("slant_dump_header_only_" + std::to_string(::getpid()) + ".csv");
  // The unnamed stream is closed at the end of this statement, so the header is on disk before the
  // command opens the file.
  std::ofstream(file, std::ios::binary) << "en,fr\n";
  std::ostringstream out, err;
  // A header without rows is a valid table, so the status is 0, unlike the 2 for a file that can't
  // be read.
  EXPECT_EQ(DumpTableCommand(file, out, err), 0);
  EXPECT_EQ(out.str(), "");
  std::filesystem::remove(file);
}

TEST(TableTools, DumpOfAnUnreadableFileFailsWithStatus2) {
  // The second path exists but is a folder, so a test for existence alone would not be enough to
  // refuse it.
  for (const auto& bad : {kFixtures / "dump/no-such-table.csv", kFixtures / "dump"}) {
    std::ostringstream out, err;
    EXPECT_EQ(DumpTableCommand(bad, out, err), 2) << bad;
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot read \"" + bad.string() + "\""), std::string::npos) << err.str();
  }
}

// A table is read only from a regular file of at most kMaxResourceBytes: a FIFO, a device,
// a dangling link or an oversized file fails at once with status 2 and the problem named,
// and so does a file without read permission (checked without root's powers).
class DumpSpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("slant_dump_special_" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first;
    // mkfifo and create_symlink would fail on names already there.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Opens the folder to every user, so that in the unprivileged check the refusal comes from the
    // locked file's own mode and not from the folder.
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
  }
  // remove_all deletes symbolic links themselves and doesn't follow them, so the link to /dev/zero
  // goes and the device stays.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(DumpSpecialFiles, FailWithStatus2AndTheProblemNamed) {
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here, so
  // a command that opened it that way would hang rather than fail.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.csv").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir_ / "nowhere.csv", dir_ / "dangling.csv");
  // /dev/zero never reaches an end, so the kind of file has to be known before reading to the end.
  // The link checks that the target's kind counts, not the link's.
  std::filesystem::create_symlink("/dev/zero", dir_ / "zero.csv");
  {
    std::ofstream big(dir_ / "big.csv", std::ios::binary);
    // The skipped bytes take offsets 0 to kMaxResourceBytes - 1 and the '\n' lands at
    // kMaxResourceBytes, which makes the size exactly one more than allowed.
    big.seekp(static_cast<std::streamoff>(kMaxResourceBytes));
    big << '\n';  // one byte past the bound, without writing 16 MiB
  }
  const struct {
    std::filesystem::path path;
    const char* problem;
  } cases[] = {
      {dir_ / "fifo.csv", "is a FIFO"},
      {"/dev/zero", "is a character device"},
      {dir_ / "zero.csv", "is a character device"},
      {dir_ / "dangling.csv", "is a link that leads nowhere"},
      {dir_ / "big.csv", "is larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(DumpTableCommand(c.path, out, err), 2) << c.path;
    // A refused table leaves standard output empty, so whoever reads the dump never gets half a
    // table.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
  }
  const auto locked = dir_ / "locked.csv";
  // Written and closed before the mode is cleared, since without root's powers it couldn't be
  // opened for writing afterwards.
  std::ofstream(locked) << "en\nYes\n";
  ::chmod(locked.c_str(), 0);
  // Root may read a file whatever its mode, so the check would prove nothing if run as root. The
  // lambda folds its three conditions into one number: 0 when all hold, 1 otherwise.
  EXPECT_EQ(slant::testing::RunUnprivileged([&] {
              std::ostringstream out, err;
              return DumpTableCommand(locked, out, err) == 2 && out.str().empty() &&
                             err.str().find("Permission denied") != std::string::npos
                         ? 0
                         : 1;
            }),
            0);
}

// A resource file past the bound is not read (the reader reports it missing) and the log
// says why.
TEST_F(DumpSpecialFiles, AnOversizedResourceIsRefusedAndLogged) {
  {
    std::ofstream big(dir_ / "expp.csv", std::ios::binary);
    // The file starts as a good small table, so its size is the only reason to refuse it; the seek
    // below then stretches it to one byte past the bound.
    big << "en\nYes\n";
    big.seekp(static_cast<std::streamoff>(kMaxResourceBytes));
    big << '\n';
  }
  // Has to exist before the calls below, so that it catches the errors they log.
  LogCapture log;
  const std::filesystem::path saved = Resources::Root();
  Resources::SetRoot(dir_);
  EXPECT_FALSE(Resources::LoadText("expp").has_value());
  // The same refusal one level up: LoadText gives no text, and the reader turns that into
  // MissingResource. EXPECT_THROW catches the exception, so the lookup folder is still put back
  // afterwards.
  EXPECT_THROW(CSVReader::Read("expp"), MissingResource);
  Resources::SetRoot(saved);
  EXPECT_TRUE(log.HasErrorContaining("is larger than 16 MiB"));
  EXPECT_TRUE(log.HasErrorContaining((dir_ / "expp.csv").string()));
}

// The good fixtures are complete: the reader gives the texts the generator wrote.
TEST(TableTools, GoodFixturesReadAsWritten) {
  const std::filesystem::path saved = Resources::Root();
  Resources::SetRoot(kFixtures / "resources-good");
  const LocalisationTable menu = CSVReader::Read("expp");
  const LocalisationTable stage = CSVReader::Read("localgameplay");
  Resources::SetRoot(saved);
  // Fatal, because the lines below index rows 57, 21 and 5 directly.
  ASSERT_EQ(menu.size(), kMenuMinimumRows);
  ASSERT_EQ(stage.size(), kStageMinimumRows);
  // One column for each of the 30 languages plus the key column.
  EXPECT_EQ(menu.header().size(), 31u);
  EXPECT_EQ(menu[57].text("de"), "de 57");
  EXPECT_EQ(menu[57].text("key"), "game_title");  // used rows carry the key the check expects
  EXPECT_EQ(menu[21].text("key"), "menu21");      // after the blank line: rows are not renumbered
  EXPECT_EQ(menu[21].line(), 24u);
  // The comma does not end the cell, and the text holds two quote marks in a row.
  EXPECT_EQ(stage[5].text("ko"), "한국어 5: tap left, then \"\"right");
  // std::get throws if the cell is not an integer. The next test passes on this same table, so a
  // number in a row the game doesn't use is no problem.
  EXPECT_EQ(std::get<std::int32_t>(stage[0].at("en")), 3);  // unused row
}

TEST(TableTools, CheckPassesOnTheGoodFixtures) {
  std::ostringstream out, err;
  EXPECT_EQ(CheckResourcesCommand(kFixtures / "resources-good", out, err), 0) << out.str() << err.str();
  // The whole output is compared, so a passing check prints this one summary and nothing else.
  EXPECT_EQ(out.str(),
            "check-resources: expp (67 rows) and localgameplay (66 rows) hold every used text in all 30 "
            "languages\n");
  EXPECT_EQ(err.str(), "");
}

TEST(TableTools, CheckReportsEveryProblemWithResourceRowColumnAndCell) {
  const std::filesystem::path saved = Resources::Root();
  std::ostringstream out, err;
  // Status 1 means the tables were read but have problems; 2 is for a resource or folder that
  // can't be found.
  EXPECT_EQ(CheckResourcesCommand(kFixtures / "resources-broken", out, err), 1);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(Resources::Root(), saved);  // the lookup folder is put back
  const std::vector<std::string> want = {
      R"(expp: header (line 1), column "hi": missing, so every used cell of Hindi is missing)",
      R"(expp: row 12 (line 14), column "ko": cell holds the real 3.5, not a text)",
      R"(expp: row 39 (line 41), column "key": expected "sound_on", found "sound_off")",
      R"(expp: row 40 (line 42), column "key": expected "sound_off", found "sound_on")",
      R"(expp: row 46 (line 48), column "de": cell holds the integer 42, not a text)",
      R"(expp: row 57 (line 59), column "zh-rcn": cell missing, the line ends before this column)",
      R"(expp: row 57 (line 59), column "zh-rtw": cell missing, the line ends before this column)",
      R"(localgameplay: 65 rows, needs at least 66; used row 65 is missing)",
      R"(localgameplay: row 5 (line 7), column "en": cell holds the real Infinity, not a text)",
      "localgameplay: row 35 (line 37), column \"ja\": cell \"\xEF\xBF\xBD 35\" is not well-formed UTF-8",
      "check-resources: 10 problems",
  };
  EXPECT_EQ(Lines(out.str()), want);
}

// Texts complete in every language, but no column says what each row is for: the one
// problem is the missing key column.
TEST(TableTools, CheckReportsAMissingKeyColumn) {
  std::ostringstream out, err;
  EXPECT_EQ(CheckResourcesCommand(kFixtures / "resources-unkeyed", out, err), 1);
  EXPECT_EQ(err.str(), "");
  // One line stands for the whole column; without that, every used row would report its missing
  // key.
  EXPECT_EQ(Lines(out.str()),
            (std::vector<std::string>{
                R"(expp: header (line 1), column "key": missing, so no row says what it is for and a renumbering )"
                R"(goes unnoticed)",
                "check-resources: 1 problem"}));
}

// Gives each test an empty folder of its own, in which it puts together a pair of tables from the
// fixtures and may change one without touching the originals.
class CheckInAFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs in a process of its own, side by side with the others: a folder each.
    dir_ = std::filesystem::temp_directory_path() / ("slant_check_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(CheckInAFolder, ExitsWith2AndStillChecksTheOther) {
  // Only the broken menu table is copied and no localgameplay table, so the run meets both kinds
  // of trouble at once.
  std::filesystem::copy_file(kFixtures / "resources-broken/expp.csv", dir_ / "expp.csv");
  std::ostringstream out, err;
  // The table that was read has problems, which alone would give 1, but a resource that can't be
  // found outranks them.
  EXPECT_EQ(CheckResourcesCommand(dir_, out, err), 2);
  EXPECT_NE(err.str().find("localisation resource \"localgameplay\" not found"), std::string::npos) << err.str();
  // Problems in a table go to `out` and the resource not found goes to `err`, so the findings on
  // the menu table are still complete.
  EXPECT_NE(out.str().find("expp: row 46 (line 48), column \"de\""), std::string::npos) << out.str();
}

TEST_F(CheckInAFolder, MissingFolderExitsWith2) {
  std::ostringstream out, err;
  // The folder itself is checked, so a mistyped path is named as such.
  EXPECT_EQ(CheckResourcesCommand(dir_ / "nowhere", out, err), 2);
  EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
}

TEST_F(CheckInAFolder, ExactlyTheMinimumRowsPassAndOneFewerFails) {
  // A menu table of exactly 67 rows works; with 66 its last used row (the consent hint) is gone.
  std::filesystem::copy_file(kFixtures / "resources-good/localgameplay.csv", dir_ / "localgameplay.csv");
  std::ifstream in(kFixtures / "resources-good/expp.csv", std::ios::binary);
  // Binary mode keeps the "\r\n" breaks byte for byte. The extra parentheses around the first
  // iterator stop the line from being read as the declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir_ / "expp.csv", std::ios::binary) << text;
  std::ostringstream out, err;
  EXPECT_EQ(CheckResourcesCommand(dir_, out, err), 0) << out.str();

  // Cuts from the last row's key to the end of the text. The break before it stays, so row 65 is
  // still a complete line and exactly 66 rows are left.
  text.erase(text.rfind("consent_hint"));
  std::ofstream(dir_ / "expp.csv", std::ios::binary | std::ios::trunc) << text;
  std::ostringstream out2, err2;
  EXPECT_EQ(CheckResourcesCommand(dir_, out2, err2), 1);
  // The 66 rows left still pass their own checks, so the lost row is the only problem.
  EXPECT_EQ(Lines(out2.str()), (std::vector<std::string>{"expp: 66 rows, needs at least 67; used row 66 is missing",
                                                         "check-resources: 1 problem"}));
}

// The key column catches a table whose rows moved: a line inserted or removed above the
// used rows gives each of them its neighbour's key, while a blank line renumbers nothing.
TEST_F(CheckInAFolder, KeysCatchRenumberedRows) {
  // The play-scene table stays good throughout, so every problem counted below comes from the menu
  // table.
  std::filesystem::copy_file(kFixtures / "resources-good/localgameplay.csv", dir_ / "localgameplay.csv");
  std::ifstream in(kFixtures / "resources-good/expp.csv", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto lineOf = [&](const std::string& key) {  // the whole line of the row keyed `key`, break included
    // The break before and the comma after pin the whole key at the start of a line: "menu4" can't
    // match "menu40" or a word inside a cell. Adding 2 steps over the break. The key must be in
    // the file.
    const std::size_t at = good.find("\r\n" + key + ",") + 2;
    return good.substr(at, good.find("\r\n", at) + 2 - at);
  };
  // Works on a copy, so each case starts from the good table, and changes only the first match. If
  // `from` isn't there, replace throws and the test fails instead of checking an unchanged table.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::size_t keyProblems;  // lines naming the key column
    std::size_t lines;        // every line written, the summary included
    std::string firstLine;
  };
  const std::vector<Case> cases = {
      {"a line inserted above row 5", replaced(lineOf("menu4"), lineOf("menu4") + lineOf("menu4")), 1, 24, 25,
       R"(expp: row 5 (line 7), column "key": expected "reviews", found "menu4")"},
      {"row 3 removed", replaced(lineOf("menu3"), ""), 1, 23, 25,
       "expp: 66 rows, needs at least 67; used row 66 is missing"},
      {"two used rows swapped",
       replaced(lineOf("sound_on") + lineOf("sound_off"), lineOf("sound_off") + lineOf("sound_on")), 1, 2, 3,
       R"(expp: row 39 (line 42), column "key": expected "sound_on", found "sound_off")"},
      {"a number for a key", replaced("\r\nreviews,", "\r\n7,"), 1, 1, 2,
       R"(expp: row 5 (line 7), column "key": cell holds the integer 7, expected "reviews")"},
      {"a key in other letters", replaced("\r\nreviews,", "\r\nReviews,"), 1, 1, 2,
       R"(expp: row 5 (line 7), column "key": expected "reviews", found "Reviews")"},
      {"a blank line inserted", replaced(lineOf("menu4"), lineOf("menu4") + "\r\n"), 0, 0, 1,
       "check-resources: expp (67 rows) and localgameplay (66 rows) hold every used text in all 30 languages"},
  };
  for (const Case& c : cases) {
    // Truncation matters because the cases share one file and some texts are shorter than the one
    // before.
    std::ofstream(dir_ / "expp.csv", std::ios::binary | std::ios::trunc) << c.text;
    std::ostringstream out, err;
    EXPECT_EQ(CheckResourcesCommand(dir_, out, err), c.status) << c.what << '\n' << out.str();
    const std::vector<std::string> lines = Lines(out.str());
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines.front(), c.firstLine) << c.what;
    std::size_t keyProblems = 0;
    // Each comparison adds 0 or 1. The pattern takes in the punctuation on both sides, so it
    // counts only problems located in the key column, not a line that merely mentions a key.
    for (const std::string& line : lines) keyProblems += line.find(R"(, column "key": )") != std::string::npos;
    EXPECT_EQ(keyProblems, c.keyProblems) << c.what << '\n' << out.str();
    // Together with the count above, this shows that nothing else was reported: a swap gives 2 key
    // problems and the summary, 3 lines in all.
    EXPECT_EQ(lines.size(), c.lines) << c.what << '\n' << out.str();
  }
}

}  // namespace
}  // namespace slant
